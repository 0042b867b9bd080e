/*
 * Turns the status document into a table of entries, then answers questions about a device's
 * status bytes or an entry's name from that table. parseXML finds the root and sends its parts to
 * readURL, GXStatusINFO and HelpINFO, which fill the object's fields. HelpINFO adds to entries
 * that GXStatusINFO has already stored, so a status part has to be read before the help that
 * belongs to it. The getters share two lookups, match by masked status bytes and named by code
 * name, and in both the earliest stored entry wins. Loading again adds to the table; nothing here
 * empties it.
 */
#include "filter/GPXML.h"

#include "model/TMXXmlDocument.h"

#include "KorvaneFramework/Cmn/KFSystemLog.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// A node's string: an element's name, a text's text.
const char* nodeString(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element ? node.name() : node.value();
}

// Gives 0 to 15, and -1 for any other character so that the caller can tell a bad digit from a
// real 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "[XX][XX][XX][XX][XX][XX][XX][XX]": the digits stand at positions 1 and 2 of each group of four. A text
// too short or with other characters there gives nothing.
std::optional<GPXML::StatusBytes> decodeBytes(std::string_view text)
{
    // The blanks around the text have to go first, because the digits are found by counting from
    // its start.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    GPXML::StatusBytes bytes {};
    // Eight groups of four need at least 32 characters. What follows them is ignored, and the
    // characters at positions 0 and 3 of a group are not looked at.
    if (text.size() < bytes.size() * 4)
        return std::nullopt;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit(text[4 * i + 1]);
        const int low = hexDigit(text[4 * i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // In "[00][1A]..." the second group (i = 1) has its digits at positions 5 and 6: 1 and 10
        // give 1 << 4 | 10 = 26.
        bytes[i] = uint8_t(high << 4 | low);
    }
    return bytes;
}

// The bytes of the element's texts; of several, the last one that decodes.
std::optional<GPXML::StatusBytes> elementBytes(const pugi::xml_node& element)
{
    std::optional<GPXML::StatusBytes> result;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            continue;
        if (const auto decoded = decodeBytes(child.value()))
            result = decoded;
    }
    return result;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// The comparison runs over the node's own length, so "stat" passes for "Status" while "StatusX" is
// too long and fails. An empty string passes for any word.
bool GPXML::isNamed(const char* nodeString, const char* word)
{
    const size_t length = std::strlen(nodeString);
    return length <= std::strlen(word) && ::strncasecmp(nodeString, word, length) == 0;
}

// isfail is set here and not cleared by a later good load. The result of parseXML is dropped, so
// well-formed XML without the expected root leaves isfail as it was.
void GPXML::loadXML(std::string_view document)
{
    const auto tree = TMXXmlDocument::loadWhole(document);
    if (!tree) {
        KorvaneFramework::WriteSystemLogLine("CFXMLTreeCreateFromData fails");
        isfail = true;
        return;
    }
    parseXML(*tree);
}

// The order matters: help is attached to entries by name, so the status document has to fill the
// table first. The second document goes through the same parseXML, so status or toner parts in it
// are taken in as well.
void GPXML::loadXMLofHelpxml(std::string_view document, std::string_view helpDocument)
{
    loadXML(document);
    const auto help = TMXXmlDocument::loadWhole(helpDocument);
    if (!help) {
        KorvaneFramework::WriteSystemLogLine("CFXMLTreeCreateFromData fails1");
        return;
    }
    parseXML(*help);
}

int GPXML::parseXML(const pugi::xml_node& tree)
{
    if (!tree || !tree.first_child())
        return -1;
    pugi::xml_node root;
    for (const pugi::xml_node& node : tree.children()) {
        if (isNamed(nodeString(node), "StatusMonitorInfo")) {
            root = node;
            break;
        }
    }
    if (!root || !root.first_child())
        return -1;
    // The parts are handled in document order, so an HTML part finds only the entries of Status
    // parts that stand before it.
    for (const pugi::xml_node& child : root.children()) {
        const char* name = nodeString(child);
        if (isNamed(name, "Capabilities")) {
            if (const pugi::xml_attribute psu = child.attribute("PSU"))
                szPSU = psu.value();
            if (const pugi::xml_attribute table = child.attribute("ExtendedJobTableCode"))
                szExtenededJobTable = table.value();
        } else if (isNamed(name, "URL")) {
            readURL(child);
        } else if (isNamed(name, "Status")) {
            GXStatusINFO(child);
        } else if (isNamed(name, "HTML")) {
            HelpINFO(child);
        }
    }
    return 0;
}

void GPXML::readURL(const pugi::xml_node& url)
{
    for (const pugi::xml_node& child : url.children()) {
        const char* name = nodeString(child);
        if (isNamed(name, "TonerOrder")) {
            // The parser has already turned each entity reference into its character.
            std::string address;
            for (const pugi::xml_node& piece : child.children()) {
                if (!*nodeString(piece))
                    break;
                address += nodeString(piece);
            }
            // Each TonerOrder replaces the address as a whole, while its attributes collect in
            // tonerDic, where a repeated name takes the newest value.
            m_szTonerURL = address;
            for (const pugi::xml_attribute& attribute : child.attributes()) {
                if (std::strcmp(attribute.name(), "SEPARATOR") == 0)
                    m_cSeparator = attribute.value()[0];
                else
                    tonerDic.insert_or_assign(attribute.name(), attribute.value());
            }
        } else if (isNamed(name, "TonerID")) {
            for (const pugi::xml_node& toner : child.children()) {
                const std::string colour = lowerCase(nodeString(toner));
                if (colour.empty())
                    break;
                // The flags are only ever switched on, so several TonerID lists add up.
                bBlackToner = bBlackToner || colour == "black";
                bYellowToner = bYellowToner || colour == "yellow";
                bMagentaToner = bMagentaToner || colour == "magenta";
                bCyanToner = bCyanToner || colour == "cyan";
            }
        }
    }
}

// Each element child becomes one entry, even one without attributes; the children of such an
// element are not read, so it keeps zero status bytes and the default mask. Attribute names must
// match exactly, whereas child elements go through isNamed.
void GPXML::GXStatusINFO(const pugi::xml_node& status)
{
    for (const pugi::xml_node& node : status.children()) {
        if (node.type() != pugi::node_element)
            continue;
        // The table is full: later entries are left out.
        if (GXInfoDB.size() >= kMaximumEntries)
            return;
        _GXInfo entry;
        entry.pElement = node.name();
        if (node.first_attribute()) {
            for (const pugi::xml_attribute& attribute : node.attributes()) {
                // bShowToner is 1 for hidden levels: SHOWTONERLEVEL set to FALSE gives 1, and a
                // missing attribute leaves 0, so the levels are shown.
                const char* name = attribute.name();
                if (std::strcmp(name, "STRING") == 0)
                    entry.pStatusString = attribute.value();
                else if (std::strcmp(name, "SHOWTONERLEVEL") == 0)
                    entry.bShowToner = isNamed(attribute.value(), "FALSE") ? 1 : 0;
                else if (std::strcmp(name, "LOWTONERSTATUS") == 0)
                    entry.bTonerLow = isNamed(attribute.value(), "TRUE") ? 1 : 0;
                else if (std::strcmp(name, "Color") == 0)
                    entry.pTonerColor = attribute.value();
                else if (std::strcmp(name, "TonerIDS") == 0)
                    entry.pTonerIDS = attribute.value();
                else if (std::strcmp(name, "TonerID") == 0)
                    entry.pTonerID = attribute.value();
            }
            for (const pugi::xml_node& child : node.children()) {
                const char* name = nodeString(child);
                if (isNamed(name, "Mask")) {
                    if (const auto mask = elementBytes(child)) {
                        // noMask becomes 1 once a mask has been decoded; a Mask element whose text
                        // does not decode leaves it 0 and so leads to the default mask.
                        entry.pMask = *mask;
                        entry.noMask = 1;
                    }
                } else if (isNamed(name, "Status")) {
                    if (const auto bytes = elementBytes(child))
                        entry.pStatus = *bytes;
                }
            }
        }
        // With kDefaultMask only bytes 1 to 3 of the status take part in the comparison.
        if (entry.noMask == 0)
            entry.pMask = kDefaultMask;
        GXInfoDB.push_back(std::move(entry));
    }
}

// A state is tied to its entry by exact, case-sensitive name, and only the first entry of that
// name gets the help. Help already attached stays when a nameless child ends the walk.
int GPXML::HelpINFO(const pugi::xml_node& html)
{
    for (const pugi::xml_node& state : html.children()) {
        const std::string_view stateName = nodeString(state);
        for (const pugi::xml_node& child : state.children()) {
            const char* name = nodeString(child);
            // This test has to come before isNamed, which would accept an empty name as "help".
            if (!*name)
                return -1;
            if (!isNamed(name, "help"))
                continue;
            const pugi::xml_node first = child.first_child();
            // An empty help element stores an empty string, which getHelpHTML returns as a present
            // value and not as none.
            const std::string help = first ? nodeString(first) : "";
            for (_GXInfo& entry : GXInfoDB) {
                if (entry.pElement == stateName) {
                    entry.pHelp = help;
                    break;
                }
            }
        }
    }
    return 0;
}

// An entry matches when it agrees with the status in every bit that its mask sets: with mask 0xF0,
// an entry byte 0x12 and a status byte 0x1F both give 0x10. The pointer leads into GXInfoDB, so it
// must not be kept while entries are added.
const _GXInfo* GPXML::match(const StatusBytes& status) const
{
    for (const _GXInfo& entry : GXInfoDB) {
        bool matches = true;
        for (size_t i = 0; i < status.size() && matches; ++i)
            matches = (entry.pMask[i] & entry.pStatus[i]) == (entry.pMask[i] & status[i]);
        if (matches)
            return &entry;
    }
    return nullptr;
}

const _GXInfo* GPXML::named(std::string_view name) const
{
    for (const _GXInfo& entry : GXInfoDB) {
        if (entry.pElement == name)
            return &entry;
    }
    return nullptr;
}

std::string GPXML::getStatus(const StatusBytes& status) const
{
    const _GXInfo* entry = match(status);
    return entry ? entry->pElement : std::string();
}

std::string GPXML::getString(std::string_view name) const
{
    const _GXInfo* entry = named(name);
    return entry ? entry->pStatusString : std::string();
}

std::optional<std::string> GPXML::getHelpHTML(std::string_view name) const
{
    const _GXInfo* entry = named(name);
    return entry ? entry->pHelp : m_szDefaultHTML;
}

bool GPXML::isShowToner(const StatusBytes& status) const
{
    const _GXInfo* entry = match(status);
    return !(entry && entry->bShowToner == 1);
}

bool GPXML::isLowToner(const StatusBytes& status) const
{
    const _GXInfo* entry = match(status);
    return entry && entry->bTonerLow == 1;
}

// An empty result here, as in the two getters below, means either that no entry matches or that
// the matching one has no such attribute.
std::string GPXML::getTonerColor(const StatusBytes& status) const
{
    const _GXInfo* entry = match(status);
    return entry ? entry->pTonerColor : std::string();
}

std::string GPXML::getTonerIDS(const StatusBytes& status) const
{
    const _GXInfo* entry = match(status);
    return entry ? entry->pTonerIDS : std::string();
}

std::string GPXML::getTonerID(const StatusBytes& status) const
{
    const _GXInfo* entry = match(status);
    return entry ? entry->pTonerID : std::string();
}
