/*
 * Turns a printer's status number into picture names, a status word and a loaded picture. Both
 * functions that take a printer get the number through one helper, so a printer without status
 * information counts as inactive in each. The details take their picture name from
 * statusImageName, which keeps the name and the shown picture in step.
 */
#include "app/shell/TMXPrinterExtension.h"

#include "model/TMXPrinterInfo.h"
#include "platform/gui/NamedImage.h"

namespace TMXPrinterExtension {

namespace {

int statusOf(const TMXPrinter& printer)
{
    return printer.printerInfo() ? printer.printerInfo()->printerStatus() : TMXPrinterInfo::kInactive;
}

} // namespace

QString getImageForPrinterState(const TMXPrinter& printer)
{
    switch (statusOf(printer)) {
    case TMXPrinterInfo::kInactive:
        return QStringLiteral("icon54_device_single-printer_off_D.png");
    case TMXPrinterInfo::kWarning:
        return QStringLiteral("icon54_device_single-printer_warning.png");
    case TMXPrinterInfo::kError:
        return QStringLiteral("icon54_device_single-printer_error.png");
    case TMXPrinterInfo::kReady:
        return QStringLiteral("icon54_device_single-printer.png");
    }
    return QStringLiteral("");
}

QString statusImageName(int printerStatus)
{
    switch (printerStatus) {
    case TMXPrinterInfo::kWarning:
        return QStringLiteral("contents_icon_warning.png");
    case TMXPrinterInfo::kError:
        return QStringLiteral("contents_icon_error.png");
    }
    return QStringLiteral("");
}

QVariantMap getPrinterStatusDetails(const TMXPrinter& printer)
{
    const int status = statusOf(printer);
    QString text;
    switch (status) {
    case TMXPrinterInfo::kInactive:
        text = QStringLiteral("Inactive");
        break;
    case TMXPrinterInfo::kWarning:
        text = QStringLiteral("Warning");
        break;
    case TMXPrinterInfo::kError:
        text = QStringLiteral("Error");
        break;
    case TMXPrinterInfo::kReady:
        // A ready printer is labelled "Information" but has no status picture.
        text = QStringLiteral("Information");
        break;
    default:
        text = QStringLiteral("");
    }
    QVariantMap details{{QStringLiteral("Status"), text}};
    // kWarning gives both "Status" and "StatusImage", while kInactive gives "Status" alone, so a
    // reader of the map must be ready for the picture's key to be absent.
    const QString image = statusImageName(status);
    if (!image.isEmpty())
        details.insert(QStringLiteral("StatusImage"), NamedImage::imageNamed(image));
    return details;
}

} // namespace TMXPrinterExtension
