#include "tests/support/KorvaneDeviceDocuments.h"

namespace nexolt::testsupport {
namespace {

// Mask and expected bytes of a status entry.
std::string entry(const std::string& name, const std::string& text, const std::string& help,
    const std::string& mask, const std::string& status)
{
    return "    <" + name + " STRING=\"" + text + "\" GeneralMSG=\"" + help + "\">\n      <Mask>" + mask
        + "</Mask>\n      <Status>" + status + "</Status>\n    </" + name + ">\n";
}

} // namespace

std::string KorvaneDeviceDocuments::family(const std::string& model)
{
    return model.substr(0, model.find(' '));
}

std::string KorvaneDeviceDocuments::statusDocument(const std::string& model, const std::string& toners)
{
    std::string order;
    for (const char toner : toners)
        order += std::string(" Toner") + toner + "=\"TK-" + family(model).substr(3) + toner + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<StatusMonitorInfo Version=\"2.10\" Model=\""
        + model
        + "\">\n"
          "  <Capabilities MultiTonerID=\"FALSE\" TrayPaperSensor=\"TRUE\" PSU=\"TRUE\"/>\n"
          "  <URL>\n"
          "    <TonerOrder"
        + order + " OEM=\"FALSE\">http://supplies.korvane.example/order?model=" + family(model)
        + "&amp;lang=en</TonerOrder>\n"
          "  </URL>\n"
          "  <Status>\n"
        + entry("Sleeping", "Sleeping", "sleep", "[00][FF][FF][FF][00][00][00][00]",
            "[00][AA][AA][AA][00][00][00][00]")
        + entry("PaperJam", "Paper jam in the printer", "paperjam", "[04][FF][FF][FF][00][00][00][00]",
            "[04][00][00][01][00][00][00][00]")
        + entry("CoverOpen", "Front cover is open", "coveropen", "[04][FF][FF][FF][00][00][00][00]",
            "[04][00][00][02][00][00][00][00]")
        + entry("TonerLow", "Toner is low", "tonerlow", "[02][FF][FF][FF][00][00][00][00]",
            "[02][00][00][03][00][00][00][00]")
        + entry("Ready", "Ready", "ready", "[06][FF][FF][FF][00][00][00][00]",
            "[00][00][00][00][00][00][00][00]")
        + "  </Status>\n"
          "  <PaperSizeTable>\n"
          "    <PaperSize name=\"Letter\" usbcode=\"2\" snmpcode=\"na_letter\"/>\n"
          "    <PaperSize name=\"A4\" usbcode=\"5\" snmpcode=\"iso_a4\"/>\n"
          "    <PaperSize name=\"A5\" usbcode=\"6\" snmpcode=\"iso_a5\"/>\n"
          "    <PaperSize name=\"Envelope DL\" usbcode=\"N/A\" snmpcode=\"dl\"/>\n"
          "  </PaperSizeTable>\n"
          "  <HTML>\n"
          "    <ready><help>status_ready.html</help></ready>\n"
          "  </HTML>\n"
          "</StatusMonitorInfo>\n";
}

std::string KorvaneDeviceDocuments::capabilityDocument(const std::string& model, bool scanAndFax)
{
    std::string interfaces = "      <DeviceSetting InterfaceVersion=\"1.2\"/>\n";
    if (scanAndFax) {
        interfaces += "      <Scan2PC InterfaceVersion=\"2.0\">\n"
                      "        <Scan2PCInfo>\n"
                      "          <SupportedPort><Network/><USB/></SupportedPort>\n"
                      "          <ScanSize><Size ID=\"SIZE_A4\" STRING=\"A4\"/>"
                      "<Size ID=\"SIZE_LETTER\" STRING=\"Letter\"/></ScanSize>\n"
                      "          <ScannerType Value=\"DADF\"/>\n"
                      "        </Scan2PCInfo>\n"
                      "      </Scan2PC>\n"
                      "      <Fax2PC InterfaceVersion=\"1.0\">\n"
                      "        <Fax2PCInfo><SupportedPort><Network/></SupportedPort></Fax2PCInfo>\n"
                      "      </Fax2PC>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<root>\n"
           "  <DeviceCapability Model=\""
        + model
        + "\">\n"
          "    <SoftwareInterfaceInfo>\n"
        + interfaces
        + "    </SoftwareInterfaceInfo>\n"
          "  </DeviceCapability>\n"
          "</root>\n";
}

std::string KorvaneDeviceDocuments::scanDocument()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<StatusMonitorInfo>\n"
           "  <Status>\n"
        + entry("ScanReady", "Scanner ready", "scanready", "[FF][FF][FF][FF][00][00][00][00]",
            "[00][00][00][01][00][00][00][00]")
        + entry("ScanBusy", "Scanning", "scanbusy", "[FF][FF][FF][FF][00][00][00][00]",
            "[00][00][00][02][00][00][00][00]")
        + entry("FaxReady", "Fax ready", "faxready", "[00][00][00][00][FF][FF][FF][FF]",
            "[00][00][00][00][00][00][00][01]")
        + "  </Status>\n"
          "</StatusMonitorInfo>\n";
}

std::string KorvaneDeviceDocuments::printerImage()
{
    static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

} // namespace nexolt::testsupport
