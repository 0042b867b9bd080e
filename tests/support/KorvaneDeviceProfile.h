#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "tests/support/SnmpValueTable.h"

namespace nexolt::testsupport {

// The values one model of Korvane device serves over SNMP, for a simulated device to load: identification,
// 8-byte status, scan and fax code, service tag, system group, printer facts and paper trays; and the
// documents of its web server: status document, capability document, scan document (multifunction devices)
// and picture. Tests change single values on the device afterwards; a device that is switched off is one
// that is not started (or is silent).
class KorvaneDeviceProfile
{
public:
    // One row of the printer MIB's input table.
    struct Tray
    {
        std::string name;
        int32_t capacity = 0;
        std::string mediaName;
        int32_t level = 0;
        std::string mediaType;
    };

    struct Document
    {
        std::string bytes;
        std::string contentType;
    };

    // A colour multifunction device, ready, toner K 80 % C 65 % M 50 % Y 35 %, two trays, service tag
    // "4KQ7ZB2".
    static KorvaneDeviceProfile colour(const std::string& hostName = "KC2860-0A1B2C");
    // A mono printer, ready, black toner 70 %, the colour bytes above 100 (not reported), one tray, service
    // tag "9TXW3M1".
    static KorvaneDeviceProfile mono(const std::string& hostName = "KM1710-3D4E5F");

    // The model as the identification string names it ("KC-2860 MFP").
    const std::string& model() const { return m_model; }
    const SnmpValueTable::Entries& snmpValues() const { return m_values.entries(); }
    // Adds or replaces a value; `oid` is dotted. Throws std::invalid_argument for a malformed OID.
    void set(std::string_view oid, const SnmpValue& value);
    // Sets the five input-table columns of the tray with this index (1, 2, ...).
    void addTray(int index, const Tray& tray);

    // The web server's documents by path ("/Glimra/gx.xml").
    const std::map<std::string, Document>& documents() const { return m_documents; }
    void setDocument(const std::string& path, std::string bytes, std::string contentType = "text/xml");
    void removeDocument(const std::string& path) { m_documents.erase(path); }

private:
    KorvaneDeviceProfile(std::string model, const std::string& hostName, std::string_view serialNumber,
        std::string_view commandSet);

    std::string m_model;
    SnmpValueTable m_values;
    std::map<std::string, Document> m_documents;
};

} // namespace nexolt::testsupport
