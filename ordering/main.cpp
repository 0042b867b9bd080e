// ordalis: the supplies-ordering window of the Vorn edition, for the printer that the launch arguments name
//   ordalis [-port USB -vendorID N -productID N | -port Network -ipAddress ADDRESS] [-modelName MODEL]
// or, without them, for the first printer among the scheduler's queues.
#include "ordering/LaunchArguments.h"
#include "ordering/TerminationSignal.h"
#include "ordering/VornTonerApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    TerminationSignal::catchSignals();
    // Read before the toolkit takes its own options out of the list.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    VornTonerApp controller {LaunchArguments(arguments)};
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &controller, [&controller] {
        if (controller.applicationShouldTerminateAfterLastWindowClosed())
            QCoreApplication::quit();
    });
    TerminationSignal termination([] { QCoreApplication::quit(); });
    controller.awakeFromNib();
    controller.showWindow();
    return application.exec();
}
