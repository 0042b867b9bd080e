// ordalis: the supplies-ordering window of the Vorn edition, for the printer that the launch arguments name
//   ordalis [-port USB -vendorID N -productID N | -port Network -ipAddress ADDRESS] [-modelName MODEL]
// or, without them, for the first printer among the scheduler's queues. With "-screenshot FILE" it saves a
// picture of its window once the device has been read, and quits (for review on a machine without a
// display).
#include "ordering/LaunchArguments.h"
#include "ordering/OrdalisInterface.h"
#include "ordering/TerminationSignal.h"
#include "ordering/VornTonerApp.h"
#include "platform/core/AtomicFile.h"

#include <QApplication>
#include <QBuffer>
#include <QWidget>

#include <cstdio>

namespace {

const QString kScreenshotArgument = QStringLiteral("screenshot");

bool saveScreenshot(QWidget& window, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    return buffer.open(QIODevice::WriteOnly) && window.grab().save(&buffer, "PNG")
        && AtomicFile::write(path, png);
}

} // namespace

int main(int argc, char* argv[])
{
    TerminationSignal::catchSignals();
    // Read before the toolkit takes its own options out of the list.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    const LaunchArguments arguments(words);

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    VornTonerApp controller(arguments);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &controller, [&controller] {
        if (controller.applicationShouldTerminateAfterLastWindowClosed())
            QCoreApplication::quit();
    });
    TerminationSignal termination([] { QCoreApplication::quit(); });
    controller.awakeFromNib();
    controller.showWindow();

    int result = 0;
    if (const std::optional<QString> screenshot = arguments.stringForKey(kScreenshotArgument)) {
        // The path is kept by value: the reading ends after this block has left.
        controller.whenDeviceReadFinished([&controller, &result, path = *screenshot] {
            if (!saveScreenshot(*controller.interface().tonerWindow, path)) {
                std::fprintf(stderr, "ordalis: cannot save the screenshot %s\n", qUtf8Printable(path));
                result = 1;
            }
            QCoreApplication::quit();
        });
    }
    const int exitCode = application.exec();
    return result ? result : exitCode;
}
