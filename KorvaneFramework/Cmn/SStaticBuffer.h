#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace KorvaneFramework::Common {

// A fixed array of N elements inside the object, set to Fill at first (a local IPv4 or IPv6 address).
template <typename T, size_t N, T Fill = T {}> class SStaticBuffer
{
public:
    SStaticBuffer() { m_elements.fill(Fill); }

    // The first length elements from source, the rest Fill; a source longer than the array is refused and
    // changes nothing.
    bool init(const T* source, size_t length)
    {
        if (length > N || (length && !source))
            return false;
        m_elements.fill(Fill);
        std::copy(source, source + length, m_elements.begin());
        return true;
    }

    static constexpr size_t size() { return N; }
    T* getPtr() { return m_elements.data(); }
    const T* getConstPtr() const { return m_elements.data(); }
    T& operator[](size_t i) { return m_elements[i]; }
    const T& operator[](size_t i) const { return m_elements[i]; }

private:
    std::array<T, N> m_elements;
};

} // namespace KorvaneFramework::Common
