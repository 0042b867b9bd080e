#include "model/TMXUSBStatus.h"

#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "model/TMXIOManager.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/USBForEachFunctor.h"

#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

// The last listed printer whose serial number is the one the URI names; several with one serial: the last.
std::optional<USBDeviceItem> matchingPrinter(const QString& deviceURI)
{
    const QString serial = TMXUSBStatus::serialNumberFromDeviceURI(deviceURI);
    if (serial.isEmpty())
        return std::nullopt;
    std::optional<USBDeviceItem> match;
    for (const USBDeviceItem& item :
        USBForEachFunctor::listPrinters(KorvaneFramework::DiscoverySDK::kDiscoverPrinter)) {
        if (item.isSerialNumberEqualTo(serial))
            match = item;
    }
    return match;
}

// The state of status bytes that arrived: error wins over warning.
int stateOf(const TMXPrinter::StatusBytes& status)
{
    if (status[0] & 0x04)
        return TMXPrinterInfo::kError;
    if (status[0] & 0x02)
        return TMXPrinterInfo::kWarning;
    return TMXPrinterInfo::kReady;
}

} // namespace

QString TMXUSBStatus::getUSBPrinterNameForDeviceURI(const QString& deviceURI)
{
    const auto match = matchingPrinter(deviceURI);
    return match ? match->modelName : QString();
}

int TMXUSBStatus::getUSBPrinterStatus(TMXPrinter& printer)
{
    const auto match = matchingPrinter(printer.printerDeviceURL());
    if (!match)
        return TMXPrinterInfo::kInactive;
    TMXPrinter::StatusBytes status {};
    const int result = TMXIOManager::getStatusForPID(match->usbPid, match->usbVid, status.data());
    printer.setStatusByte(status);
    return result == -1 ? TMXPrinterInfo::kInactive : stateOf(status);
}

QString TMXUSBStatus::serialNumberFromDeviceURI(const QString& deviceURI)
{
    const QUrl url(deviceURI, QUrl::TolerantMode);
    return QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
}
