#include "tests/support/DemoPrinters.h"

#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/PpdWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace nexolt::testsupport {
namespace {

// The device's picture, served under /images/ and named by the device over SNMP; empty when missing.
void servePicture(KorvaneDeviceProfile& profile, const std::string& folder, const std::string& name)
{
    std::ifstream file(folder + "/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return;
    profile.set(oids::kMachineImageName, SnmpValue::text(name));
    profile.setDocument("/images/" + name, bytes, "image/png");
}

KorvaneDeviceProfile colourProfile(const std::string& pictures)
{
    KorvaneDeviceProfile profile = KorvaneDeviceProfile::colour();
    // Warning, "Toner is low": black 80 %, cyan 55 %, magenta 30 %, yellow 8 %.
    profile.set(oids::kStatus, SnmpValue::bytes({0x02, 0x00, 0x00, 0x03, 80, 55, 30, 8}));
    profile.set(oids::kSysLocation, SnmpValue::text("Second floor, copy room"));
    profile.addTray(1, {"MP Tray", 100, "na_letter", 40, "stationery"});
    profile.addTray(2, {"Tray 1", 250, "iso_a4", 180, "stationery"});
    profile.addTray(3, {"Tray 2", 500, "iso_a4", 500, "stationery"});
    servePicture(profile, pictures, "KC-2860.png");
    return profile;
}

KorvaneDeviceProfile monoProfile(const std::string& pictures)
{
    KorvaneDeviceProfile profile = KorvaneDeviceProfile::mono();
    profile.set(oids::kSysLocation, SnmpValue::text("Ground floor, reception"));
    servePicture(profile, pictures, "KM-1710.png");
    return profile;
}

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title
        + "</title></head>\n<body><h1>" + title + "</h1>\n" + body + "\n</body></html>\n";
}

} // namespace

void DemoPrinters::writeSampleManuals(const std::filesystem::path& systemRoot, const std::string& edition)
{
    const std::filesystem::path manual
        = systemRoot / "Library/Printers" / edition / "Manual/Korvane KC-2860 MFP/EN";
    writeText(manual / "status_toner.htm",
        page("Replacing a toner container",
            "<p id=\"toner\">When a toner runs low, have a new container ready and replace it when the "
            "printer asks.</p>"));
    writeText(manual / "status_error.htm",
        page("Clearing an error", "<p>Open the front cover and follow the steps on the control panel.</p>"));
    writeText(manual / "status_info.htm", page("The printer is ready", "<p>Nothing needs to be done.</p>"));
    const std::filesystem::path applications = systemRoot / "Applications" / edition;
    writeText(applications / "HELP.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Help>\n  <HTML>\n"
        "    <tonerlow><page>status_toner.htm#toner</page></tonerlow>\n"
        "    <Default>\n      <Error><page>status_error.htm</page></Error>\n"
        "      <Warning><page>status_toner.htm</page></Warning>\n"
        "      <Info><page>status_info.htm</page></Info>\n    </Default>\n  </HTML>\n</Help>\n");
    writeText(applications / "HELP/EN/start_here.htm",
        page("Printer utility help",
            "<p>Choose a printer on the left to see its state, toner and paper.</p>"));
}

DemoPrinters::DemoPrinters(CupsScheduler& scheduler, const std::string& picturesFolder)
    : m_colour(std::make_unique<SimulatedDevice>(colourProfile(picturesFolder))),
      m_mono(std::make_unique<SimulatedDevice>(monoProfile(picturesFolder))),
      m_off(LoopbackAddress::leaseIPv4())
{
    const auto colourPpd = m_ppds.path() / "colour.ppd";
    const auto monoPpd = m_ppds.path() / "mono.ppd";
    PpdDescription description;
    description.model = "KC-2860 MFP";
    writePpd(colourPpd, description);
    description.model = "KM-1710";
    writePpd(monoPpd, description);
    scheduler.addQueue({kColourQueue, "socket://" + m_colour->address(), colourPpd, kColourName});
    scheduler.addQueue({kMonoQueue, "socket://" + m_mono->address(), monoPpd, kMonoName});
    // A print server's queue named after the printer: the URI names the maker, so the queue is kept while
    // nothing answers.
    scheduler.addQueue({kOffQueue, "lpd://" + m_off.text() + "/korvane-km1710-annex", monoPpd, kOffName});
}

} // namespace nexolt::testsupport
