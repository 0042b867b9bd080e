// The uninstaller's whole run against a temporary system root: the chooser's choice is all the install tool
// takes, the other applications are quit, and the tool, run through a fake elevator, removes exactly the
// chosen components by the installation's own lists; what it could not do is said in plain words.
#include "installer/authorization/Authorization.h"
#include "installer/authorization/Elevator.h"
#include "installer/purgely/PerformOperations.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunningApplications.h"
#include "platform/gui/DesktopServices.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WindowReviewChecks.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace installer::test;
using namespace std::chrono_literals;

namespace {

// Runs the tool directly as the test's user, or a shell script in its place.
class FakeElevator : public Elevator
{
public:
    QStringList commandFor(const QString& tool, const QStringList& arguments) const override
    {
        if (!script.isEmpty())
            return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script};
        return QStringList {tool} + arguments;
    }
    void revokeRights() const override { ++revoked; }
    mutable int revoked = 0;
    QString script;
};

class AnsweringDesktop : public DesktopServices
{
public:
    int runAlert(const Alert& alert) override
    {
        alerts.append(alert);
        if (whileAsking)
            whileAsking();
        return answer;
    }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }

    int answer = kDefaultButton;
    QList<Alert> alerts;
    std::function<void()> whileAsking;
};

class PurgelyFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("NEXOLT_SYSTEM_ROOT", m_system.root().toUtf8());
        Bundle::setMainBundlePath(m_system.bundle());
        Elevator::install(&m_elevator);
        DesktopServices::install(&m_desktop);
    }
    void TearDown() override
    {
        DesktopServices::install(nullptr);
        Elevator::install(nullptr);
        RunningApplications::unregisterAll();
        qunsetenv("NEXOLT_SYSTEM_ROOT");
    }

    // Runs the uninstall; `inChooser` acts on the chooser while it is shown.
    void runUninstall(std::function<void(PerformOperations&)> inChooser)
    {
        m_controller = std::make_unique<PerformOperations>(m_authorization);
        QTimer::singleShot(0, [this, inChooser] {
            ASSERT_TRUE(m_controller->componentSelectionWindow->isVisible());
            inChooser(*m_controller);
        });
        m_controller->awakeFromNib();
    }

    static void toggle(PerformOperations& controller, const QString& name)
    {
        QAbstractItemModel* model = controller.componentTableView->model();
        const int row = static_cast<int>(controller.componentsArray.indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    }

    // Saves a picture of the window and reviews it.
    static void saveScreenshot(QWidget* window, const char* name)
    {
        const QString folder = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().save(folder + '/' + name));
        WindowReview::reviewWidgets(window);
    }

    InstalledSystem m_system;
    FakeElevator m_elevator;
    AnsweringDesktop m_desktop;
    Authorization m_authorization;
    std::unique_ptr<PerformOperations> m_controller;
};

} // namespace

TEST_F(PurgelyFlowTest, RemovesTheChosenComponentsAndQuitsTheOtherApplications)
{
    // Two running applications: one to quit, and one whose name holds a fragment of the list of spared ones.
    nexolt::testsupport::TempFolder programs("purgely-programs");
    const auto fake = [&](const char* name, const char* identifier) {
        const std::filesystem::path program = programs / name;
        std::filesystem::copy_file("/bin/sleep", program);
        RunningApplications::registerApplication(
            QString::fromLatin1(identifier), QString::fromStdString(program.string()));
        return std::make_unique<nexolt::testsupport::ChildProcess>(
            std::vector<std::string> {program, "600"});
    };
    auto editor = fake("FakeEditor", "com.example.fakeeditor");
    auto spared = fake("mdsHelper", "com.example.mdshelper");
    // While the question about the other applications is open, no window says that the uninstall runs.
    m_desktop.whileAsking = [this] { EXPECT_FALSE(m_controller->progressWindow->isVisible()); };

    runUninstall([&](PerformOperations& controller) {
        EXPECT_EQ(controller.componentsArray,
            QStringList({"Fax Utilities", "Scan Driver", "Printer Driver (KC-2860)", "Printer Manager"}));
        toggle(controller, QStringLiteral("Fax Utilities"));
        saveScreenshot(controller.componentSelectionWindow, "purgely-chooser.png");
        controller.uninstallButton->click();
    });

    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts.first().title, "purgely");
    EXPECT_EQ(m_controller->lastResult(), 0);
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Utilities/NXM")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax/FaxUtility.app/Contents/Info.plist")));
    EXPECT_TRUE(exists(m_system.path("/Library/Keep/important")));

    EXPECT_EQ(editor->wait(10s), -1) << "ended by SIGTERM";
    EXPECT_FALSE(spared->wait(0ms).has_value()) << "still running";
    EXPECT_EQ(m_elevator.revoked, 1);
    EXPECT_EQ(m_controller->statusField->text(), "Uninstall completed.");
    EXPECT_EQ(m_controller->exitStatus(), 0);
    EXPECT_TRUE(m_controller->okButton->isVisible() && m_controller->okButton->isEnabled());
    EXPECT_TRUE(m_controller->progressWindow->isVisible());
    saveScreenshot(m_controller->progressWindow, "purgely-progress.png");
}

TEST_F(PurgelyFlowTest, DeselectingEveryComponentDisablesUninstallAndRunsNothing)
{
    runUninstall([&](PerformOperations& controller) {
        for (const QString& component : QStringList(controller.componentsArray))
            toggle(controller, component);
        EXPECT_FALSE(controller.uninstallButton->isEnabled());
        controller.componentSelectionWindow->close();
    });
    EXPECT_EQ(m_controller->lastResult(), -128);
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_EQ(m_controller->statusField->text(), "Uninstall cancelled.");
    EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kCancelledStatus);
}

// With the keyboard alone: Space on a row flips that row's box and the place stays there, so Down and Space
// go on with the next row.
TEST_F(PurgelyFlowTest, TheKeyboardKeepsItsPlaceInTheChooserAsItTicks)
{
    runUninstall([&](PerformOperations& controller) {
        QTableView* table = controller.componentTableView;
        table->setFocus();
        const QStringList components = controller.componentsArray;
        ASSERT_GE(components.size(), 3);
        table->setCurrentIndex(table->model()->index(1, 0));
        QTest::keyClick(table, Qt::Key_Space);
        EXPECT_EQ(table->currentIndex().row(), 1) << "the place stays on the row ticked";
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space);
        QStringList marks;
        for (const QString& component : components)
            marks << controller.selectedItemsDict.value(component);
        EXPECT_EQ(marks.mid(0, 3), QStringList({"1", "0", "0"}));
        for (const QString& component : components)
            if (controller.selectedItemsDict.value(component) == "1")
                toggle(controller, component);
        controller.componentSelectionWindow->close();
    });
}

// Enter and Escape in the chooser do what its buttons say: Enter the button that has the focus, else the
// default Uninstall; Escape Cancel.
TEST_F(PurgelyFlowTest, EnterAndEscapeInTheChooserDoWhatItsButtonsSay)
{
    struct Case
    {
        const char* focus;
        Qt::Key key;
        bool removes;
    };
    const Case cases[] = {
        {"componentTableView", Qt::Key_Return, true},
        {"componentTableView", Qt::Key_Escape, false},
        {"cancelButton", Qt::Key_Return, false},
        {"uninstallButton", Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.key == Qt::Key_Escape ? " Escape" : " Return"));
        writeFile(m_system.path("/Library/Printers/Korvane/Fax/FaxUtility.app/Contents/Info.plist"));
        runUninstall([&](PerformOperations& controller) {
            auto* focus = controller.componentSelectionWindow->findChild<QWidget*>(c.focus);
            ASSERT_TRUE(focus);
            focus->setFocus();
            QTest::keyClick(focus, c.key);
            if (controller.componentSelectionWindow->isVisible()) {
                ADD_FAILURE() << "the key did nothing";
                controller.componentSelectionWindow->close();
            }
        });
        EXPECT_EQ(m_controller->isTerminating(), !c.removes);
        EXPECT_EQ(exists(m_system.path("/Library/Printers/Korvane/Fax")), !c.removes);
        m_controller.reset();
    }
}

TEST_F(PurgelyFlowTest, CancellingTheAlertQuitsWithoutRunningTheTool)
{
    m_desktop.answer = DesktopServices::kAlternateButton;
    m_controller = std::make_unique<PerformOperations>(m_authorization);
    m_controller->awakeFromNib();
    EXPECT_TRUE(m_controller->isTerminating());
    EXPECT_FALSE(m_controller->componentSelectionWindow->isVisible());
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kCancelledStatus);
}

TEST_F(PurgelyFlowTest, OutsideTheInstallationFolderItSaysSoAndRunsNothing)
{
    // A copy of the installation folder elsewhere: its uninstaller removes nothing of the installation.
    const QString copy = m_system.path("/Library/Printers/Korvane/Copy/MAC_Installer");
    QDir().mkpath(copy);
    ASSERT_EQ(nexolt::testsupport::ChildProcess::run(
                  {"cp", "-a", m_system.macInstaller().toStdString() + "/.", copy.toStdString()})
                  .exitCode,
        0);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no archive",
            [&] { QFile::remove(m_system.macInstaller() + "/InstallFiles/Uninstall/CommonInstaller.zip"); }},
        // An installed tree without an installation folder beside it.
        {"no MAC_Installer folder",
            [&] { Bundle::setMainBundlePath(m_system.path("/Applications/Korvane/purgely.app")); }},
        {"a copy of the installation folder", [&] { Bundle::setMainBundlePath(copy + "/purgely.app"); }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        arrange();
        m_controller = std::make_unique<PerformOperations>(m_authorization);
        m_controller->awakeFromNib();
        EXPECT_TRUE(m_desktop.alerts.isEmpty());
        EXPECT_EQ(m_controller->statusField->text(),
            "Nothing was removed: purgely does not lie in an installation folder.");
        EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kNotAnInstallationStatus);
    }
    saveScreenshot(m_controller->progressWindow, "purgely-not-an-installation.png");
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
}

// A failure says in plain words what failed and what was not removed, never a bare result number.
TEST_F(PurgelyFlowTest, AFailureSaysWhatFailedAndWhatWasNotRemoved)
{
    const QString allChosen = "Fax Utilities, Scan Driver, Printer Driver (KC-2860), Printer Manager";
    struct Case
    {
        const char* tool; // a script standing in for the tool; empty for the real one
        std::function<void()> arrange;
        QString text;
        int status;
    };
    const Case cases[] = {
        {"echo 'cricket<1>bat'; echo 'NotDone /opt/x/Fax was not removed (a/b: Operation not permitted)'; "
         "echo 'NotDone refused: run /opt/x/y.sh'; echo 'FailUrE 1'",
            {},
            "Uninstall failed:\n/opt/x/Fax was not removed (a/b: Operation not permitted)\nrefused: run "
            "/opt/x/y.sh",
            PerformOperations::kFailedStatus},
        {"echo 'cricket<1>bat'; exit 0", {},
            "Uninstall failed: the removal tool ended without saying what it removed, so these may still be "
            "there: "
                + allChosen + ".",
            PerformOperations::kFailedStatus},
        {"echo 'cricket<1>bat'; echo 'FailUrE 13'", {}, "Uninstall failed: Permission denied.",
            PerformOperations::kFailedStatus},
        {"", [&] { ::chmod(QFile::encodeName(m_system.macInstaller()).constData(), 0777); },
            "Uninstall failed:\nnothing was removed: the installation at " + m_system.macInstaller()
                + " can be changed by users other than root",
            PerformOperations::kFailedStatus},
        // As many lines as the tool writes: each is shown whole.
        {"echo 'cricket<1>bat'; for i in $(seq 10); do echo \"NotDone /opt/nexolt/Library/Printers/Korvane/"
         "Component$i was not removed (Contents/Resources/file$i: Operation not permitted)\"; done; "
         "echo 'NotDone and 5 more'; echo 'FailUrE 1'",
            {}, {}, PerformOperations::kFailedStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        m_elevator.script = QString::fromLatin1(c.tool);
        if (c.arrange)
            c.arrange();
        runUninstall([](PerformOperations& controller) { controller.uninstallButton->click(); });
        if (!c.text.isEmpty()) {
            EXPECT_EQ(m_controller->statusField->text(), c.text);
        }
        EXPECT_EQ(m_controller->exitStatus(), c.status);
        EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    }
    saveScreenshot(m_controller->progressWindow, "purgely-failed.png");
}

TEST_F(PurgelyFlowTest, ARefusedAuthenticationCancelsAndQuits)
{
    // pkexec's status when the administrator's password was not given.
    m_elevator.script = "exit 126";
    runUninstall([](PerformOperations& controller) { controller.uninstallButton->click(); });
    EXPECT_EQ(m_controller->statusField->text(), "Uninstall cancelled.");
    EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kCancelledStatus);
    EXPECT_TRUE(m_controller->isTerminating());
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
}

// Once the tool runs, a request to quit waits for its real result: the window says that the removal is
// finishing, then what it came to.
TEST_F(PurgelyFlowTest, AQuitWhileTheToolRunsWaitsForItsResult)
{
    QString shown;
    // The tool says its id, and its result only once the quit was asked for and the window told.
    const QString go = m_system.path("/go");
    m_elevator.script = "echo 'cricket<1>bat'; while [ ! -e '" + go + "' ]; do sleep 0.05; done; echo oK";
    QTimer whileRunning;
    runUninstall([&](PerformOperations& controller) {
        // Once the tool runs: a quit, and the close box.
        QObject::connect(&whileRunning, &QTimer::timeout, [&] {
            if (!controller.isToolRunning())
                return;
            whileRunning.stop();
            controller.kill();
            shown = controller.statusField->text();
            EXPECT_TRUE(controller.progressWindow->isVisible());
            EXPECT_FALSE(controller.progressWindow->close()) << "the close box does not end it either";
            writeFile(go);
        });
        whileRunning.start(10);
        controller.uninstallButton->click();
    });
    EXPECT_EQ(shown, QString::fromUtf8("The removal is finishing\u2026"));
    EXPECT_EQ(m_controller->statusField->text(), "Uninstall completed.");
    EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kRemovedStatus);
}
