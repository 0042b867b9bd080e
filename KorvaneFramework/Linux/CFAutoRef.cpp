/*
 * Replaces the held node, copying before freeing because the new node may lie inside the old.
 */
#include "KorvaneFramework/Linux/CFAutoRef.h"

namespace KorvaneFramework {

void CFAutoRef::attach(plist_t node, bool retain)
{
    if (node == m_node && !retain)
        return;
    plist_t held = retain && node ? plist_copy(node) : node;
    if (m_node)
        plist_free(m_node);
    m_node = held;
}

} // namespace KorvaneFramework
