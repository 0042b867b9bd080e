#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

// One status entry of the status document: the state's code name, its texts, and the status and mask bytes
// that tell when the device is in that state. Texts are UTF-8.
struct _GXInfo
{
    std::string pElement;
    std::string pStatusString;
    std::string pTonerColor;
    std::string pTonerIDS;
    std::string pTonerID;
    std::array<uint8_t, 8> pStatus {};
    std::array<uint8_t, 8> pMask {};
    // None when the document's help part names none.
    std::optional<std::string> pHelp;
    uint8_t bShowToner = 0;
    int bTonerLow = 0;
    uint8_t noMask = 0;
};

// The command filter's reader of the status document (root StatusMonitorInfo): parses the document once, in
// memory, into a table of status entries plus the toner facts, then answers which entry an 8-byte device
// status matches. Element names are matched by the device's lenient rule (see isNamed); entity and DTD
// declarations are never expanded.
class GPXML
{
public:
    using StatusBytes = std::array<uint8_t, 8>;

    static constexpr size_t kMaximumEntries = 500;
    static constexpr StatusBytes kDefaultMask {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

    // Parses the document; sets isfail when it is not XML.
    void loadXML(std::string_view document);
    // Parses the status document and then a second document (its HTML part gives help names); only the
    // first one's failure sets isfail.
    void loadXMLofHelpxml(std::string_view document, std::string_view helpDocument);
    // 0, or -1 when there is no StatusMonitorInfo element or nothing in it.
    int parseXML(const pugi::xml_node& tree);
    void GXStatusINFO(const pugi::xml_node& status);
    // 0, or -1 when the walk was stopped by a nameless node.
    int HelpINFO(const pugi::xml_node& html);

    // The entry that the status matches: its name, or an empty string.
    std::string getStatus(const StatusBytes& status) const;
    // The text of the entry with this name, or an empty string.
    std::string getString(std::string_view name) const;
    // The help name of the entry with this name (none when it has none), "DefaultMain" when no entry has the
    // name.
    std::optional<std::string> getHelpHTML(std::string_view name) const;
    // False when the matching entry hides the toner levels; true otherwise, also when none matches.
    bool isShowToner(const StatusBytes& status) const;
    bool isLowToner(const StatusBytes& status) const;
    std::string getTonerColor(const StatusBytes& status) const;
    std::string getTonerIDS(const StatusBytes& status) const;
    std::string getTonerID(const StatusBytes& status) const;

    // The device's lenient element-name rule: the node's name equals the word, or a leading part of it,
    // ignoring ASCII case.
    static bool isNamed(const char* nodeString, const char* word);

    const std::vector<_GXInfo>& entries() const { return GXInfoDB; }

    // Read directly by the status reader.
    bool isfail = false;
    std::map<std::string, std::string> tonerDic;
    bool bBlackToner = false;
    bool bYellowToner = false;
    bool bMagentaToner = false;
    bool bCyanToner = false;
    std::string m_szTonerURL;
    char m_cSeparator = 0;
    std::string szExtenededJobTable;
    std::string szPSU;

private:
    const _GXInfo* match(const StatusBytes& status) const;
    const _GXInfo* named(std::string_view name) const;
    void readURL(const pugi::xml_node& url);

    std::vector<_GXInfo> GXInfoDB;
    std::string m_szDefaultHTML = "DefaultMain";
};
