#pragma once

#include "KorvaneFramework/Cmn/KFStringEnums.h"
#include "KorvaneFramework/Cmn/KFStringRoutines.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFCharAllocator.h"
#include "KorvaneFramework/Cmn/TKFCharTraits.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace KorvaneFramework::Inner {

// A NUL-terminated text in an owned buffer of recorded size (not a counted string: the length is always the
// number of characters before the first NUL). Failure (no memory, a bad argument) is a false result; nothing
// throws. An empty string owns no memory and still reads as a valid empty text.
template <typename CharT, typename Traits = TKFCharTraits<CharT>,
    typename Allocator = TKFCharAllocator<CharT>>
class TKFString
{
public:
    using value_type = CharT;
    // The position the searches give when nothing is found.
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    TKFString() = default;
    TKFString(const CharT* text) { assign(text); }
    TKFString(const TKFString& other) { assign(other, 0); }
    TKFString(TKFString&& other) noexcept
        : m_pData(std::exchange(other.m_pData, nullptr)), m_nCapacity(std::exchange(other.m_nCapacity, 0))
    { }
    ~TKFString() { clear(); }

    TKFString& operator=(const TKFString& other)
    {
        assign(other, 0);
        return *this;
    }
    TKFString& operator=(TKFString&& other) noexcept
    {
        if (this != &other) {
            clear();
            m_pData = std::exchange(other.m_pData, nullptr);
            m_nCapacity = std::exchange(other.m_nCapacity, 0);
        }
        return *this;
    }

    // The text, never null.
    const CharT* c_str() const { return m_pData ? m_pData : emptyText(); }
    // The buffer for writing (null while the string owns none); a writer keeps a NUL inside capacity().
    CharT* data() { return m_pData; }
    uint32_t length() const { return m_pData ? uint32_t(Traits::boundedLength(m_pData, m_nCapacity)) : 0; }
    // Characters of the buffer, terminator included; 0 when the string owns no buffer.
    uint32_t capacity() const { return m_nCapacity; }
    bool empty() const { return m_nCapacity == 0 || m_pData[0] == 0; }

    void clear()
    {
        Allocator::deallocate(m_pData);
        m_pData = nullptr;
        m_nCapacity = 0;
    }

    // Makes the buffer n characters long, keeping it when it already is; a new buffer holds an empty text.
    bool allocBuffer(uint32_t n)
    {
        if (m_nCapacity == n)
            return n != 0;
        clear();
        if (n == 0)
            return false;
        CharT* buffer = Allocator::allocate(n);
        if (!buffer)
            return false;
        buffer[0] = 0;
        m_pData = buffer;
        m_nCapacity = n;
        return true;
    }

    // As allocBuffer (n), then every character is set to fill except the last, which stays a terminator.
    bool allocBuffer(uint32_t n, CharT fill)
    {
        if (!allocBuffer(n))
            return false;
        Traits::fill(m_pData, n - 1, fill);
        m_pData[n - 1] = 0;
        return true;
    }

    // A null or empty text clears the string.
    bool assign(const CharT* text)
    {
        if (!text || !*text) {
            clear();
            return true;
        }
        const size_t length = Traits::length(text);
        if (length >= npos) {
            clear();
            return false;
        }
        return store(text, uint32_t(length), uint32_t(length) + 1);
    }

    // At most n characters of text (a NUL among them ends it) in a buffer of n + 1 characters.
    bool assign(const CharT* text, uint32_t n)
    {
        if (!text)
            return false;
        if (n == 0) {
            clear();
            return true;
        }
        if (n == npos) {
            clear();
            return false;
        }
        return store(text, uint32_t(Traits::boundedLength(text, n)), n + 1);
    }

    // n copies of fill.
    bool assign(uint32_t n, CharT fill)
    {
        if (n == 0) {
            clear();
            return true;
        }
        return n != npos && allocBuffer(n + 1, fill);
    }

    // The other string's text from pos on; pos beyond its length is refused and changes nothing.
    bool assign(const TKFString& other, uint32_t pos)
    {
        if (pos > other.length())
            return false;
        return assign(other.c_str() + pos);
    }

    // Appends text; the string stays unchanged when there is no room to be had.
    TKFString& append(const CharT* text)
    {
        if (!text || !*text)
            return *this;
        const uint64_t oldLength = length();
        const uint64_t addLength = Traits::length(text);
        if (oldLength + addLength + 1 >= npos)
            return *this;
        // The text may be a part of this string, whose buffer reserve replaces.
        const bool inside = m_pData && !std::less<const CharT*>()(text, m_pData)
            && std::less<const CharT*>()(text, m_pData + m_nCapacity);
        const size_t offset = inside ? size_t(text - m_pData) : 0;
        if (!reserve(uint32_t(oldLength + addLength + 1), 0))
            return *this;
        Traits::copy(m_pData + oldLength, inside ? m_pData + offset : text, size_t(addLength) + 1);
        return *this;
    }

    // Grows the buffer to n characters, the added ones set to fill; the text stays.
    bool reserve(uint32_t n, CharT fill)
    {
        if (m_nCapacity >= n)
            return true;
        return replaceBuffer(n, m_nCapacity, fill);
    }

    // Makes the buffer exactly n characters long; a shorter buffer cuts the text to at most n - 1
    // characters.
    bool resize(uint32_t n, CharT fill)
    {
        if (m_nCapacity == n)
            return true;
        if (n == 0) {
            clear();
            return true;
        }
        return replaceBuffer(n, m_nCapacity < n ? m_nCapacity : n, fill);
    }

    // At most count characters of the text from pos on; pos beyond the length gives an empty string.
    TKFString copy(uint32_t pos, uint32_t count) const
    {
        TKFString result;
        if (pos <= length()) {
            const uint32_t available = m_nCapacity - pos;
            result.assign(c_str() + pos, available < count ? available : count);
        }
        return result;
    }

    ECompareResult::E compare(uint32_t pos, const CharT* text, ECaseSensitivity::E cs) const
    {
        const bool textEmpty = !text || !*text;
        if (empty() || pos > length())
            return textEmpty ? ECompareResult::Equal : ECompareResult::Less;
        if (textEmpty)
            return ECompareResult::Greater;
        return ECompareResult::E(KFStringRoutines::Compare(m_pData + pos, text, cs));
    }

    ECompareResult::E compare(uint32_t pos, const TKFString& other, ECaseSensitivity::E cs) const
    {
        return compare(pos, other.c_str(), cs);
    }

    // Searches match exactly whatever cs says.
    uint32_t find_first_not_of(const CharT* chars, uint32_t pos, ECaseSensitivity::E /*cs*/) const
    {
        const uint32_t end = length();
        if (empty() || pos > end)
            return npos;
        for (uint32_t i = pos; i < end; ++i) {
            if (!contains(chars, m_pData[i]))
                return i;
        }
        return npos;
    }

    uint32_t find_last_not_of(const CharT* chars, uint32_t pos, ECaseSensitivity::E /*cs*/) const
    {
        const uint32_t end = length();
        if (empty() || pos > end)
            return npos;
        for (uint32_t i = end; i > pos; --i) {
            if (!contains(chars, m_pData[i - 1]))
                return i - 1;
        }
        return npos;
    }

    // The order of the framework's tables keyed by text: exact comparison from position 0.
    friend bool operator<(const TKFString& a, const TKFString& b)
    {
        return a.compare(0, b, ECaseSensitivity::Zero) == ECompareResult::Less;
    }

private:
    static const CharT* emptyText()
    {
        static constexpr CharT kEmpty[1] = {};
        return kEmpty;
    }

    static bool contains(const CharT* chars, CharT c)
    {
        for (; chars && *chars; ++chars) {
            if (*chars == c)
                return true;
        }
        return false;
    }

    // Makes the buffer `size` characters long holding `count` characters of text and NULs behind them. The
    // text may lie inside the current buffer. A failed allocation leaves the string empty.
    bool store(const CharT* text, uint32_t count, uint32_t size)
    {
        if (m_nCapacity != size) {
            CharT* buffer = Allocator::allocate(size);
            if (!buffer) {
                clear();
                return false;
            }
            Traits::copy(buffer, text, count);
            clear();
            m_pData = buffer;
            m_nCapacity = size;
        } else {
            Traits::copy(m_pData, text, count);
        }
        Traits::fill(m_pData + count, size - count, 0);
        return true;
    }

    // Replaces the buffer by one of n characters that starts with `keep` old characters, the rest set to
    // fill. A string that had no buffer keeps an empty text. A failed allocation changes nothing.
    bool replaceBuffer(uint32_t n, uint32_t keep, CharT fill)
    {
        CharT* buffer = Allocator::allocate(n);
        if (!buffer)
            return false;
        if (keep)
            Traits::copy(buffer, m_pData, keep);
        Traits::fill(buffer + keep, n - keep, fill);
        if (m_nCapacity == 0)
            buffer[0] = 0;
        else if (keep == n)
            buffer[n - 1] = 0;
        clear();
        m_pData = buffer;
        m_nCapacity = n;
        return true;
    }

    CharT* m_pData = nullptr;
    uint32_t m_nCapacity = 0;
};

extern template class TKFString<Common::STypes::AChar>;
extern template class TKFString<Common::STypes::WChar>;

} // namespace KorvaneFramework::Inner

namespace KorvaneFramework {

// The framework's narrow text.
using TKFString = Inner::TKFString<Common::STypes::AChar>;
// The framework's wide (UTF-32) text.
using TKFWString = Inner::TKFString<Common::STypes::WChar>;

} // namespace KorvaneFramework
