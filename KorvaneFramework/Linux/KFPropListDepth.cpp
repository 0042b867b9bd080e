#include "KorvaneFramework/Linux/KFPropListDepth.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace KorvaneFramework {
namespace {

// XML: the markup is followed as a conforming parser reads it, so that nothing inside a comment, a CDATA
// section, a processing instruction or an attribute value counts as an element. Each start tag must be
// closed by an end tag of the same name; the stack of open names never grows beyond the limit.
class XmlDepthScan
{
public:
    XmlDepthScan(std::string_view text, unsigned limit) : m_text(text), m_limit(limit) { }

    bool run()
    {
        while (m_pos < m_text.size()) {
            const size_t open = m_text.find('<', m_pos);
            if (open == std::string_view::npos)
                break;
            m_pos = open;
            if (!markup())
                return false;
        }
        return m_open.empty();
    }

private:
    bool skipPast(std::string_view end)
    {
        const size_t found = m_text.find(end, m_pos);
        if (found == std::string_view::npos)
            return false;
        m_pos = found + end.size();
        return true;
    }

    bool startsWith(std::string_view prefix) const { return m_text.substr(m_pos, prefix.size()) == prefix; }

    static bool isNameChar(char c)
    {
        return c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=';
    }

    std::string_view name()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    bool markup()
    {
        if (startsWith("<!--"))
            return skipPast("-->");
        if (startsWith("<![CDATA["))
            return skipPast("]]>");
        if (startsWith("<?"))
            return skipPast("?>");
        // A declaration ends at its first ">": whatever a reader skips beyond that still counts here.
        if (startsWith("<!"))
            return skipPast(">");
        if (startsWith("</")) {
            m_pos += 2;
            const std::string_view closed = name();
            if (m_open.empty() || m_open.back() != closed || !skipPast(">"))
                return false;
            m_open.pop_back();
            return true;
        }
        ++m_pos;
        const std::string_view opened = name();
        if (opened.empty())
            return false;
        // Attributes: a quoted value may hold any character but its own quote.
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '"' || c == '\'') {
                const size_t end = m_text.find(c, m_pos + 1);
                if (end == std::string_view::npos)
                    return false;
                m_pos = end + 1;
            } else if (c == '<') {
                return false;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '>') {
                m_pos += 2;
                return true;
            } else if (c == '>') {
                ++m_pos;
                if (m_open.size() >= m_limit)
                    return false;
                m_open.push_back(opened);
                return true;
            } else {
                ++m_pos;
            }
        }
        return false;
    }

    std::string_view m_text;
    unsigned m_limit;
    size_t m_pos = 0;
    std::vector<std::string_view> m_open;
};

// Binary: the object table is read from the trailer and the containers are walked from the top object with
// an explicit stack; each object's height and the size of the tree below it are computed once, so shared
// objects cost nothing more here. A reader copies a shared object for every reference to it, so the tree it
// would build is bounded too, and a reference back to an object still being walked (a cycle) is refused.
class BinaryDepthScan
{
public:
    BinaryDepthScan(const unsigned char* data, size_t size, unsigned limit)
        : m_data(data), m_size(size), m_limit(limit)
    { }

    bool run()
    {
        constexpr size_t kHeader = 8;
        constexpr size_t kTrailer = 32;
        if (m_size < kHeader + kTrailer)
            return false;
        const unsigned char* trailer = m_data + m_size - kTrailer;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        const uint64_t count = bigEndian(trailer + 8, 8);
        const uint64_t top = bigEndian(trailer + 16, 8);
        const uint64_t table = bigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || count == 0
            || count > m_size || top >= count || table < kHeader || table >= m_size - kTrailer
            || (m_size - kTrailer - table) / m_offsetSize < count)
            return false;
        m_table = m_data + table;
        m_count = size_t(count);
        m_objectsEnd = size_t(table);
        m_height.assign(m_count, kUnvisited);
        m_nodes.assign(m_count, 0);
        return walk(size_t(top));
    }

private:
    static constexpr int kUnvisited = -1;
    static constexpr int kOnStack = -2;
    // Nodes of the tree that a reader builds; the lists of this system have a few hundred.
    static constexpr uint64_t kMaxNodes = 1 << 20;

    struct Frame
    {
        size_t object;
        std::vector<size_t> children;
        size_t next = 0;
        // The greatest height among the children walked so far, and the nodes of the tree so far.
        int below = 0;
        uint64_t nodes = 1;
    };

    static uint64_t bigEndian(const unsigned char* bytes, size_t width)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value = (value << 8) | bytes[i];
        return value;
    }

    // The count of an object's elements (characters of a text) from its marker, after which pos then stands;
    // false when it does not fit the object area.
    bool countOf(unsigned char marker, size_t& pos, uint64_t& length) const
    {
        length = marker & 0x0F;
        if (length != 0x0F)
            return true;
        // The count follows as an integer object of 1, 2, 4 or 8 bytes.
        if (pos >= m_objectsEnd || (m_data[pos] >> 4) != 0x1 || (m_data[pos] & 0x0F) > 3)
            return false;
        const size_t width = size_t(1) << (m_data[pos] & 0x0F);
        ++pos;
        if (m_objectsEnd - pos < width)
            return false;
        length = bigEndian(m_data + pos, width);
        pos += width;
        return true;
    }

    // A text (ASCII or UTF-16) without a NUL character: libplist keeps one inside the string and then fails
    // an assertion when the text is read.
    bool isTextWithoutNul(unsigned char marker, size_t pos) const
    {
        const size_t unit = (marker >> 4) == 0x6 ? 2 : 1;
        uint64_t length = 0;
        if (!countOf(marker, pos, length) || length > (m_objectsEnd - pos) / unit)
            return false;
        for (size_t i = 0; i < length * unit; i += unit)
            if (m_data[pos + i] == 0 && m_data[pos + i + unit - 1] == 0)
                return false;
        return true;
    }

    // The references of an object (none for anything but arrays, sets and dictionaries); false for an object
    // that does not lie within the object area, whose references do not fit it, or a text holding a NUL.
    bool childrenOf(size_t object, std::vector<size_t>& children, bool& container) const
    {
        children.clear();
        const uint64_t offset = bigEndian(m_table + object * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= m_objectsEnd)
            return false;
        size_t pos = size_t(offset);
        const unsigned char marker = m_data[pos++];
        const unsigned type = marker >> 4;
        const bool isArray = type == 0xA || type == 0xC;
        container = isArray || type == 0xD;
        if (type == 0x5 || type == 0x6)
            return isTextWithoutNul(marker, pos);
        if (!container)
            return true;
        uint64_t length = 0;
        if (!countOf(marker, pos, length))
            return false;
        if (length > (m_objectsEnd - pos) / m_refSize / (isArray ? 1 : 2))
            return false;
        const uint64_t refs = isArray ? length : 2 * length;
        children.reserve(size_t(refs));
        for (uint64_t i = 0; i < refs; ++i) {
            const uint64_t child = bigEndian(m_data + pos + i * m_refSize, m_refSize);
            if (child >= m_count)
                return false;
            children.push_back(size_t(child));
        }
        return true;
    }

    // Height: the containers on the longest chain down from an object, itself included (0 for anything
    // else). The stack holds the containers being walked, so its size is the depth of the next one.
    bool walk(size_t top)
    {
        std::vector<Frame> stack;
        const auto enter = [this, &stack](size_t object) {
            Frame frame {object, {}};
            bool container = false;
            if (!childrenOf(object, frame.children, container))
                return false;
            if (!container) {
                m_height[object] = 0;
                m_nodes[object] = 1;
                return stack.empty() || ++stack.back().nodes <= kMaxNodes;
            }
            if (stack.size() >= m_limit)
                return false;
            m_height[object] = kOnStack;
            stack.push_back(std::move(frame));
            return true;
        };
        if (!enter(top))
            return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.children.size()) {
                const int height = frame.below + 1;
                const uint64_t nodes = frame.nodes;
                m_height[frame.object] = height;
                m_nodes[frame.object] = nodes;
                stack.pop_back();
                if (!stack.empty()) {
                    stack.back().below = std::max(stack.back().below, height);
                    if ((stack.back().nodes += nodes) > kMaxNodes)
                        return false;
                }
                continue;
            }
            const size_t child = frame.children[frame.next++];
            const int known = m_height[child];
            if (known == kOnStack)
                return false;
            if (known == kUnvisited) {
                if (!enter(child))
                    return false;
                continue;
            }
            if (stack.size() + size_t(known) > m_limit || (frame.nodes += m_nodes[child]) > kMaxNodes)
                return false;
            frame.below = std::max(frame.below, known);
        }
        return true;
    }

    const unsigned char* m_data;
    size_t m_size;
    unsigned m_limit;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    const unsigned char* m_table = nullptr;
    size_t m_count = 0;
    size_t m_objectsEnd = 0;
    std::vector<int> m_height;
    std::vector<uint64_t> m_nodes;
};

} // namespace

bool PropListDepthWithin(const char* data, size_t size, unsigned limit)
{
    if (!data || size == 0 || limit == 0)
        return false;
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0)
        return BinaryDepthScan(reinterpret_cast<const unsigned char*>(data), size, limit).run();
    // XML has no NUL character; libplist would keep one inside a string and then fail an assertion on it.
    if (std::memchr(data, 0, size))
        return false;
    return XmlDepthScan(std::string_view(data, size), limit).run();
}

} // namespace KorvaneFramework
