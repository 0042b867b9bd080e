#include "model/TMXUSBStatus.h"

#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXIOManager.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/USBForEachFunctor.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

// Where the picture of a model is kept. The model comes from the device: it names one folder, never a way
// out of the picture folder.
QString imagePathFor(const QString& modelName)
{
    QString folder = modelName;
    for (QChar& c : folder) {
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    if (folder.startsWith(u'.'))
        folder.prepend(u'_');
    return TMXApplicationData::getPrinterImageFilePath() + QStringLiteral("/")
        + QStringLiteral("%1/printerImage.gif").arg(folder);
}

} // namespace

void TMXUSBStatus::updateUSBDeviceInfo(TMXPrinter& printer)
{
    TMXPrinterInfo& info = *printer.printerInfo();
    const QString serial = serialNumberFromDeviceURI(printer.printerDeviceURL());
    const auto printers = USBForEachFunctor::listPrinters(KorvaneFramework::DiscoverySDK::kDiscoverPrinter);
    info.setPID(-1);
    info.setVID(-1);
    for (const USBDeviceItem& item : printers) {
        if (serial.isEmpty() || !item.isSerialNumberEqualTo(serial))
            continue;
        info.setSerialNumber(item.serialNumber);
        info.setModelName(item.modelName);
        info.setPID(item.usbPid);
        info.setVID(item.usbVid);
        info.setLocation(QStringLiteral(""));
        updateDeviceConfiguration(printer, &item);
        const QString path = imagePathFor(item.modelName);
        if (QFileInfo::exists(path))
            info.setPrinterImagePath(path);
        else
            getImageForPrinter(printer, item.usbVid, item.usbPid);
    }
    info.setHostName(QStringLiteral(""));
    info.setHardwareAddress(QStringLiteral(""));
}

void TMXUSBStatus::updateDeviceConfiguration(TMXPrinter& printer, const USBDeviceItem* device)
{
    TMXDeviceConfig& config = *printer.deviceConfig();
    config.setIsTMXSupported(false);
    config.setIsCHXSupported(false);
    if (!device || device->deviceID.isNull() || !device->deviceID.contains(QLatin1String("EXT")))
        return;
    const QString extended = TMXUSBIOManager::getExtCommandForSerialNumber(device->serialNumber);
    if (extended.isNull())
        return;
    config.setIsTMXSupported(TMXPrinter::isTMXSupported(extended));
    config.setIsCHXSupported(TMXPrinter::isCHXSupported(extended, printer.printerKind()));
}

void TMXUSBStatus::getImageForPrinter(TMXPrinter& printer, int VID, int PID)
{
    TMXPrinterInfo& info = *printer.printerInfo();
    const QByteArray picture = TMXUSBIOManager::getPrinterImageFor(VID, PID);
    info.setPrinterImagePath(QString());
    if (picture.isNull())
        return;
    const QString path = imagePathFor(info.modelName());
    TMXApplicationData::createDirectory(QFileInfo(path).path());
    QFile::remove(path);
    // Stored as it came, whatever its format.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(picture);
        file.commit();
    }
    info.setPrinterImagePath(path);
}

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

void TMXUSBStatus::updateDetailedStatus(TMXPrinter&)
{
}

QString TMXUSBStatus::serialNumberFromDeviceURI(const QString& deviceURI)
{
    const QUrl url(deviceURI, QUrl::TolerantMode);
    return QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
}
