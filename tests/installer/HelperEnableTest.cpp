// The install tool's side of the privileged helper, as root against a scratch system root: "enable" and the
// short "install" write the helper's units from the tool's own templates and hand them to a systemd that
// records its calls (and listens as the socket unit says); what a caller could choose is refused; the
// diagnosis then answers as the units say.
#include "installer/authorization/Authorization.h"
#include "installer/authorization/HelperClient.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/tool/InstallTool.h"
#include "platform/core/PropertyList.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace installer::test;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;

namespace {

// The helper's folder, the unit names and the label in the job description are all built from this
// identifier, so they have to agree.
const QString kBundleID = QStringLiteral("com.korvane.purgely");
// The caller the tool acts for: an unprivileged user whose files the job descriptions are.
constexpr uid_t kCaller = 65534;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A file that cannot be opened reads as empty bytes, so a missing unit shows up as a failed
// comparison with the expected text.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A scratch system root with the helper, root's, at its place (and the install tool beside it when asked),
// and files of the installation; the diagnosis looks at it. Its systemd records what the tool asks of it.
class HelperSystem
{
public:
    explicit HelperSystem(bool withTool = false)
    {
        ::chmod(m_folder.path().c_str(), 0755);
        writeFile(helper(), "#!/bin/sh\nexit 0\n");
        ::chmod(encoded(helper()).constData(), 0755);
        // Files the tool has no reason to touch; they are part of the snapshots, which would show
        // a change to them.
        for (const char* file : {"/Library/Printers/Korvane/Drivers/filter", "/Library/Keep/important"})
            writeFile(path(QString::fromLatin1(file)));
        // QFile::copy() takes the permissions along, so the copy can be run as a program.
        if (withTool)
            QFile::copy(INSTALL_TOOL, toolPath());
        ::chmod(m_callerFiles.path().c_str(), 0755);
        // diagnosis() passes no root, so the scratch root reaches it through the environment. As
        // that is shared by the whole process, two of these objects must not be alive at once.
        qputenv("NEXOLT_SYSTEM_ROOT", encoded(root()));
    }
    // Ends the listening and clears the variable first; the folders are members and are removed
    // after this body has run.
    ~HelperSystem()
    {
        if (m_listening >= 0)
            ::close(m_listening);
        qunsetenv("NEXOLT_SYSTEM_ROOT");
    }

    QString root() const { return QString::fromStdString(m_folder.path().string()); }
    QString path(const QString& absolutePath) const { return root() + absolutePath; }
    QString helper() const { return HelperUnits::helperPath(kBundleID, root()); }
    QString toolPath() const { return QFileInfo(helper()).path() + "/InstallTool"; }
    QString unit(const QString& suffix) const { return HelperUnits::unitPath(kBundleID, suffix, root()); }
    QString outside() const { return QString::fromStdString(m_outside.path().string()); }

    // A file of the caller's (or of owner's) in the caller's folder.
    QString callerFile(const QString& name, const QByteArray& bytes, uid_t owner = kCaller)
    {
        const QString file = QString::fromStdString((m_callerFiles / name.toStdString()).string());
        writeFile(file, bytes);
        // Giving a file to another user needs root, one of the reasons why the fixture skips these
        // tests otherwise.
        EXPECT_EQ(::chown(encoded(file).constData(), owner, owner), 0);
        return file;
    }
    // With its defaults this is a description the tool accepts; a case changes the label or the
    // owner to spoil one thing. Each call writes the same job.plist, so a later call replaces the
    // earlier description.
    QString job(const QString& label = kBundleID, uid_t owner = kCaller)
    {
        return callerFile(QStringLiteral("job.plist"),
            PropertyList::toXml(
                QVariantMap {{QStringLiteral("Label"), label}, {QStringLiteral("Disabled"), true}}),
            owner);
    }

    // What one run left to check: the lines the tool put out, and the arguments of each systemctl
    // call in order.
    struct Run
    {
        QStringList lines;
        QList<QStringList> systemctl;
    };

    // Runs the tool in process, as root for the caller; systemd runs or not.
    Run run(const QStringList& arguments, bool systemdRuns, bool systemctlSucceeds = true)
    {
        Run run;
        CollectedOutput output;
        InstallTool tool(root(), kCaller, output.sink());
        // The first function tells the tool whether systemd runs, the second takes the place of
        // systemctl. The second refers to locals of this method, which works because the tool does
        // not outlive it. A successful enable opens the socket, so a later diagnosis() finds a
        // listener.
        tool.setSystemd({[=] { return systemdRuns; },
            [&](const QStringList& systemctl) {
                run.systemctl << systemctl;
                if (systemctlSucceeds && systemctl.value(0) == "enable")
                    listenAsTheSocketUnitSays();
                return systemctlSucceeds;
            }});
        // The return value is 0 for refused requests too; success or failure is told by the last
        // line of the output.
        EXPECT_EQ(tool.run(arguments), 0);
        run.lines = output.lines();
        return run;
    }

    // The tests expect 0 when the socket is listening, 1 when the units are there but nothing
    // listens, 2 when the helper has no units, and 3 when there is no helper at its place.
    int diagnosis() const { return HelperClient::BASDiagnoseFailure(Authorization(), kBundleID); }

private:
    // What systemd does on "enable --now" of the socket unit: it listens where the unit says.
    void listenAsTheSocketUnitSays()
    {
        QByteArray socketPath;
        // The path is read from the unit on disk and not worked out again, so a wrong ListenStream
        // in the unit leads to a socket in the wrong place and a failing diagnosis.
        for (const QByteArray& line : contents(unit(".socket")).split('\n'))
            if (line.startsWith("ListenStream="))
                socketPath = line.mid(int(std::strlen("ListenStream=")));
        // bind() does not create folders, and the scratch root starts without the one for the
        // socket.
        QDir().mkpath(QFileInfo(QFile::decodeName(socketPath)).path());
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path is a fixed array. Being strictly shorter leaves at least one byte of the zeroed
        // address as the end of the path.
        ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        // The descriptor is kept in the object so that the socket is still listening when the test
        // asks for the diagnosis; the destructor closes it. SOCK_CLOEXEC keeps it from programs
        // started meanwhile.
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Nothing accepts here: the kernel completes connections into the queue of a listening
        // socket without that.
        ASSERT_EQ(::listen(m_listening, 4), 0);
    }

    TempFolder m_folder {"helper-root"};
    TempFolder m_callerFiles {"helper-caller"};
    // Kept apart from the root, as the target of links: a write that follows such a link shows up
    // here and not among the root's files.
    TempFolder m_outside {"helper-outside"};
    int m_listening = -1;
};

class HelperEnableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp() keeps the test body from running, so the changes of owner below can
        // rely on root.
        if (::geteuid() != 0)
            GTEST_SKIP() << "the tool writes root's units as root";
    }
};

} // namespace

TEST_F(HelperEnableTest, EnableAndInstallLeaveBothUnitsFilledWithTheIdentifier)
{
    struct Case
    {
        const char* name;
        // A function and not a ready list, because the paths are known only once the case's
        // HelperSystem exists.
        std::function<QStringList(HelperSystem&)> arguments;
    };
    const Case cases[] = {
        {"enable",
            [](HelperSystem&) {
                return QStringList {"enable", kBundleID};
            }},
        {"install with the helper's real path",
            [](HelperSystem& system) {
                return QStringList {"install", kBundleID, system.helper(), system.job()};
            }},
        {"install with the helper's system path",
            [](HelperSystem& system) {
                // This path lacks the scratch root, unlike system.helper(), and must be taken for
                // the same place.
                return QStringList {"install", kBundleID,
                    "/Library/PrivilegedHelperTools/" + kBundleID + "/HelperTool", system.job()};
            }},
        {"install without a helper path",
            [](HelperSystem& system) {
                return QStringList {"install", kBundleID, "", system.job()};
            }},
    };
    for (const Case& c : cases) {
        // Each pairing gets a fresh system, so the four forms and two states make eight
        // independent runs that must all leave the same units.
        for (const bool systemdRuns : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (systemdRuns ? ", systemd runs" : ", no systemd"));
            HelperSystem system;
            EXPECT_EQ(system.diagnosis(), 2) << "the helper without its units";
            // A unit left as a link to a file elsewhere is replaced, never written through.
            writeFile(system.outside() + "/target", "elsewhere");
            // The tool is not given this folder in the other tests; it is made here because the
            // link needs a place to stand.
            QDir().mkpath(system.path("/Library/LaunchDaemons"));
            QFile::link(system.outside() + "/target", system.unit(".service"));
            // What the tool may change, and where the recording systemd listens.
            const QStringList changing {system.path("/Library/LaunchDaemons"), system.path("/run")};
            // The arguments are built after this snapshot. That does no harm, because the job
            // description they write goes to the caller's folder, which is not below the root.
            const auto before = snapshot(system.root(), changing);

            const HelperSystem::Run run = system.run(c.arguments(system), systemdRuns);

            ASSERT_FALSE(run.lines.isEmpty());
            EXPECT_EQ(run.lines.last(), "oK\n") << run.lines.join("").toStdString();
            for (const QString& suffix : {QStringLiteral(".socket"), QStringLiteral(".service")}) {
                const QFileInfo unit(system.unit(suffix));
                EXPECT_TRUE(unit.isFile() && !unit.isSymLink()) << suffix.toStdString();
                struct stat info
                { };
                // lstat() looks at the entry itself, so a link to a file with the right owner and
                // mode would not pass.
                ASSERT_EQ(::lstat(encoded(unit.filePath()).constData(), &info), 0);
                EXPECT_EQ(info.st_uid, 0u);
                // The mask keeps the special bits in the comparison, so the mode must be exactly
                // 0644.
                EXPECT_EQ(info.st_mode & 07777, 0644u);
                const QByteArray text = contents(unit.filePath());
                // The identifier must have been put in, and an @ left in the text would mean that
                // a placeholder of the template was not filled.
                EXPECT_TRUE(text.contains(kBundleID.toUtf8()) && !text.contains('@')) << text.toStdString();
            }
            EXPECT_EQ(contents(system.unit(".socket")), HelperUnits::socketUnit(kBundleID, system.root()));
            EXPECT_EQ(contents(system.unit(".service")), HelperUnits::serviceUnit(kBundleID, system.root()));
            // The line breaks on both sides make the helper's path the whole value: an added
            // argument would fail the check.
            EXPECT_TRUE(contents(system.unit(".service"))
                            .contains("\nExecStart=" + encoded(system.helper()) + "\n"));
            // Hidden and System are needed to see entries whose names start with a dot as well as
            // broken links. The list is sorted by name, which puts the service first.
            EXPECT_EQ(QDir(system.path("/Library/LaunchDaemons"))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                QStringList({kBundleID + ".service", kBundleID + ".socket"}))
                << "no temporary file left";
            EXPECT_EQ(contents(system.outside() + "/target"), "elsewhere");
            EXPECT_TRUE(snapshot(system.root(), changing) == before) << "only the units changed";

            if (systemdRuns) {
                // The order matters: link makes systemd know units kept outside its own folders,
                // and after that the socket can be enabled by name. The service is not enabled, as
                // the socket starts it on demand.
                EXPECT_EQ(run.systemctl,
                    QList<QStringList>({{"link", system.unit(".socket"), system.unit(".service")},
                        {"enable", "--now", kBundleID + ".socket"}}));
                EXPECT_EQ(run.lines.size(), 2);
                EXPECT_EQ(system.diagnosis(), 0) << "listening";
            } else {
                EXPECT_TRUE(run.systemctl.isEmpty());
                // One line more than with systemd: the one between the first line and the result
                // gives the administrator the command to run.
                ASSERT_EQ(run.lines.size(), 3);
                EXPECT_TRUE(run.lines.at(1).contains("systemctl enable --now " + kBundleID + ".socket"))
                    << run.lines.at(1).toStdString();
                EXPECT_EQ(system.diagnosis(), 1) << "installed, not enabled";
            }
        }
    }
}

TEST_F(HelperEnableTest, RefusesWhatACallerCouldHaveChosen)
{
    struct Case
    {
        const char* name;
        // Prepares the root and gives the tool's arguments.
        std::function<QStringList(HelperSystem&)> arguments;
        const char* result;
    };
    // Supplies a valid job description, so that the helper's path is the one thing wrong in the
    // cases using it.
    const auto install = [](HelperSystem& system, const QString& helper) {
        return QStringList {"install", kBundleID, helper, system.job()};
    };
    // The number tells the kinds of refusal apart. 22 goes with a path, label or description that
    // does not fit, 13 with a file or folder whose owner, mode or being a link rules it out, and 2
    // with a helper that is not there.
    const Case cases[] = {
        {"a copy of the helper elsewhere",
            [&](HelperSystem& system) {
                return install(system, system.callerFile("HelperTool", "#!/bin/sh\nid > /tmp/owned\n"));
            },
            "FailUrE 22\n"},
        {"a program of the system", [&](HelperSystem& system) { return install(system, "/bin/sh"); },
            "FailUrE 22\n"},
        {"the helper's place reached through ..",
            [&](HelperSystem& system) {
                // With the .. resolved this would be the helper's own place; it has to be refused
                // as it is written.
                return install(
                    system, system.path("/Library/PrivilegedHelperTools/x/../" + kBundleID + "/HelperTool"));
            },
            "FailUrE 22\n"},
        {"a link to the helper",
            [&](HelperSystem& system) {
                const QString link = system.outside() + "/HelperTool";
                QFile::link(system.helper(), link);
                return install(system, link);
            },
            "FailUrE 22\n"},
        {"a job description behind a link",
            [](HelperSystem& system) {
                const QString link = system.outside() + "/job.plist";
                QFile::link(system.job(), link);
                return QStringList {"install", kBundleID, system.helper(), link};
            },
            "FailUrE 13\n"},
        {"a job description that is not the caller's",
            [](HelperSystem& system) {
                // User 0 is root. Even root's file is refused here, because the description has to
                // belong to the caller.
                return QStringList {"install", kBundleID, system.helper(), system.job(kBundleID, 0)};
            },
            "FailUrE 13\n"},
        {"a job description of another identifier",
            [](HelperSystem& system) {
                return QStringList {"install", kBundleID, system.helper(), system.job("com.korvane.other")};
            },
            "FailUrE 22\n"},
        {"a job description that is no property list",
            [](HelperSystem& system) {
                // The text has the form of a unit, which must not get any further: the units come
                // from the tool's templates.
                return QStringList {"install", kBundleID, system.helper(),
                    system.callerFile("job.plist", "[Socket]\nListenStream=/run/x\n")};
            },
            "FailUrE 22\n"},
        {"no helper at the identifier's place",
            [](HelperSystem& system) {
                // The label agrees with the identifier, so the missing helper is the one reason
                // left to refuse.
                return QStringList {"install", "com.korvane.other", "", system.job("com.korvane.other")};
            },
            "FailUrE 2\n"},
        {"a helper the caller owns",
            [](HelperSystem& system) {
                EXPECT_EQ(::chown(encoded(system.helper()).constData(), kCaller, kCaller), 0);
                return QStringList {"enable", kBundleID};
            },
            "FailUrE 13\n"},
        {"a helper others can write",
            [](HelperSystem& system) {
                ::chmod(encoded(system.helper()).constData(), 0775);
                return QStringList {"enable", kBundleID};
            },
            "FailUrE 13\n"},
        {"a helper in a folder the caller owns",
            [](HelperSystem& system) {
                // The helper itself stays root's. Whoever owns the folder can still replace the
                // file in it, so the folder's owner counts as well.
                const QByteArray folder = encoded(QFileInfo(system.helper()).path());
                EXPECT_EQ(::chown(folder.constData(), kCaller, kCaller), 0);
                return QStringList {"enable", kBundleID};
            },
            "FailUrE 13\n"},
        {"a helper that is a link",
            [](HelperSystem& system) {
                // Removed first, because QFile::link() does not replace an existing file.
                QFile::remove(system.helper());
                QFile::link("/bin/sh", system.helper());
                return QStringList {"enable", kBundleID};
            },
            "FailUrE 13\n"},
        {"a jobs folder that is a link elsewhere",
            [](HelperSystem& system) {
                // A fresh system has no such folder yet, so the link takes its place. Units
                // written through it would land in the outside folder, which is compared too.
                QFile::link(system.outside(), system.path("/Library/LaunchDaemons"));
                return QStringList {"enable", kBundleID};
            },
            "FailUrE 13\n"},
    };
    // The identifier becomes part of file names, unit text and systemctl arguments. A slash would
    // lead to another folder, a line break would add a line to the unit, a leading dash would read
    // as an option, and 256 characters exceed the usual limit of 255 for a file name.
    const QStringList hostileIdentifiers {"../purgely", "com.korvane.purgely\n",
        "com.korvane.purgely\nExecStartPre=/bin/sh", "", "-x", "com/korvane", ".hidden", QString(256, 'a'),
        "com.korvane.purgely "};

    const auto expectNothingChanged
        = [](HelperSystem& system, const QStringList& arguments, const char* result) {
              const auto before = snapshot(system.root());
              const auto outsideBefore = snapshot(system.outside());
              // systemd is said to run, so that an empty list of systemctl calls comes from the
              // refusal and not from a missing systemd.
              const HelperSystem::Run run = system.run(arguments, true);
              EXPECT_EQ(run.lines.last(), result) << run.lines.join("").toStdString();
              // Besides the tool's own two, only lines that say what was refused.
              EXPECT_EQ(
                  run.lines.filter(QRegularExpression("^NotDone refused: ")).size(), run.lines.size() - 2);
              EXPECT_TRUE(run.systemctl.isEmpty());
              EXPECT_TRUE(snapshot(system.root()) == before) << "the root changed";
              EXPECT_TRUE(snapshot(system.outside()) == outsideBefore) << "outside changed";
              // exists() follows links, so the helper replaced by a link to /bin/sh still counts
              // as present and 2 is expected.
              EXPECT_EQ(system.diagnosis(), QFileInfo::exists(system.helper()) ? 2 : 3);
          };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperSystem system;
        // Built before the call because this prepares the root: the snapshots must be taken after
        // these changes, or they would count as the tool's.
        const QStringList arguments = c.arguments(system);
        expectNothingChanged(system, arguments, c.result);
    }
    for (const QString& identifier : hostileIdentifiers) {
        SCOPED_TRACE(identifier.toStdString());
        HelperSystem system;
        expectNothingChanged(system, {"enable", identifier}, "FailUrE 22\n");
        // The label is the same bad identifier, so the refusal cannot come from a mismatch between
        // the two. The system can be used a second time because the first request left it
        // unchanged.
        expectNothingChanged(system, {"install", identifier, "", system.job(identifier)}, "FailUrE 22\n");
    }
}

TEST_F(HelperEnableTest, AFailedSystemctlIsNoSuccess)
{
    HelperSystem system;
    // systemd runs, but each systemctl call fails.
    const HelperSystem::Run run = system.run({"enable", kBundleID}, true, false);
    EXPECT_EQ(run.lines.last(), "FailUrE 5\n");
    // The one call is the link; enable must not follow it.
    EXPECT_EQ(run.systemctl.size(), 1) << "nothing enabled after a failed link";
    // The units are written before systemctl is asked, so they are already there when it fails,
    // with nothing listening.
    EXPECT_EQ(system.diagnosis(), 1) << "the units stay in place";
}

TEST_F(HelperEnableTest, TheProgramLeavesTheUnitsForTheAdministratorWithoutSystemd)
{
    if (QFileInfo("/run/systemd/system").isDir())
        GTEST_SKIP() << "systemd runs here: the program would hand the units to this machine's systemd";
    HelperSystem system(true);
    // The real program runs here, without the recording functions of run(), so it finds out by
    // itself whether there is a systemd.
    const ChildProcess::Result result = ChildProcess::run(
        {system.toolPath().toStdString(), "enable", kBundleID.toStdString()}, std::chrono::seconds(30));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("systemctl enable --now " + kBundleID.toStdString() + ".socket\n"),
        std::string::npos)
        << result.output;
    // The line break in front makes sure that the result stands on a line of its own.
    EXPECT_NE(result.output.find("\noK\n"), std::string::npos) << result.output;
    EXPECT_EQ(contents(system.unit(".socket")), HelperUnits::socketUnit(kBundleID, system.root()));
    EXPECT_EQ(system.diagnosis(), 1);
}

TEST_F(HelperEnableTest, UnderAFileSizeLimitTheProgramStillEndsWithAResultAndLeavesNoTemporaryFile)
{
    if (QFileInfo("/run/systemd/system").isDir())
        GTEST_SKIP() << "systemd runs here: the program would hand the units to this machine's systemd";
    // "ulimit -f" in 512-byte blocks: nothing may be written, or less than a unit holds.
    for (const char* blocks : {"0", "1"}) {
        SCOPED_TRACE(std::string("ulimit -f ") + blocks);
        HelperSystem system(true);
        // The word sh after the script becomes its $0, and the rest becomes "$@". exec puts the
        // tool in the shell's place, so the limit set there holds for the tool and the exit code
        // is the tool's own.
        const ChildProcess::Result result = ChildProcess::run({"/bin/sh", "-c",
                                                                  std::string("ulimit -f ") + blocks
                                                                      + " && exec \"$@\"",
                                                                  "sh", system.toolPath().toStdString(),
                                                                  "enable", kBundleID.toStdString()},
            std::chrono::minutes(5));
        // Writing past the limit raises SIGXFSZ, which ends a process by default; an exit code of
        // 0 shows that the tool got through to its result.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // Raised where it may (CAP_SYS_RESOURCE), the units are written; else the write that fails is told.
        const bool raised = result.output.find("\noK\n") != std::string::npos;
        const bool failed = result.output.find("\nFailUrE 27\n") != std::string::npos;
        // On two truth values != means exactly one: a run that reports both results or neither
        // fails.
        EXPECT_TRUE(raised != failed) << result.output;
        const QString jobs = QFileInfo(system.unit(".socket")).path();
        // Filters for names starting with a dot, the form a leftover temporary file would have. A
        // jobs folder that was never made gives an empty list and passes as well.
        EXPECT_EQ(QDir(jobs).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
            QStringList());
        // A unit is there whole or not at all.
        const std::pair<const char*, QByteArray> units[] = {
            {".socket", HelperUnits::socketUnit(kBundleID, system.root())},
            {".service", HelperUnits::serviceUnit(kBundleID, system.root())}};
        for (const auto& [suffix, unit] : units) {
            // After success both units must match. After a failure each may be missing, or
            // complete if it was written before the failure; a unit cut off at 512 bytes passes
            // neither test.
            EXPECT_TRUE(raised ? contents(system.unit(suffix)) == unit
                               : !QFileInfo::exists(system.unit(suffix)) || contents(system.unit(suffix)) == unit)
                << suffix;
        }
    }
}
