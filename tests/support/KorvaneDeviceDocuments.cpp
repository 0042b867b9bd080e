/*
 * Builds the XML documents, address book records and picture in the form a printer answers with,
 * and merges saved values into a settings document. The documents are joined from string pieces,
 * and arguments such as the model go in unescaped, so they must already be valid inside an XML
 * attribute. Status and scan documents share one kind of entry, a mask with the bytes expected
 * under it. The address book page describes the fields that the address book record fills, so the
 * two have to change together. Merging is the one path that parses XML: it collects names and
 * values from the upload, then looks for the same names in the settings.
 */
#include "tests/support/KorvaneDeviceDocuments.h"

#include "tests/support/AddressBookStore.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <sstream>

namespace nexolt::testsupport {
namespace {

// Mask and expected bytes of a status entry.
std::string entry(const std::string& name, const std::string& text, const std::string& help,
    const std::string& mask, const std::string& status)
{
    // The name becomes the element's own tag, so it must be a valid XML name. Callers pass eight
    // bracketed bytes for both the mask and the status, so that each mask byte lines up with the
    // status byte it applies to.
    return "    <" + name + " STRING=\"" + text + "\" GeneralMSG=\"" + help + "\">\n      <Mask>" + mask
        + "</Mask>\n      <Status>" + status + "</Status>\n    </" + name + ">\n";
}

// Bytes in the documents' notation: "[41][42]".
std::string hexBytes(const std::string& bytes)
{
    std::string text;
    // The bytes are taken as unsigned because a negative char would be widened with its sign: E9
    // would then print as FFFFFFE9 and be cut off in the buffer.
    for (const unsigned char c : bytes) {
        // Four characters such as "[0A]" and the terminating zero.
        char byte[5];
        std::snprintf(byte, sizeof byte, "[%02X]", c);
        text += byte;
    }
    return text;
}

// Sets "CURRENT" on every element below `node` that names a saved value and carries the attribute; the
// number of values set.
int applyValues(pugi::xml_node node, const std::map<std::string, std::string>& values)
{
    // Counts the elements written, not the names: a name that occurs twice with the attribute is
    // set twice and adds 2. A value equal to the old one counts as well.
    int applied = 0;
    for (pugi::xml_node child : node.children()) {
        // The settings are parsed with whitespace and comments kept, so such nodes lie between the
        // elements and are passed over here.
        if (child.type() != pugi::node_element)
            continue;
        pugi::xml_attribute current = child.attribute("CURRENT");
        // The attribute is tested for being there, not for having text, so an element with
        // CURRENT="" can still be given a value. One without the attribute, such as a group or a
        // button, stays as it is even if its name was saved.
        if (const auto value = values.find(child.name()); current && value != values.end()) {
            current.set_value(value->second.c_str());
            ++applied;
        }
        // Settings lie at different depths, in groups, subgroups and tables, so the walk goes on
        // below an element whether or not it was set itself.
        applied += applyValues(child, values);
    }
    return applied;
}

} // namespace

// The model name up to its first space, which the supply names and the order address are built
// from.
std::string KorvaneDeviceDocuments::family(const std::string& model)
{
    // "ZB-100 X" gives "ZB-100". Without a space find returns npos, and substr then takes the
    // whole name.
    return model.substr(0, model.find(' '));
}

// Builds the document that explains status bytes, lists paper sizes and names the supplies. Each
// character of `toners` stands for one toner; an empty string leaves the order element with no
// toner attributes. One paper size has "N/A" as its USB code, so a reader has to cope with a code
// that is no number.
std::string KorvaneDeviceDocuments::statusDocument(const std::string& model, const std::string& toners)
{
    std::string order;
    // For family "ZB-100" and toner 'K' this adds TonerK="TK-100K": the first three characters of
    // the family are dropped. The family needs at least three characters, or substr throws. A
    // toner must not be given twice, since XML forbids two attributes of the same name on one
    // element.
    for (const char toner : toners)
        order += std::string(" Toner") + toner + "=\"TK-" + family(model).substr(3) + toner + "\"";
    // The masks keep the entries apart. Sleeping ignores the first byte and wants AA in the next
    // three. PaperJam and CoverOpen want bit 04 in the first byte, TonerLow wants bit 02, and
    // Ready masks with 06 and so wants neither. Status 04 00 00 01 under PaperJam's mask gives
    // just its expected bytes, while under Ready's mask it is not zero. Likewise 02 00 00 03 fits
    // TonerLow and not Ready.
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

// Builds the document that lists the software interfaces a device offers. Device settings are
// there in both forms; `scanAndFax` adds the scan and fax sections, so a test can have a plain
// printer or a multifunction device under the same model name.
std::string KorvaneDeviceDocuments::capabilityDocument(const std::string& model, bool scanAndFax)
{
    std::string interfaces = "      <DeviceSetting InterfaceVersion=\"1.2\"/>\n";
    if (scanAndFax) {
        // The two sections differ in their ports: scanning is offered over network and USB, fax
        // over the network alone. Color and file format name a default by the ID of one of their
        // choices, whereas size and resolution name none, so a reader needs its own choice there.
        interfaces += "      <Scan2PC InterfaceVersion=\"2.0\">\n"
                      "        <Scan2PCInfo>\n"
                      "          <SupportedPort><Network/><USB/></SupportedPort>\n"
                      "          <ScanSize><Size ID=\"SIZE_A4\" STRING=\"A4\"/>"
                      "<Size ID=\"SIZE_LETTER\" STRING=\"Letter\"/></ScanSize>\n"
                      "          <ScanColor DefaultValue=\"COLOR_FULLCOLOR\">"
                      "<Color ID=\"COLOR_FULLCOLOR\" STRING=\"Color\"/>"
                      "<Color ID=\"COLOR_GRAY\" STRING=\"Gray\"/>"
                      "<Color ID=\"COLOR_MONO\" STRING=\"Mono\"/></ScanColor>\n"
                      "          <ScanResolution><Resolution ID=\"RESOLUTION_300\" STRING=\"300 dpi\"/>"
                      "<Resolution ID=\"RESOLUTION_600\" STRING=\"600 dpi\"/></ScanResolution>\n"
                      "          <FileFormat DefaultValue=\"FORMAT_PDF\">"
                      "<Format ID=\"FORMAT_PDF\" STRING=\"PDF\"/>"
                      "<Format ID=\"FORMAT_JPEG\" STRING=\"JPEG\"/></FileFormat>\n"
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

// Builds a complete settings document with one or more samples of each kind of control, and the
// conditions between them. In lists and check boxes CURRENT holds the tag name of a child, not its
// label: PowerSaveTime has "Min15", whose label is "15 Minutes". The conditions at the end refer
// to settings by tag name too, so renaming a setting means renaming it there. As built, the DHCP
// condition on the address fields holds, while the one that disables PowerSaveTime does not, since
// PowerSave is "On".
std::string KorvaneDeviceDocuments::settingsDocument(const std::string& model)
{
    // The raw string is closed and reopened around the model and the memory size. A closing
    // parenthesis followed by a double quote ends it, so that pair must not occur in the XML text
    // itself.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <XMLVersion>1.0</XMLVersion>
  <TMXInfo>
    <About STRING="About"><Model TYPE="STATICTEXT" STRING="Model" CURRENT=")" + model + R"("/></About>
    <Information STRING="Information">
      <Device TYPE="GROUP" STRING="Device">
        <ModelName TYPE="STATICTEXT" STRING="Model Name" CURRENT="Korvane )" + model + R"("/>
        <Firmware TYPE="STATICTEXT" STRING="Firmware Version" CURRENT="2.14.0"/>
        <Engine TYPE="STATICTEXT" STRING="Engine Version" CURRENT="1.30.08"/>
        <Memory TYPE="STATICTEXT" STRING="Memory" CURRENT=")" + std::to_string(kMemoryMegabytes) + R"( MB"/>
      </Device>
      <Counters TYPE="GROUP" STRING="Counters">
        <TotalPages TYPE="STATICTEXT" STRING="Total Pages" CURRENT="18342"/>
        <ColourPages TYPE="STATICTEXT" STRING="Colour Pages" CURRENT="6120"/>
      </Counters>
    </Information>
    <General STRING="General">
      <PowerSave TYPE="COMBOBOX" STRING="Power Save" CURRENT="On" FACTORY="On">
        <On STRING="On"/><Off STRING="Off"/>
      </PowerSave>
      <PowerSaveTime TYPE="COMBOBOX" STRING="Power Save Time" CURRENT="Min15" FACTORY="Min15">
        <Min1 STRING="1 Minute"/><Min5 STRING="5 Minutes"/><Min15 STRING="15 Minutes"/>
        <Min60 STRING="60 Minutes"/>
      </PowerSaveTime>
      <Density TYPE="INTEGER" STRING="Print Density" CURRENT="3" FACTORY="3" MIN="1" MAX="5" STEP="1"/>
      <Quiet TYPE="CHECKBOX" STRING="Quiet Mode" CURRENT="Quiet_Off" FACTORY="Quiet_Off">
        <Quiet_On STRING="On"/><Quiet_Off STRING="Off"/>
      </Quiet>
      <Clock TYPE="GROUP" STRING="Date and Time">
        <TimeFormat TYPE="COMBOBOX" STRING="Time Format" CURRENT="TimeFormat_24Hour"
          FACTORY="TimeFormat_24Hour">
          <TimeFormat_24Hour STRING="24 Hours"/><TimeFormat_12Hour STRING="12 Hours"/>
        </TimeFormat>
        <DateTime TYPE="DATETIME" STRING="Date and Time" CURRENT="2024-03-18 09:30"/>
      </Clock>
      <TestPage TYPE="BUTTON" STRING="Status Page" BUTTONLABEL="Print">
        <HELPTEXT STRING="Prints the device's settings and counters."/>
      </TestPage>
    </General>
    <Network STRING="Network">
      <ConfigurationNetwork TYPE="GROUP" STRING="TCP/IP">
        <AssignmentMethod TYPE="COMBOBOX" STRING="Assignment Method" CURRENT="AssignmentMethod_DHCP">
          <AssignmentMethod_Static STRING="Static"/><AssignmentMethod_DHCP STRING="DHCP"/>
        </AssignmentMethod>
        <IPAddress TYPE="IPADDRESS" STRING="IP Address" CURRENT="192.168.10.24"/>
        <SubnetMask TYPE="IPADDRESS" STRING="Subnet Mask" CURRENT="255.255.255.0"/>
        <Gateway TYPE="IPADDRESS" STRING="Gateway" CURRENT="192.168.10.1"/>
        <PrimaryDNSServer TYPE="IPADDRESS" STRING="Primary DNS Server" CURRENT="192.168.10.2"/>
        <SecondaryDNSServer TYPE="IPADDRESS" STRING="Secondary DNS Server" CURRENT=""/>
        <General TYPE="SUBGROUP" STRING="General">
          <HostName TYPE="EDITBOX" STRING="Host Name" CURRENT="KC2860-OFFICE" MAX="15"/>
          <Location TYPE="EDITBOX" STRING="Location" CURRENT="Second floor, copy room" MAX="64"/>
          <Domain TYPE="EDITBOX" STRING="Domain" CURRENT="office.example" MAX="32"/>
        </General>
      </ConfigurationNetwork>
      <AdminPassword TYPE="PWEDITBOX" STRING="Admin Password" CURRENT="admin00" MIN="4" MAX="16"/>
      <NetworkSettingClear TYPE="BUTTON" STRING="Network Settings" BUTTONLABEL="Reset to Defaults"/>
    </Network>
    <PaperSetup STRING="Paper Option">
      <PaperInfo>
        <TableHeader>
          <PaperTray STRING="Tray"/><PaperSize STRING="Paper Size"/><PaperType STRING="Paper Type"/>
          <CustomSize STRING="Custom Size"/>
        </TableHeader>
        <MPTrayPaperInfo STRING="MP Tray">
          <MPTrayPaperSize TYPE="PAPERSIZE" STRING="Size" CURRENT="Letter" FACTORY="Letter">
            <Letter STRING="Letter"/><A4 STRING="A4"/><MPTray_CustomPaper STRING="Custom"/>
          </MPTrayPaperSize>
          <MPTrayPaperType TYPE="COMBOBOX" STRING="Type" CURRENT="Plain" FACTORY="Plain">
            <Plain STRING="Plain"/><Thick STRING="Thick"/><Labels STRING="Labels"/>
          </MPTrayPaperType>
          <CustomSize>
            <MPTrayCustomPaperWidth TYPE="INTEGER" STRING="Width" CURRENT="216" MIN="76" MAX="216" STEP="1"/>
            <MPTrayCustomPaperHeight TYPE="INTEGER" STRING="Height" CURRENT="279" MIN="127" MAX="356"
              STEP="1"/>
          </CustomSize>
        </MPTrayPaperInfo>
        <Tray1PaperInfo STRING="Tray 1">
          <Tray1PaperSize TYPE="PAPERSIZE" STRING="Size" CURRENT="A4" FACTORY="A4">
            <Letter STRING="Letter"/><A4 STRING="A4"/>
          </Tray1PaperSize>
          <Tray1PaperType TYPE="COMBOBOX" STRING="Type" CURRENT="Plain" FACTORY="Plain">
            <Plain STRING="Plain"/><Recycled STRING="Recycled"/>
          </Tray1PaperType>
        </Tray1PaperInfo>
      </PaperInfo>
      <TraySwitch TYPE="COMBOBOX" STRING="Tray Switch" CURRENT="On" FACTORY="On">
        <On STRING="On"/><Off STRING="Off"/>
      </TraySwitch>
    </PaperSetup>
    <Emulation STRING="Emulation" TYPE="EMULATION">
      <Timeout TYPE="INTEGER" STRING="Emulation Timeout" CURRENT="15" FACTORY="15" MIN="5" MAX="300"
        STEP="1" UNIT="s"/>
      <EmulationSetting>
        <EmulationSelect TYPE="COMBOBOX" STRING="Emulation" CURRENT="EmulationSetting_PCL">
          <EmulationSetting_PCL STRING="PCL"/><EmulationSetting_PostScript STRING="PostScript"/>
        </EmulationSelect>
      </EmulationSetting>
      <PCLSettings TYPE="EMUL" STRING="PCL">
        <PCL_Typeface TYPE="COMBOBOX" STRING="Typeface" CURRENT="PCL_Typeface_PCL1">
          <PCL_Typeface_PCL1 STRING="Courier" CATEGORY="Latin" COURIERFLAG="TRUE">
            <PITCHSIZE READONLY="FALSE">10</PITCHSIZE>
          </PCL_Typeface_PCL1>
          <PCL_Typeface_PCL2 STRING="Symbol" CATEGORY="Symbol" COURIERFLAG="FALSE">
            <PITCHSIZE READONLY="TRUE">12</PITCHSIZE>
          </PCL_Typeface_PCL2>
        </PCL_Typeface>
        <PCL_SymbolSet TYPE="COMBOBOX" STRING="Symbol Set" CURRENT="Roman8">
          <Roman8 STRING="Roman-8" SYMBOL="Latin"/><Latin1 STRING="ISO Latin 1" SYMBOL="Latin"/>
          <Dingbats STRING="Dingbats" SYMBOL="Symbol"/>
        </PCL_SymbolSet>
        <PCL_Courier TYPE="COMBOBOX" STRING="Courier" CURRENT="Regular">
          <Regular STRING="Regular"/><Dark STRING="Dark"/>
        </PCL_Courier>
        <PCL_Pitch TYPE="FLOAT" STRING="Pitch" CURRENT="10.00" MIN="0.44" MAX="99.99" STEP="0.01"/>
      </PCLSettings>
      <PSSettings TYPE="EMUL" STRING="PostScript">
        <PS_Error TYPE="CHECKBOX" STRING="Print PS Errors" CURRENT="PS_Error_Off">
          <PS_Error_On STRING="On"/><PS_Error_Off STRING="Off"/>
        </PS_Error>
      </PSSettings>
    </Emulation>
    <FaxSetting STRING="Fax Setting">
      <RingsToAnswer TYPE="INTEGER" STRING="Rings to Answer" CURRENT="2" FACTORY="2" MIN="1" MAX="15"
        STEP="1"/>
      <FaxHeader TYPE="EDITBOX" STRING="Fax Header" CURRENT="Korvane Office" MAX="32"/>
      <SecureReceive TYPE="COMBOBOX" STRING="Secure Receive" CURRENT="Off" FACTORY="Off">
        <Off STRING="Off"/><On STRING="On"/>
      </SecureReceive>
      <PassCodePopup TYPE="PASSWORDPOPUP" STRING="Pass Code">
        <PassCode TYPE="PWEDITBOX" STRING="Pass Code" CURRENT="2468" MIN="4" MAX="8"/>
        <Confirm_PassCode TYPE="PWEDITBOX" STRING="Confirm Pass Code" CURRENT="2468" MIN="4" MAX="8"/>
      </PassCodePopup>
      <TollSave TYPE="SUBGROUP" STRING="Toll Save">
        <TollSaveStartTime TYPE="DATETIME" STRING="Start" CURRENT="2024-03-18 22:00"/>
        <TollSaveEndTime TYPE="DATETIME" STRING="End" CURRENT="2024-03-19 06:00"/>
      </TollSave>
    </FaxSetting>
  </TMXInfo>
  <Dependencies>
    <PowerSaveTime><Disable><Condition><PowerSave CURRENT="Off"/></Condition></Disable></PowerSaveTime>
    <IPAddress><Disable><Condition><AssignmentMethod CURRENT="AssignmentMethod_DHCP"/></Condition></Disable>
    </IPAddress>
    <SubnetMask><Disable><Condition><AssignmentMethod CURRENT="AssignmentMethod_DHCP"/></Condition></Disable>
    </SubnetMask>
    <Gateway><Disable><Condition><AssignmentMethod CURRENT="AssignmentMethod_DHCP"/></Condition></Disable>
    </Gateway>
    <PassCodePopup><ShowWindow><Condition><SecureReceive CURRENT="On"/></Condition></ShowWindow>
    </PassCodePopup>
    <NetworkSettingClear TITLE="Network Settings" CONTENTS="Every network setting returns to its default."
      ButtonType="YESNO">
      <Condition><NetworkSettingClear CURRENT="Clicked"/></Condition>
    </NetworkSettingClear>
  </Dependencies>
</root>
)";
}

// Builds the settings page that describes an address book and the exchanges that read and write
// it. `bookAttributes` goes on the book element and `descriptionExtra` on the element that
// describes the entries, so a test can vary either one. Both are inserted as whole attributes, and
// may be empty.
std::string KorvaneDeviceDocuments::addressBookPage(
    const std::string& bookAttributes, const std::string& descriptionExtra)
{
    const std::string mark = hexBytes(AddressBookStore::kReplyMark);
    // Get and Set expect the same reply. The size is written as a fixed 5, so the mark in
    // AddressBookStore has to be five bytes long to agree with it.
    const std::string reply = "<PrinterToHost><Reply HEADERSIZE=\"16\"><Mark SIZE=\"5\" DATA=\"" + mark
        + "\"/></Reply></PrinterToHost>";
    // Both verbs are nine characters, as their SIZE says. The start entries count from 0: 20
    // individuals take 0 to 19, six fax groups 20 to 25 and six email groups 26 to 31, which makes
    // 32. The single-group range covers the same 12 places from 20 on. EntryNumber counts from 1
    // instead, hence its range of 1 to 32. The field sizes 2, 1, 1, 24, 20 and 80 add up to 128
    // bytes.
    return "<Directory STRING=\"Directory\">"
           "<Userbasedaddressbook TYPE=\"USERBASEDADDRESSBOOK\" "
        + bookAttributes
        + ">"
          "<Get TimeoutValue=\"5000\"><HostToPrinter><Request HEADERSIZE=\"16\">"
          "<Verb SIZE=\"9\" DATA=\""
        + hexBytes("ABOOK GET") + "\"/></Request></HostToPrinter>" + reply
        + "</Get>"
          "<Set><HostToPrinter><Request HEADERSIZE=\"16\"><Verb SIZE=\"9\" DATA=\""
        + hexBytes("ABOOK SET")
        + "\"/></Request>"
          "<UserbasedaddressbookData TOTALENTRY=\"32\" INDIVIDUALSTARTENTRY=\"0\" NOINDIVIDUAL=\"20\""
          " FAXGROUPSTARTENTRY=\"20\" NOFAXGROUP=\"6\" EMAILGROUPSTARTENTRY=\"26\" NOEMAILGROUP=\"6\""
          " SINGLEGROUPSTARTENTRY=\"20\" NOSINGLEGROUP=\"12\" EMAILGROUPMEMBERS=\"2\" "
          "SINGLEGROUPMEMBERS=\"4\" "
        + descriptionExtra
        + ">"
          "<EntryNumber SIZE=\"2\" MIN=\"1\" MAX=\"32\"/>"
          "<GroupFlag SIZE=\"1\" NOGROUPDATA=\"[00]\" FAXGROUPDATA=\"[01]\" EMAILGROUPDATA=\"[02]\"/>"
          "<BusyFlag SIZE=\"1\" BUSYDATA=\"[01]\" NOBUSYDATA=\"[00]\"/>"
          "<Name SIZE=\"24\"/><PhoneNumber SIZE=\"20\"/><EmailAddress SIZE=\"80\"/>"
          "</UserbasedaddressbookData></HostToPrinter>"
        + reply + "</Set></Userbasedaddressbook></Directory>";
}

// Builds one binary entry to go with the page's field description. `position` counts from 0, and
// `kind` is the group flag: 0 for no group, 1 for a fax group, 2 for an email group.
std::string KorvaneDeviceDocuments::addressBookRecord(
    int position, int kind, const std::string& name, const std::string& phone, const std::string& email)
{
    // Starting from zero bytes leaves unused fields empty and pads shorter texts with zeros.
    std::string record(kAddressBookRecordSize, '\0');
    // The entry number counts from 1 and has its high byte first: position 19 is stored as 00 14,
    // position 299 as 01 2C.
    record[0] = char((position + 1) >> 8);
    record[1] = char((position + 1) & 0xFF);
    record[2] = char(kind);
    // Each text replaces as many bytes as it has, so the record keeps its length and later fields
    // stay in place. A text must fit its field, as nothing is cut: a longer one runs on into the
    // next field.
    record.replace(kAddressBookNameOffset, name.size(), name);
    record.replace(kAddressBookPhoneOffset, phone.size(), phone);
    record.replace(kAddressBookEmailOffset, email.size(), email);
    return record;
}

// Builds the document that explains the scan and fax code, with entries of the same form as in the
// status document.
std::string KorvaneDeviceDocuments::scanDocument()
{
    // Scan entries mask the first four bytes and the fax entry the last four, so one code can
    // report both: 00 00 00 01 00 00 00 01 fits ScanReady and FaxReady together.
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

// Returns the picture as raw bytes in a string, which may hold zeros, so callers must go by its
// size and not treat it as C text.
std::string KorvaneDeviceDocuments::printerImage()
{
    static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // The length is passed because the data contains zeros: built from the pointer alone, the
    // string would stop after seven bytes. The array has no terminator, so sizeof is the exact
    // length.
    return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

// Returns the settings document with the saved values put in, or nullopt if either text does not
// parse, nothing was saved or no saved name matches. Saved names that the settings lack are
// dropped as long as another one matches: with PowerSave and an unknown name, PowerSave is set and
// the result is returned.
std::optional<std::string> KorvaneDeviceDocuments::appliedSettings(
    const std::string& settings, const std::string& saved)
{
    pugi::xml_document upload;
    if (!upload.load_buffer(saved.data(), saved.size()))
        return std::nullopt;
    std::map<std::string, std::string> values;
    // An upload is a flat list: only elements directly below TMXInfo are read, and nested ones are
    // ignored. If root or TMXInfo is absent, pugixml gives an empty node, the loop does not run
    // and the map stays empty.
    for (pugi::xml_node element : upload.child("root").child("TMXInfo").children()) {
        // An element without CURRENT carries no value and is skipped, while an empty CURRENT is
        // saved as an empty value. If a name comes twice, the last one wins.
        if (const pugi::xml_attribute current = element.attribute("CURRENT"))
            values.insert_or_assign(element.name(), current.value());
    }
    // Whitespace, comments and the declaration are kept, so only the changed values differ.
    constexpr unsigned kKeepAll
        = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_ws_pcdata;
    pugi::xml_document document;
    // The order matters: the settings have to be loaded before values can be applied to them. The
    // walk starts at TMXInfo because the Dependencies section beside it has CURRENT attributes
    // too. There they are conditions, and saving PowerSave as "On" would otherwise turn the
    // condition PowerSave="Off" into its opposite.
    if (values.empty() || !document.load_buffer(settings.data(), settings.size(), kKeepAll)
        || applyValues(document.child("root").child("TMXInfo"), values) == 0)
        return std::nullopt;
    std::ostringstream text;
    // Raw format adds no indentation or line breaks of its own, which would come on top of the
    // whitespace kept from parsing.
    document.save(text, "", pugi::format_raw);
    return text.str();
}

} // namespace nexolt::testsupport
