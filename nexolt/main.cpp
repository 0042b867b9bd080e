// nexolt: the printer utility for the maker's printers.
#include "nexolt/NexoltLaunch.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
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
