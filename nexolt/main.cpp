// nexolt: the printer utility for the maker's printers.
#include "nexolt/NexoltLaunch.h"

#include <QApplication>

#include <cstdio>
#include <malloc.h>

int main(int argc, char* argv[])
{
    // The printers are fetched on worker threads, and glibc would give each its own malloc arena that
    // keeps its pages for the rest of the run; the workers allocate little, so two arenas serve them all.
    mallopt(M_ARENA_MAX, 2);
    QApplication application(argc, argv);
    QString error;
    const std::optional<NexoltLaunch::Options> options
        = NexoltLaunch::parseArguments(QApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "nexolt: %s\nusage: nexolt [--queue NAME] [--screenshots FOLDER]\n",
                     qUtf8Printable(error));
        return 2;
    }
    NexoltLaunch launch(*options);
    launch.keepControllerToTheEnd();
    if (launch.start() == NexoltLaunch::Start::HandedOver)
        return 0;
    return application.exec();
}
