#pragma once

#include <plist/plist.h>

#include <utility>

namespace KorvaneFramework {

// Owns one property-list node with everything below it, and frees it when done.
class CFAutoRef
{
public:
    CFAutoRef() = default;
    explicit CFAutoRef(plist_t node) : m_node(node) { }
    CFAutoRef(CFAutoRef&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) { }
    CFAutoRef& operator=(CFAutoRef&& other) noexcept
    {
        if (this != &other)
            attach(std::exchange(other.m_node, nullptr), false);
        return *this;
    }
    CFAutoRef(const CFAutoRef&) = delete;
    CFAutoRef& operator=(const CFAutoRef&) = delete;
    ~CFAutoRef() { attach(nullptr, false); }

    // Frees the held node and holds node instead. Nodes are not shared, so with retain the holder takes its
    // own copy and the caller keeps theirs; without, the holder takes the caller's node over.
    void attach(plist_t node, bool retain);
    plist_t get() const { return m_node; }
    explicit operator bool() const { return m_node != nullptr; }

private:
    plist_t m_node = nullptr;
};

} // namespace KorvaneFramework
