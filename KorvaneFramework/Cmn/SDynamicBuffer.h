#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

namespace KorvaneFramework::Common {

// A growable array of elements that owns them; new elements are zero. Used for raw bytes of answers, device
// texts and addresses. Failures (no memory) leave the buffer as it was and are told by the result.
template <typename T> class SDynamicBuffer
{
public:
    SDynamicBuffer() = default;
    // count zero elements; an empty buffer when there is no memory for them.
    explicit SDynamicBuffer(size_t count) { resize(count); }
    SDynamicBuffer(size_t count, T value)
    {
        if (resize(count))
            m_elements.assign(count, value);
    }

    size_t size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }
    void clear() { m_elements.clear(); }
    bool resize(size_t count)
    {
        try {
            m_elements.resize(count, T {});
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
    }

    T& operator[](size_t i) { return m_elements[i]; }
    const T& operator[](size_t i) const { return m_elements[i]; }

    // The address of element i, or null when there is no such element.
    T* getPtr(size_t i) { return i < size() ? &m_elements[i] : nullptr; }
    void* getVoidPtr(size_t i) { return getPtr(i); }
    const T* getConstPtr(size_t i) const { return i < size() ? &m_elements[i] : nullptr; }
    const void* getConstVoidPtr(size_t i) const { return getConstPtr(i); }

private:
    std::vector<T> m_elements;
};

} // namespace KorvaneFramework::Common
