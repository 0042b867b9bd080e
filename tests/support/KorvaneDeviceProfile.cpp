/*
 * Builds the SNMP values and web documents that a simulated device loads. The private constructor
 * stores what both models have in common, and colour() and mono() then add the status bytes,
 * service tag, hardware address, trays and documents of their model. SNMP values pass through
 * set(), which parses the dotted OID first, while documents go into a map keyed by path. Storing
 * under an OID or path that is already present replaces the entry, so a test can start from a
 * finished profile and change single values.
 */
#include "tests/support/KorvaneDeviceProfile.h"

#include <stdexcept>

#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/KorvaneDeviceOids.h"

namespace nexolt::testsupport {

// The body reads m_model because the parameter has already been moved from when it runs.
KorvaneDeviceProfile::KorvaneDeviceProfile(std::string model, const std::string& hostName,
    std::string_view serialNumber, std::string_view commandSet)
    : m_model(std::move(model))
{
    set(oids::kDeviceId,
        SnmpValue::text("MFG:Korvane;CMD:PJL,PCL,PCLXL,POSTSCRIPT;MDL:" + m_model
            + ";CLS:PRINTER;DES:Korvane " + m_model + ";"));
    set(oids::kSysDescr, SnmpValue::text("Korvane " + m_model + "; OS 2.14.0; Engine 1.30.08"));
    set(oids::kSysObjectId, SnmpValue::objectId(*SnmpOid::parse("1.3.6.1.4.1.236.11.5.1")));
    set(oids::kSysUpTime, SnmpValue::timeTicks(8640000));
    set(oids::kSysName, SnmpValue::text(hostName));
    set(oids::kSysLocation, SnmpValue::text("Second floor, room 214"));
    set(oids::kSysContact, SnmpValue::text("helpdesk"));
    set(oids::kSerialNumber, SnmpValue::text(serialNumber));
    set(oids::kExtendedCommands, SnmpValue::text(commandSet));
    // The second interface is the device's loopback: it has no hardware address.
    set(oids::kIfPhysAddress2, SnmpValue::text(""));
    // The name reported over SNMP and the path of the picture come from this one string, so a
    // client that reads the name finds the document: "KC-2860.gif" and "/images/KC-2860.gif".
    const std::string picture = KorvaneDeviceDocuments::family(m_model) + ".gif";
    set(oids::kMachineImageName, SnmpValue::text(picture));
    setDocument("/images/" + picture, KorvaneDeviceDocuments::printerImage(), "image/gif");
}

// The device's web server ignores the case of the status document's path; the command filter asks for it in
// lower case.
KorvaneDeviceProfile KorvaneDeviceProfile::colour(const std::string& hostName)
{
    KorvaneDeviceProfile profile("KC-2860 MFP", hostName, "ZB7Q3AKC400123", "TMX,CMS,PJL,SCAN,FAX,ABOOK");
    // The first four bytes are zero for a ready device; the last four are the toner percentages in
    // the order K, C, M, Y.
    profile.set(oids::kStatus, SnmpValue::bytes({0x00, 0x00, 0x00, 0x00, 80, 65, 50, 35}));
    profile.set(oids::kServiceTag, SnmpValue::text("4KQ7ZB2"));
    profile.set(oids::kScanStatus, SnmpValue::bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}));
    profile.set(oids::kIfPhysAddress1, SnmpValue::bytes({0x00, 0x15, 0x99, 0xA4, 0xC2, 0x0E}));
    profile.addTray(1, {"MP Tray", 100, "na_letter", 40, "stationery"});
    profile.addTray(2, {"Tray 1", 250, "iso_a4", 180, "stationery"});
    // The map compares paths exactly, so the document is stored under both spellings. A test that
    // replaces or removes it has to do so for both.
    profile.setDocument("/Glimra/gx.xml", KorvaneDeviceDocuments::statusDocument(profile.model(), "KCMY"));
    profile.setDocument("/glimra/gx.xml", KorvaneDeviceDocuments::statusDocument(profile.model(), "KCMY"));
    profile.setDocument("/tmx/CAP.xml", KorvaneDeviceDocuments::capabilityDocument(profile.model(), true));
    profile.setDocument("/scan/scan.xml", KorvaneDeviceDocuments::scanDocument());
    profile.setDocument("/TMX/TMX.xml", KorvaneDeviceDocuments::settingsDocument(profile.model()));
    return profile;
}

KorvaneDeviceProfile KorvaneDeviceProfile::mono(const std::string& hostName)
{
    KorvaneDeviceProfile profile("KM-1710", hostName, "ZB7Q1BKM200456", "TMX,PJL");
    // 0x7F is 127, which cannot be a percentage and so marks the C, M and Y levels as not
    // reported.
    profile.set(oids::kStatus, SnmpValue::bytes({0x00, 0x00, 0x00, 0x00, 70, 0x7F, 0x7F, 0x7F}));
    profile.set(oids::kServiceTag, SnmpValue::text("9TXW3M1"));
    profile.set(oids::kIfPhysAddress1, SnmpValue::bytes({0x00, 0x15, 0x99, 0x3D, 0x4E, 0x5F}));
    profile.addTray(1, {"Tray 1", 250, "iso_a4", 120, "stationery"});
    profile.setDocument("/Glimra/gx.xml", KorvaneDeviceDocuments::statusDocument(profile.model(), "K"));
    profile.setDocument("/glimra/gx.xml", KorvaneDeviceDocuments::statusDocument(profile.model(), "K"));
    // Without scan and fax, this profile also has no scan status value, scan document or settings
    // document.
    profile.setDocument("/tmx/CAP.xml", KorvaneDeviceDocuments::capabilityDocument(profile.model(), false));
    return profile;
}

void KorvaneDeviceProfile::addTray(int index, const Tray& tray)
{
    // The column constants end in a dot, so the index completes them: the level of tray 2 is
    // stored under "1.3.6.1.2.1.43.8.2.1.10.1.2".
    const std::string suffix = std::to_string(index);
    set(oids::kTrayName + suffix, SnmpValue::text(tray.name));
    set(oids::kTrayCapacity + suffix, SnmpValue::integer(tray.capacity));
    set(oids::kTrayMediaName + suffix, SnmpValue::text(tray.mediaName));
    set(oids::kTrayLevel + suffix, SnmpValue::integer(tray.level));
    set(oids::kTrayMediaType + suffix, SnmpValue::text(tray.mediaType));
}

void KorvaneDeviceProfile::setDocument(const std::string& path, std::string bytes, std::string contentType)
{
    m_documents[path] = Document {std::move(bytes), std::move(contentType)};
}

void KorvaneDeviceProfile::set(std::string_view oid, const SnmpValue& value)
{
    const std::optional<SnmpOid> parsed = SnmpOid::parse(oid);
    // The check comes before the table is touched, so a mistyped OID stops the test at once and
    // leaves the values as they were.
    if (!parsed)
        throw std::invalid_argument("malformed OID: " + std::string(oid));
    m_values.set(*parsed, value);
}

} // namespace nexolt::testsupport
