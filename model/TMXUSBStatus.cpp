/*
 * Links a print queue to an attached USB printer through the serial number in the queue's device
 * URI, then copies what that device reports into a TMXPrinter. A refresh with updateUSBDeviceInfo
 * stores ids, serial number and model first, then uses them to fetch support flags and picture.
 * getUSBPrinterStatus searches the attached printers again on each call, while
 * updateDetailedStatus relies on the ids and serial number already stored, so it needs an earlier
 * refresh that found the printer.
 */
#include "model/TMXUSBStatus.h"

#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDebugLog.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXDeviceStatus.h"
#include "model/TMXGxXMLParser.h"
#include "model/TMXIOManager.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/USBForEachFunctor.h"
#include "platform/core/AtomicFile.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

// The last listed printer whose serial number is the one the URI names; several with one serial: the last.
std::optional<USBDeviceItem> matchingPrinter(const QString& deviceURI)
{
    const QString serial = TMXUSBStatus::serialNumberFromDeviceURI(deviceURI);
    // A queue without a serial number matches nothing, so it is never tied to an arbitrary device.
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

// Where the picture of a model is kept. The model comes from the device: it names one folder, never a way
// out of the picture folder.
QString imagePathFor(const QString& modelName)
{
    QString folder = modelName;
    // Separators and control characters become underscores: "AB/12" is kept in the folder "AB_12".
    for (QChar& c : folder) {
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    // Catches names such as "..", which has no slash to replace and would otherwise climb a level;
    // it becomes "_..".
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
    // Reset before the search, so that -1 remains when nothing matches. Serial number and model
    // name keep their earlier values in that case.
    info.setPID(-1);
    info.setVID(-1);
    for (const USBDeviceItem& item : printers) {
        if (serial.isEmpty() || !item.isSerialNumberEqualTo(serial))
            continue;
        // Serial number and model must be stored before the picture step: getImageForPrinter reads
        // both back, one to address the device and the other to build the path.
        info.setSerialNumber(item.serialNumber);
        info.setModelName(item.modelName);
        info.setPID(item.usbPid);
        info.setVID(item.usbVid);
        info.setLocation(QStringLiteral(""));
        updateDeviceConfiguration(printer, &item);
        const QString path = imagePathFor(item.modelName);
        // A picture already on disk is reused, which saves the USB transfer; printers of one model
        // share the file.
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
    // Cleared first, so that each early return below leaves both flags false.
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
    const QByteArray picture = TMXUSBIOManager::getPrinterImageFor(VID, PID, info.serialNumber());
    // Dropped before the outcome is known, so a failed fetch or write leaves no path to an older
    // picture.
    info.setPrinterImagePath(QString());
    if (picture.isNull())
        return;
    const QString path = imagePathFor(info.modelName());
    TMXApplicationData::createDirectory(QFileInfo(path).path());
    // Stored as it came, whatever its format; a picture that could not be written is not pointed at.
    if (AtomicFile::write(path, picture))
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
    // The product id comes before the vendor id here, the reverse of the TMXUSBIOManager calls.
    const int read
        = TMXIOManager::getStatusForPID(match->usbPid, match->usbVid, status.data(), match->serialNumber);
    const bool answered = read != -1;
    // Stored even after a failed read. The state below is then derived from nullopt, so that these
    // bytes are not taken for a real answer.
    printer.setStatusByte(status);
    return TMXDeviceStatus::printerState(answered ? std::optional(status) : std::nullopt);
}

void TMXUSBStatus::updateDetailedStatus(TMXPrinter& printer)
{
    if (!printer.printerInfo())
        return;
    TMXPrinterInfo& info = *printer.printerInfo();
    if (info.gxXMLData().isNull())
        return;
    saveGXXML(info.gxXMLData());
    if (info.VID() == -1 || info.PID() == -1)
        return;
    // Read for the match only: the bytes the printer holds stay those of its last state read.
    TMXPrinter::StatusBytes status {};
    if (TMXIOManager::getStatusForPID(info.PID(), info.VID(), status.data(), info.serialNumber()) == -1)
        return;
    // A null text means no wording was found for these bytes, and the previous detail text stays.
    const QString text = TMXGxXMLParser::getStatusForStatusCode(status, info.gxXMLData());
    if (!text.isNull())
        info.setDetailStatus(text);
}

QString TMXUSBStatus::serialNumberFromDeviceURI(const QString& deviceURI)
{
    const QUrl url(deviceURI, QUrl::TolerantMode);
    // A query of "serial=AB%2F12" gives "AB/12". Without the key the result is empty, which
    // callers treat as no match.
    return QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
}
