/*
 * Sets up a complete cupsd installation in a temporary folder, runs it in the foreground as a
 * child process and points the CUPS client library at its socket. The constructor lays out
 * folders, programs and configuration before the start, and changes the environment only once the
 * scheduler has answered a request. Queues are then added and deleted by running lpadmin against
 * that socket. The scheduler logs to its standard error, which ChildProcess collects, so start-up
 * detection and log() read the same text. The destructor puts the environment back and stops the
 * child before the folder goes.
 */
#include "tests/support/CupsScheduler.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <cups/cups.h>
#include <sys/stat.h>

namespace nexolt::testsupport {
namespace {

namespace fs = std::filesystem;

// Bounds only the wait for the log line that reports the socket; the connection tried after it has
// a limit of its own, 5000 ms.
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr const char* kSystemServerBin = "/usr/lib/cups";
constexpr const char* kSocketBackend = NEXOLT_TESTSUPPORT_BIN_DIR "/nexolt-cups-backend-socket";
constexpr const char* kStubBackend = NEXOLT_TESTSUPPORT_BIN_DIR "/nexolt-cups-backend-stub";
// Debian ships these backends only with the full cups package; the scheduler refuses a queue whose scheme
// has no backend, so they fail cleanly here instead.
constexpr const char* kStubSchemes[] = {"usb", "lpd", "dnssd", "mdns"};

// Replaces the file with the text. The flush comes before the check because a buffered write error
// would otherwise surface only in the stream's destructor, which drops it; a file that could not
// be opened fails the same check.
void writeFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!(out << text).flush())
        throw std::runtime_error("cannot write " + file.string());
}

// Ends each text with a newline, the last one too: {"a", "b"} gives "a\nb\n". Adjacent literals
// with no comma between them are one text, which is how the long Limit directives below stay on
// one line.
std::string lines(std::initializer_list<std::string> texts)
{
    std::string result;
    for (const std::string& text : texts)
        result += text + "\n";
    return result;
}

// True once the scheduler answers an IPP request on its socket.
bool answersIpp(const std::string& socket)
{
    http_t* http
        = httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        return false;
    // cupsDoRequest frees the request itself, so only the response is deleted here. Any response
    // counts, even one with an error status: a new scheduler has no default queue to report, yet
    // has shown that it serves requests.
    ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = response != nullptr;
    ippDelete(response);
    httpClose(http);
    return answered;
}

} // namespace

// The order matters: the configuration goes into "root", addFilter() copies into the "bin/filter"
// folder that buildServerBin() makes, and cupsd reads both files when it starts.
CupsScheduler::CupsScheduler(Options options)
    : m_folder("nexolt-cups"), m_socket((m_folder / "cups.sock").string())
{
    // The scheduler runs its backends and filters as lp, which must reach them.
    fs::permissions(m_folder.path(),
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    for (const char* folder : {"root", "spool", "cache", "state", "tmp", "log"})
        fs::create_directory(m_folder / folder);
    buildServerBin();
    for (const auto& [name, program] : options.filters)
        addFilter(name, program);
    writeConfiguration();

    ChildProcess::Options processOptions;
    processOptions.outputLog = m_folder / "log" / "error_log";
    m_process = std::make_unique<ChildProcess>(
        std::vector<std::string> {"cupsd", "-f", "-c", (m_folder / "root" / "cupsd.conf").string(), "-s",
            (m_folder / "root" / "cups-files.conf").string()},
        std::move(processOptions));
    // The log line shows that the socket is open, the request that it is being served. The wait
    // also ends when the child closes its output, so a cupsd that exits at once is reported
    // without using up the whole time-out.
    if (!m_process->waitForOutput("Listening to " + m_socket + " on fd", kStartTimeout)
        || !answersIpp(m_socket))
        throw std::runtime_error("cupsd did not start:\n" + m_process->output());

    // Set only after the last throw above: a constructor that throws never gets its destructor
    // run, so variables changed earlier would stay changed for the rest of the process.
    setVariable("CUPS_SERVER", m_socket);
    setVariable("CUPS_SERVERROOT", serverRoot().string());
    cupsSetServer(nullptr); // this thread's client library reads CUPS_SERVER afresh
}

CupsScheduler::~CupsScheduler()
{
    // Variables that were unset are removed rather than set to an empty string. Each name was
    // recorded once, so the order of restoring does not matter.
    for (const auto& [name, previous] : m_previousEnvironment) {
        if (previous)
            ::setenv(name.c_str(), previous->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // Comes after the loop, so that the client library's next look at CUPS_SERVER finds the
    // restored value and not the private socket.
    cupsSetServer(nullptr);
    // Stops cupsd while its folder still exists; m_folder is destroyed after this body has run.
    m_process.reset();
}

void CupsScheduler::setVariable(const std::string& name, const std::string& value)
{
    const char* previous = std::getenv(name.c_str());
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    m_previousEnvironment.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void CupsScheduler::addFilter(const std::string& name, const fs::path& program)
{
    // The name becomes a single path component, so these checks keep the copy inside the filter
    // folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw std::invalid_argument("not a filter name: " + name);
    // A second call with the same name replaces the earlier program. The "bin/filter" folder must
    // exist by now, as copy_file does not create it.
    fs::copy_file(program, m_folder / "bin" / "filter" / name, fs::copy_options::overwrite_existing);
}

void CupsScheduler::addQueue(const Queue& queue)
{
    // The place of -E matters to lpadmin: after -p it enables the queue and lets it accept jobs,
    // before it would ask for encryption. A queue with only a name and URI gives -p raw -v URI -E,
    // and without -P it has no PPD.
    std::vector<std::string> arguments {"-p", queue.name, "-v", queue.deviceUri, "-E"};
    if (!queue.ppd.empty())
        arguments.insert(arguments.end(), {"-P", queue.ppd.string()});
    if (!queue.info.empty())
        arguments.insert(arguments.end(), {"-D", queue.info});
    lpadmin(std::move(arguments));
}

void CupsScheduler::deleteQueue(const std::string& name)
{
    lpadmin({"-x", name});
}

void CupsScheduler::lpadmin(std::vector<std::string> arguments)
{
    // The socket is named explicitly, so the command reaches this scheduler whatever CUPS_SERVER
    // holds.
    std::vector<std::string> argv {"lpadmin", "-h", m_socket};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ChildProcess::Result result = ChildProcess::run(std::move(argv));
    // Also covers a hanging lpadmin: run() kills it after its default 30 seconds and returns -1.
    if (result.exitCode != 0)
        throw std::runtime_error("lpadmin failed: " + result.output);
}

// Fills the folder that ServerBin names. The scheduler picks a backend by the URI's scheme, so the
// file names here decide which device URIs a queue may have.
void CupsScheduler::buildServerBin()
{
    const fs::path bin = m_folder / "bin";
    for (const char* folder : {"backend", "filter", "daemon", "notifier"})
        fs::create_directories(bin / folder);
    // The symlinks are made without checking that their targets exist, whereas the copies below
    // throw when the program is missing.
    fs::create_symlink(fs::path(kSystemServerBin) / "daemon" / "cups-exec", bin / "daemon" / "cups-exec");
    fs::create_symlink(fs::path(kSystemServerBin) / "backend" / "ipp", bin / "backend" / "ipp");
    // Copies, because user lp may not be able to reach the build tree.
    fs::copy_file(kSocketBackend, bin / "backend" / "socket");
    // One program serves all these schemes, copied once under each name.
    for (const char* scheme : kStubSchemes)
        fs::copy_file(kStubBackend, bin / "backend" / scheme);
}

void CupsScheduler::writeConfiguration()
{
    // One line of the files per line here.
    // clang-format off
    const fs::path root = m_folder / "root";
    // The Listen value must stay the exact m_socket text, because the constructor waits for a log
    // line containing it.
    writeFile(root / "cupsd.conf",
              lines({"LogLevel info",
                     "MaxLogSize 0",
                     "Listen " + m_socket,
                     "Browsing No",
                     "BrowseLocalProtocols none",
                     "DefaultShared No",
                     "WebInterface No",
                     "DefaultAuthType Basic",
                     "<Location />",
                     "  Order allow,deny",
                     "  Allow localhost",
                     "</Location>",
                     "<Policy default>",
                     "  JobPrivateAccess default",
                     "  JobPrivateValues default",
                     "  SubscriptionPrivateAccess default",
                     "  SubscriptionPrivateValues default",
                     "  <Limit Create-Job Print-Job Print-URI Validate-Job>",
                     "    Order deny,allow",
                     "  </Limit>",
                     "  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs"
                     " Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription"
                     " Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job"
                     " Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document Cancel-Job"
                     " CUPS-Authenticate-Job>",
                     "    Require user @OWNER @SYSTEM",
                     "    Order deny,allow",
                     "  </Limit>",
                     // Administration needs root, proven by the peer credentials of the socket.
                     "  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class"
                     " CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer"
                     " Enable-Printer Disable-Printer Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>",
                     "    AuthType Default",
                     "    Require user @SYSTEM",
                     "    Order deny,allow",
                     "  </Limit>",
                     "  <Limit All>",
                     "    Order deny,allow",
                     "  </Limit>",
                     "</Policy>"}));
    const auto path = [this](const char* relative) { return (m_folder / relative).string(); };
    // The folders named here must match those that the constructor and buildServerBin() create.
    // ErrorLog has to stay stderr: through it the log reaches ChildProcess, and with it the
    // start-up check, log() and waitForLog().
    writeFile(root / "cups-files.conf",
              lines({"SystemGroup root",
                     "PeerCred on",
                     "User lp",
                     "Group lp",
                     "SyncOnClose No",
                     "ServerRoot " + path("root"),
                     "ServerBin " + path("bin"),
                     "RequestRoot " + path("spool"),
                     "CacheDir " + path("cache"),
                     "StateDir " + path("state"),
                     "TempDir " + path("tmp"),
                     "Printcap " + path("printcap"),
                     "ErrorLog stderr",
                     "AccessLog " + path("log/access_log"),
                     "PageLog " + path("log/page_log")}));
    // clang-format on
}

} // namespace nexolt::testsupport
