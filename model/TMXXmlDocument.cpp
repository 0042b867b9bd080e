/*
 * Parses bytes into a shared pugixml tree and measures how deep its elements nest. load applies
 * the size limits and returns whatever tree the parse left, with the outcome in result. loadWhole
 * builds on it and turns a parse error or too deep a nesting into null.
 */
#include "model/TMXXmlDocument.h"

#include "KorvaneFramework/Cmn/KFConstants.h"

#include <pugixml.hpp>

bool TMXXmlDocument::isNestedWithin(const pugi::xml_node& top, int limit)
{
    pugi::xml_node node = top;
    // Only elements count, so a document node starts at 0: with a root a holding b, depth runs 0,
    // 1, 2, and a limit of 1 fails at b.
    int depth = top.type() == pugi::node_element ? 1 : 0;
    while (node) {
        if (depth > limit)
            return false;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            depth += child.type() == pugi::node_element ? 1 : 0;
            continue;
        }
        // Climbs to the nearest node with a next sibling, giving back one level per element left.
        // Stopping at top keeps the walk out of top's own siblings.
        while (node && node != top && !node.next_sibling()) {
            depth -= node.type() == pugi::node_element ? 1 : 0;
            node = node.parent();
        }
        if (!node || node == top)
            break;
        depth -= node.type() == pugi::node_element ? 1 : 0;
        node = node.next_sibling();
        depth += node.type() == pugi::node_element ? 1 : 0;
    }
    return true;
}

std::shared_ptr<pugi::xml_document> TMXXmlDocument::load(
    std::string_view bytes, pugi::xml_parse_result* result)
{
    // result stays untouched on this path, so callers test the pointer first.
    if (bytes.empty() || bytes.size() > size_t(KorvaneFramework::kMaximumDocumentSize))
        return nullptr;
    auto document = std::make_shared<pugi::xml_document>();
    // The default options read no DOCTYPE into the tree and expand no entity but the predefined ones.
    *result = document->load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    return document;
}

std::shared_ptr<pugi::xml_document> TMXXmlDocument::loadWhole(std::string_view bytes)
{
    pugi::xml_parse_result result;
    auto document = load(bytes, &result);
    if (!document || result.status != pugi::status_ok || !isNestedWithin(*document, kMaximumDepth))
        return nullptr;
    return document;
}
