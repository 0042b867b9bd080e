// A USB printer whose every answer is the fuzzer's (see fuzz/support/FuzzInput.h): its names and serial
// number, the device ID its printer interface gives, the 8-byte status, the status, settings, capability
// and scan documents in blocks and escape frames, the paper-tray answers, the extended command and the
// picture, as the framework's discovery and the printer model read them.
//
// The seeds are recorded from the tests' fake USB printer:
//   NEXOLT_FUZZ_RECORD=fuzz/corpus/fuzz_usb_device build/test/fuzz/fuzz_usb_device
//   fuzz/corpus/fuzz_usb_device
#include "fuzz/support/FuzzUSBDevice.h"
#include "KorvaneFramework/Cmn/SDeviceIdParser.h"
#include "KorvaneFramework/Cmn/SUSBDiscovery.h"
#include "fuzz/support/FuzzFiles.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/TMXUSBStatus.h"
#include "model/USBForEachFunctor.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceDocuments.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <functional>
#include <list>

using namespace KorvaneFramework;
using namespace KorvaneFramework::DiscoverySDK;
using nexolt::fuzz::FuzzClock;
using nexolt::fuzz::FuzzInput;
using nexolt::fuzz::FuzzRecording;
using nexolt::fuzz::FuzzUSBBackend;

namespace {

std::shared_ptr<TMXPrinter> usbPrinter(const QString& serialNumber)
{
    auto printer = std::make_shared<TMXPrinter>();
    printer->setPrinterDeviceURL(QStringLiteral("usb://Korvane/Printer?serial=")
        + QString::fromLatin1(QUrl::toPercentEncoding(serialNumber)));
    printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    auto config = std::make_shared<TMXDeviceConfig>();
    config->setIsUSB(true);
    printer->setDeviceConfig(config);
    return printer;
}

// Everything the code reads from a USB printer, in one fixed order. The picture cache starts empty, so the
// picture is always asked for.
void readEverything(const QString& serialNumber)
{
    QDir(TMXApplicationData::getPrinterImageFilePath()).removeRecursively();
    SUSBDiscovery discovery;
    discovery.m_what_discover = kDiscoverAll;
    std::list<Common::USB::SUSBDeviceInfo> devices;
    discovery.getDevices(devices);
    for (const Common::USB::SUSBDeviceInfo& device : devices) {
        SDeviceIdParser::GetVendorName(device.m_ieee1284_id);
        SDeviceIdParser::GetModelName(device.m_ieee1284_id);
        SDeviceIdParser::IsFax2(device.m_ieee1284_id);
    }

    const std::shared_ptr<TMXPrinter> printer = usbPrinter(serialNumber);
    TMXUSBStatus::getUSBPrinterNameForDeviceURI(printer->printerDeviceURL());
    TMXUSBStatus::getUSBPrinterStatus(*printer);
    TMXUSBStatus::updateUSBDeviceInfo(*printer);
    const int vid = printer->printerInfo()->VID();
    const int pid = printer->printerInfo()->PID();
    if (vid == -1 || pid == -1)
        return;
    printer->printerInfo()->setGxXMLData(TMXUSBIOManager::getGXXml(vid, pid));
    TMXUSBStatus::updateDetailedStatus(*printer);
    TMXUSBIOManager::getTMXXml(vid, pid);
    TMXUSBIOManager::getCapXml(vid, pid);
    TMXUSBIOManager::updatePaperInfo(vid, pid, *printer);
    TMXUSBIOManager::getScanAndFaxStatus(vid, pid, QString(), true);
}

// Seeds from the tests' fake printer, one per kind of device: a colour printer with every document, a
// sleeping one, one that refuses its status document and one whose device ID and trays are odd.
void recordSeeds(const std::string& folder)
{
    using nexolt::testsupport::FakeUSBBackend;
    using nexolt::testsupport::FakeUSBPrinter;
    using nexolt::testsupport::KorvaneDeviceDocuments;
    const auto bytes
        = [](const std::string& text) { return FakeUSBPrinter::Bytes(text.begin(), text.end()); };
    QFile settings(QStringLiteral(NEXOLT_SOURCE_DIR "/tests/settings/data/TMX.xml"));
    settings.open(QIODevice::ReadOnly);
    const QByteArray settingsDocument = settings.readAll();

    const auto record = [&](const std::string& name, const std::function<void(FakeUSBPrinter&)>& setUp) {
        FakeUSBBackend fake;
        const auto device = fake.attach(FuzzUSBBackend::kVendorId, FuzzUSBBackend::kProductId, "KV4711");
        device->setNames("Korvane", "KC-2860 MFP");
        device->setDeviceId("MFG:Korvane;MDL:KC-2860 MFP;CMD:PJL,PCL,EXT;MODE:SCN,FAX2;");
        device->setStatus({0x00, 0x00, 0x00, 0x00, 80, 60, 40, 20});
        device->setStatusDocument(bytes(KorvaneDeviceDocuments::statusDocument("KC-2860 MFP", "KCMY")));
        device->setCapabilityDocument(
            bytes(KorvaneDeviceDocuments::capabilityDocument("KC-2860 MFP", true)));
        device->setSettingsDocument(FakeUSBPrinter::Bytes(settingsDocument.begin(), settingsDocument.end()));
        device->setScanDocument(bytes(KorvaneDeviceDocuments::scanDocument()));
        device->setScanAndFaxCode({0x01, 0x02, 0, 0, 0, 0, 0, 0});
        device->setPicture(bytes(KorvaneDeviceDocuments::printerImage()));
        device->answerControl(
            TMX::kUSBExtendedCommandRequest, TMX::kUSBExtendedCommandValue, bytes("TMX:1.2;CHX:1.0;"));
        setUp(*device);
        FuzzRecording recording;
        {
            nexolt::fuzz::RecordingUSBBackend recorder(fake, recording);
            readEverything(QStringLiteral("KV4711"));
        }
        recording.save(folder + "/" + name);
    };
    record("colour.bin", [](FakeUSBPrinter&) {});
    record("sleeping.bin", [](FakeUSBPrinter& device) { device.setSleeping(true); });
    record("refused.bin", [](FakeUSBPrinter& device) { device.refuseStatusDocument(); });
    record("odd.bin", [](FakeUSBPrinter& device) {
        device.setDeviceId("MFG:;MDL:;MODE:");
        FakeUSBPrinter::Trays trays;
        trays.tray1 = FakeUSBPrinter::Tray {0x80, 0xFF, 0, 0};
        trays.mpTray = FakeUSBPrinter::Tray {200, 200, 0xFFFF, 0xFFFF};
        trays.tray2 = FakeUSBPrinter::Tray {3, 4, 500, 10};
        trays.tray3 = FakeUSBPrinter::Tray {1, 1, 500, 500};
        trays.manualFeeder = FakeUSBPrinter::Tray {2, 2, 1, 1};
        device.setTrays(trays);
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    static FuzzClock clock;
    nexolt::fuzz::recordSeedsIfAsked(recordSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    FuzzUSBBackend usb(input);
    readEverything(QString::fromStdString(usb.serialNumber().value_or(std::string())));
    return 0;
}
