// nexolt: the printer utility for the maker's printers.
#include "app/shell/TMXPreferenceFile.h"
#include "nexolt/NexoltLaunch.h"
#include "nexolt/ScratchConfiguration.h"
#include "platform/core/Bundle.h"
#include "platform/core/LoginItemList.h"
#include "platform/core/ProgramCommandLine.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/DisplayCheck.h"

#include <QApplication>

#include <cstdio>
#include <optional>

#include <malloc.h>
#include <openssl/ssl.h>

int main(int argc, char* argv[])
{
    // The printers are fetched on worker threads, and glibc would give each its own malloc arena that
    // keeps its pages for the rest of the run; the workers allocate little, so two arenas serve them all.
    mallopt(M_ARENA_MAX, 2);
    // Large blocks (pictures, the window's grabs, fetched documents) get pages of their own that go back
    // when freed. Left to itself glibc raises this bound to the largest block freed so far, after which
    // such blocks land in the heap, and the free space they leave stays resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // libcurl starts OpenSSL, which would take in the text of every error it knows (half a MiB) and the
    // system's OpenSSL configuration with the providers it names. The devices are reached over plain SNMP
    // and HTTP: no error of ours carries that text, and no exchange uses a cipher that configuration sets.
    OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS
                         | OPENSSL_INIT_NO_LOAD_CONFIG,
                     nullptr);
    // Before the toolkit, which needs a display: --help and --version answer without one.
    const std::variant<NexoltLaunch::Options, int> commandLine
        = NexoltLaunch::readCommandLine(ProgramCommandLine::argumentList(argc, argv));
    if (const int* exitStatus = std::get_if<int>(&commandLine))
        return *exitStatus;
    if (const std::optional<int> exitStatus = DisplayCheck::refuseWithoutDisplay(
            argc, argv, QStringLiteral("nexolt"), QStringLiteral("--screenshots")))
        return *exitStatus;
    const NexoltLaunch::Options& options = std::get<NexoltLaunch::Options>(commandLine);
    // A screenshot run goes through both windows, which the preferences remember: it works on a copy.
    std::optional<ScratchConfiguration> configuration;
    if (!options.screenshotFolder.isEmpty()) {
        configuration.emplace(QStringList {TMXPreferenceFile::path(), UserDefaults::standardFilePath(),
            LoginItemList::folder(LoginItemList::Scope::CurrentUser)});
        if (!configuration->isReady()) {
            std::fprintf(stderr, "nexolt: cannot copy the configuration for the screenshots: %s\n",
                qUtf8Printable(configuration->errorString()));
            return 1;
        }
    }
    QApplication application(argc, argv);
    // The desktop entry is named after the bundle's identifier: the shell matches the windows to it.
    QGuiApplication::setDesktopFileName(
        Bundle::main().objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString());
    NexoltLaunch launch(options);
    launch.keepControllerToTheEnd();
    if (launch.start() == NexoltLaunch::Start::HandedOver)
        return launch.exitStatus();
    const int exitCode = application.exec();
    return exitCode != 0 ? exitCode : launch.exitStatus();
}
