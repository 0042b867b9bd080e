// nexolt: the printer utility for the maker's printers.
#include "nexolt/NexoltLaunch.h"
#include "platform/core/Bundle.h"
#include "platform/core/ProgramCommandLine.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char* argv[])
{
    // The printers are fetched on worker threads, and glibc would give each its own malloc arena that
    // keeps its pages for the rest of the run; the workers allocate little, so two arenas serve them all.
    mallopt(M_ARENA_MAX, 2);
    // Before the toolkit, which needs a display: --help and --version answer without one.
    const std::variant<NexoltLaunch::Options, int> commandLine
        = NexoltLaunch::readCommandLine(ProgramCommandLine::argumentList(argc, argv));
    if (const int* exitStatus = std::get_if<int>(&commandLine))
        return *exitStatus;
    QApplication application(argc, argv);
    // The desktop entry is named after the bundle's identifier: the shell matches the windows to it.
    QGuiApplication::setDesktopFileName(
        Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")).toString());
    NexoltLaunch launch(std::get<NexoltLaunch::Options>(commandLine));
    launch.keepControllerToTheEnd();
    if (launch.start() == NexoltLaunch::Start::HandedOver)
        return 0;
    return application.exec();
}
