#pragma once

#include <optional>
#include <string>

namespace nexolt::testsupport {

// The documents a Korvane device's web server holds, in the device's own grammar, for a device profile.
class KorvaneDeviceDocuments
{
public:
    // The model's family, as its picture is named ("KC-2860" for "KC-2860 MFP").
    static std::string family(const std::string& model);

    // "/Glimra/gx.xml": status entries for ready, sleeping, toner low, paper jam and cover open (byte 3
    // tells the cause), the order codes of the given toners ("K", "KCMY"), the tray paper sensor and the
    // paper-size table of the media names the profiles use.
    static std::string statusDocument(const std::string& model, const std::string& toners);
    // "/tmx/CAP.xml": the device's software interfaces, scan and fax to the computer when it has them.
    static std::string capabilityDocument(const std::string& model, bool scanAndFax);
    // "/TMX/TMX.xml" of a multifunction device: its settings pages (information, general, network, paper,
    // emulation, fax) and the rules between them.
    static std::string settingsDocument(const std::string& model);
    // The settings document with the values of a stored save document applied, as the device serves it
    // afterwards: each element of the save document's "TMXInfo" sets "CURRENT" on the settings' elements
    // of its name that carry one (the rules between them stay as they are). Nothing when either document
    // does not parse or the save sets no value the settings hold.
    static std::optional<std::string> appliedSettings(const std::string& settings, const std::string& saved);
    // The memory its Information page names ("Memory": "512 MB").
    static constexpr int kMemoryMegabytes = 512;
    // The address-book page of a settings document ("Directory"): a book of 32 records of 128 bytes (20
    // individuals, then 6 fax groups and 6 e-mail groups), read and written with AddressBookStore's
    // requests. bookAttributes go on the book's element, descriptionExtra on the description of its records.
    static std::string addressBookPage(const std::string& bookAttributes = "SINGLEGROUP=\"FALSE\"",
        const std::string& descriptionExtra = {});
    // One record of that book as the device stores it: the entry number (position + 1), the kind (0 an
    // individual, 1 a fax group, 2 an e-mail group), the name, phone number and e-mail address.
    static std::string addressBookRecord(int position, int kind, const std::string& name,
        const std::string& phone = {}, const std::string& email = {});
    static constexpr int kAddressBookRecordSize = 128;
    static constexpr int kAddressBookRecords = 32;
    static constexpr int kAddressBookNameOffset = 4;
    static constexpr int kAddressBookPhoneOffset = 28;
    static constexpr int kAddressBookEmailOffset = 48;
    // "/scan/scan.xml": status texts of the scan and fax halves of the scan and fax code.
    static std::string scanDocument();
    // "/images/<family>.gif": a one-pixel picture.
    static std::string printerImage();

    // Status bytes that the status document names.
    static constexpr unsigned char kTonerLowCause = 0x03;
    static constexpr unsigned char kPaperJamCause = 0x01;
    static constexpr unsigned char kCoverOpenCause = 0x02;
};

} // namespace nexolt::testsupport
