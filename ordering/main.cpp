// ordalis: the supplies-ordering window of the Vorn edition, for the printer that the launch arguments name
//   ordalis [-port USB -vendorID N -productID N | -port Network -ipAddress ADDRESS] [-modelName MODEL]
// or, without them, for the first printer among the scheduler's queues. With "-screenshot FILE" it saves a
// picture of its window once the device has been read, and quits (for review on a machine without a
// display).
#include "ordering/LaunchArguments.h"
#include "ordering/OrdalisConstants.h"
#include "ordering/OrdalisInterface.h"
#include "ordering/TerminationSignal.h"
#include "ordering/VornTonerApp.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ProgramCommandLine.h"
#include "platform/gui/ApplicationStyle.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/ModalFocusReturn.h"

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
    // Before the toolkit, which needs a display: --help and --version answer without one.
    ProgramCommandLine commandLine(
        QStringLiteral("ordalis"),
        QStringLiteral("[-port USB -vendorID N -productID N | -port Network -ipAddress ADDRESS] "
                       "[-modelName MODEL] [-screenshot FILE]"),
        QStringLiteral("Shows where to order supplies for a printer, and its black toner."));
    commandLine.setSingleDashUsage();
    struct Option
    {
        QString name;
        const char* value;
        const char* description;
    };
    const Option options[] = {
        {Ordalis::kPortArgument, "USB|Network", "How the printer is reached."},
        {Ordalis::kVendorIDArgument, "N", "The USB printer's vendor id, decimal."},
        {Ordalis::kProductIDArgument, "N", "The USB printer's product id, decimal."},
        {Ordalis::kIPAddressArgument, "ADDRESS", "The network printer's address."},
        {Ordalis::kModelNameArgument, "MODEL", "The model name shown in the title."},
        {kScreenshotArgument, "FILE", "Saves a picture of the window once the printer was read, then quits."},
    };
    for (const Option& option : options)
        commandLine.addOption(
            {option.name, QString::fromLatin1(option.description), QString::fromLatin1(option.value)});
    if (const std::optional<int> exitStatus = commandLine.process(argc, argv))
        return *exitStatus;
    // The launch arguments as the user defaults of the argument domain hold them.
    QStringList words;
    for (const Option& option : options)
        if (commandLine.isSet(option.name))
            words << QLatin1Char('-') + option.name << commandLine.value(option.name);
    const LaunchArguments arguments(words);
    if (const std::optional<int> exitStatus = DisplayCheck::refuseWithoutDisplay(
            argc, argv, QStringLiteral("ordalis"), QLatin1Char('-') + kScreenshotArgument))
        return *exitStatus;

    TerminationSignal::catchSignals();
    QApplication application(argc, argv);
    QApplication::setStyle(new ApplicationStyle);
    ModalFocusReturn::install();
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
