/*
 * Builds the demo's three queues and the sample help files from fixed data. The constructor turns
 * two profiles into running simulated devices and leases a third address where it starts none,
 * then writes the PPDs and gives the scheduler queues pointing at those addresses. A profile is
 * filled before the device is made from it; the colour device's address book and PJL memory are
 * filled on the device afterwards. The sample manuals do not depend on the devices and touch just
 * the file system.
 */
#include "tests/support/DemoPrinters.h"
#include "tests/support/KorvaneDeviceDocuments.h"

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
    // A missing or empty file leaves both settings out, so the device does not name a picture that
    // it cannot serve.
    if (bytes.empty())
        return;
    profile.set(oids::kMachineImageName, SnmpValue::text(name));
    profile.setDocument("/images/" + name, bytes, "image/png");
}

// The colour device's settings also hold its address book and the storage page whose buttons open the
// lists of what its memory holds.
std::string colourSettingsDocument(const std::string& model)
{
    std::string document = KorvaneDeviceDocuments::settingsDocument(model);
    const std::string pages = R"(    <Storage STRING="Storage">
      <StorageInformation TYPE="BUTTON" STRING="Storage Information" BUTTONLABEL="Details"/>
      <FontAndMacro TYPE="BUTTON" STRING="PCL Fonts and Macros" BUTTONLABEL="List"/>
      <FontAndForm TYPE="BUTTON" STRING="PostScript Fonts and Forms" BUTTONLABEL="List"/>
    </Storage>
    )" + KorvaneDeviceDocuments::addressBookPage()
        + "\n";
    // The pages go in just before the closing tag, searched for with its two leading spaces.
    // Should the base document lose exactly that text, find gives npos and insert throws
    // std::out_of_range.
    document.insert(document.find("  </TMXInfo>"), pages);
    return document;
}

// Fills the whole book with unnamed records and then overwrites four of them, so its length does
// not depend on the names. Positions 0 to 19 get kind 0, 20 to 25 kind 1 and the rest kind 2; a
// named record repeats the kind of its range, as Suppliers at 20 does with kind 1.
std::string colourAddressBook()
{
    using Documents = KorvaneDeviceDocuments;
    std::string book;
    for (int position = 0; position < Documents::kAddressBookRecords; ++position)
        book += Documents::addressBookRecord(position, position < 20 ? 0 : position < 26 ? 1 : 2, "");
    const auto put = [&book](int position, int kind, const std::string& name, const std::string& phone,
                         const std::string& email) {
        // Records have a fixed size, so position 20 starts after 20 whole records. The replacement
        // has to be exactly as long as what it replaces, or the records behind it would shift.
        book.replace(size_t(position) * Documents::kAddressBookRecordSize, Documents::kAddressBookRecordSize,
            Documents::addressBookRecord(position, kind, name, phone, email));
    };
    put(0, 0, "Accounts", "0201 555 0140", "accounts@office.example");
    put(1, 0, "Front desk", "0201 555 0100", "");
    put(2, 0, "Hanna Berg", "", "hanna.berg@office.example");
    put(20, 1, "Suppliers", "", "");
    return book;
}

KorvaneDeviceProfile colourProfile(const std::string& pictures)
{
    KorvaneDeviceProfile profile = KorvaneDeviceProfile::colour();
    profile.setDocument("/TMX/TMX.xml", colourSettingsDocument(profile.model()));
    // Warning, "Toner is low": black 80 %, cyan 55 %, magenta 30 %, yellow 8 %.
    profile.set(oids::kStatus, SnmpValue::bytes({0x02, 0x00, 0x00, 0x03, 80, 55, 30, 8}));
    profile.set(oids::kSysLocation, SnmpValue::text("Second floor, copy room"));
    profile.set(oids::kJobAccounting, SnmpValue::bytes({2}));
    // The numbers run one ahead of the names because the MP Tray takes 1: Tray 1 is number 2 and
    // Tray 2 is number 3.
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

// Creates missing parent folders and replaces an existing file, so the samples can be written over
// those of an earlier run. The stream is a temporary that closes at the end of its statement,
// before the caller goes on.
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
    // The index names pages by bare file name, so the names have to match the files written to the
    // manual folder above, and the fragment has to match the paragraph's id in status_toner.htm.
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

std::unique_ptr<SimulatedDevice> DemoPrinters::startColourDevice(const std::string& picturesFolder)
{
    auto device = std::make_unique<SimulatedDevice>(colourProfile(picturesFolder));
    device->addressBook().setBook(colourAddressBook());
    // In kilobytes, as the device answers: all the memory its Information page names, 4 MB of it taken by
    // what was downloaded.
    const uint64_t memory = uint64_t(KorvaneDeviceDocuments::kMemoryMegabytes) * 1024;
    // The second figure is 4096 KB below the first, which is 4 MB in kilobytes (4 x 1024).
    device->pjl().setMemory(memory, memory - 4096);
    device->pjl().setPSForms({"Letterhead", "Invoice", "Delivery-Note"});
    device->pjl().setPSFonts({"Garamond-Book", "Optima-Regular"});
    device->pjl().setPclFonts(
        {{1, 10, "Univers", "8U"}, {2, 11, "Univers Bold", "10U"}, {3, 12, "Dutch", "8U"}});
    device->pjl().setMacros(3, {3, 5});
    // Colour copy, mono copy, colour print, mono print, scan, fax: mono printing is unlimited, faxing is
    // not permitted.
    device->pjl().addJobAccount(kJobAccountID, kJobAccountPassword,
        {{{500, 120}, {2000, 845}, {1000, 310}, {0, 0, true, false}, {300, 12}, {0, 0, false}}});
    return device;
}

// The devices have to exist before the queues, since the queue URIs carry their addresses. The PPD
// folder is declared first in the class, so it is made before the devices and destroyed after
// them.
DemoPrinters::DemoPrinters(CupsScheduler& scheduler, const std::string& picturesFolder)
    : m_colour(startColourDevice(picturesFolder)),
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
