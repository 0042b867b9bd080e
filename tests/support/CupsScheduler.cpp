#include "tests/support/CupsScheduler.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <cups/cups.h>
#include <sys/stat.h>

namespace nexolt::testsupport {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr const char* kSystemServerBin = "/usr/lib/cups";
constexpr const char* kSocketBackend = NEXOLT_TESTSUPPORT_BIN_DIR "/nexolt-cups-backend-socket";
constexpr const char* kStubBackend = NEXOLT_TESTSUPPORT_BIN_DIR "/nexolt-cups-backend-stub";
// Debian ships these backends only with the full cups package; the scheduler refuses a queue whose scheme
// has no backend, so they fail cleanly here instead.
constexpr const char* kStubSchemes[] = {"usb", "lpd", "dnssd", "mdns"};

void writeFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!(out << text).flush())
        throw std::runtime_error("cannot write " + file.string());
}

// True once the scheduler answers an IPP request on its socket.
bool answersIpp(const std::string& socket)
{
    http_t* http = httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        return false;
    ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = response != nullptr;
    ippDelete(response);
    httpClose(http);
    return answered;
}

} // namespace

CupsScheduler::CupsScheduler(Options options)
    : m_folder("nexolt-cups")
    , m_socket((m_folder / "cups.sock").string())
{
    // The scheduler runs its backends and filters as lp, which must reach them.
    fs::permissions(m_folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                         | fs::perms::others_read | fs::perms::others_exec);
    for (const char* folder : {"root", "spool", "cache", "state", "tmp", "log"})
        fs::create_directory(m_folder / folder);
    buildServerBin();
    for (const auto& [name, program] : options.filters)
        addFilter(name, program);
    writeConfiguration();

    ChildProcess::Options processOptions;
    processOptions.outputLog = m_folder / "log" / "error_log";
    m_process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"cupsd", "-f", "-c", (m_folder / "root" / "cupsd.conf").string(), "-s",
                                 (m_folder / "root" / "cups-files.conf").string()},
        std::move(processOptions));
    if (!m_process->waitForOutput("Listening to " + m_socket + " on fd", kStartTimeout) || !answersIpp(m_socket))
        throw std::runtime_error("cupsd did not start:\n" + m_process->output());

    if (const char* previous = std::getenv("CUPS_SERVER"))
        m_previousServer = previous;
    ::setenv("CUPS_SERVER", m_socket.c_str(), 1);
    cupsSetServer(nullptr); // this thread's client library reads CUPS_SERVER afresh
}

CupsScheduler::~CupsScheduler()
{
    if (m_previousServer)
        ::setenv("CUPS_SERVER", m_previousServer->c_str(), 1);
    else
        ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    m_process.reset();
}

void CupsScheduler::addFilter(const std::string& name, const fs::path& program)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw std::invalid_argument("not a filter name: " + name);
    const fs::path link = m_folder / "bin" / "filter" / name;
    fs::remove(link);
    fs::create_symlink(fs::absolute(program), link);
}

void CupsScheduler::addQueue(const Queue& queue)
{
    std::vector<std::string> arguments{"-p", queue.name, "-v", queue.deviceUri, "-E"};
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
    std::vector<std::string> argv{"lpadmin", "-h", m_socket};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ChildProcess::Result result = ChildProcess::run(std::move(argv));
    if (result.exitCode != 0)
        throw std::runtime_error("lpadmin failed: " + result.output);
}

void CupsScheduler::buildServerBin()
{
    const fs::path bin = m_folder / "bin";
    for (const char* folder : {"backend", "filter", "daemon", "notifier"})
        fs::create_directories(bin / folder);
    fs::create_symlink(fs::path(kSystemServerBin) / "daemon" / "cups-exec", bin / "daemon" / "cups-exec");
    fs::create_symlink(fs::path(kSystemServerBin) / "backend" / "ipp", bin / "backend" / "ipp");
    fs::create_symlink(kSocketBackend, bin / "backend" / "socket");
    for (const char* scheme : kStubSchemes)
        fs::create_symlink(kStubBackend, bin / "backend" / scheme);
}

void CupsScheduler::writeConfiguration()
{
    const fs::path root = m_folder / "root";
    writeFile(root / "cupsd.conf",
              "LogLevel info\n"
              "MaxLogSize 0\n"
              "Listen " + m_socket + "\n"
              "Browsing No\n"
              "BrowseLocalProtocols none\n"
              "DefaultShared No\n"
              "WebInterface No\n"
              "DefaultAuthType Basic\n"
              "<Location />\n"
              "  Order allow,deny\n"
              "  Allow localhost\n"
              "</Location>\n"
              "<Policy default>\n"
              "  JobPrivateAccess default\n"
              "  JobPrivateValues default\n"
              "  SubscriptionPrivateAccess default\n"
              "  SubscriptionPrivateValues default\n"
              "  <Limit Create-Job Print-Job Print-URI Validate-Job>\n"
              "    Order deny,allow\n"
              "  </Limit>\n"
              "  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes"
              " Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job"
              " Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job"
              " CUPS-Get-Document Cancel-Job CUPS-Authenticate-Job>\n"
              "    Require user @OWNER @SYSTEM\n"
              "    Order deny,allow\n"
              "  </Limit>\n"
              // Administration needs root, proven by the peer credentials of the socket.
              "  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class"
              " CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer"
              " Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>\n"
              "    AuthType Default\n"
              "    Require user @SYSTEM\n"
              "    Order deny,allow\n"
              "  </Limit>\n"
              "  <Limit All>\n"
              "    Order deny,allow\n"
              "  </Limit>\n"
              "</Policy>\n");
    const auto path = [this](const char* relative) { return (m_folder / relative).string(); };
    writeFile(root / "cups-files.conf",
              "SystemGroup root\n"
              "PeerCred on\n"
              "User lp\n"
              "Group lp\n"
              "SyncOnClose No\n"
              "ServerRoot " + path("root") + "\n"
              "ServerBin " + path("bin") + "\n"
              "RequestRoot " + path("spool") + "\n"
              "CacheDir " + path("cache") + "\n"
              "StateDir " + path("state") + "\n"
              "TempDir " + path("tmp") + "\n"
              "Printcap " + path("printcap") + "\n"
              "ErrorLog stderr\n"
              "AccessLog " + path("log/access_log") + "\n"
              "PageLog " + path("log/page_log") + "\n");
}

} // namespace nexolt::testsupport
