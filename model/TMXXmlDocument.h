#pragma once

#include <memory>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node;
struct xml_parse_result;
} // namespace pugi

// The one way a device or settings document is parsed, on pugixml and the standard library alone (the
// command filter parses its status document here too).
class TMXXmlDocument
{
public:
    // Deepest element nesting read from a document (the root counting as 1), the default limit of conforming
    // XML readers such as libxml2; the device documents nest a handful of levels.
    static constexpr int kMaximumDepth = 256;

    // True when no element lies more than limit levels deep, top counting as level 1. Judged without
    // recursion, so that code which recurses over the tree afterwards can rely on it.
    static bool isNestedWithin(const pugi::xml_node& top, int limit);
    // Null for an empty document or one over the suite's document cap; never loads a DTD nor expands an
    // entity but the predefined ones and character references. result receives the parse's outcome: a
    // document cut short keeps what was read.
    static std::shared_ptr<pugi::xml_document> load(std::string_view bytes, pugi::xml_parse_result* result);
    // Parsed without error and nested no deeper than kMaximumDepth; null otherwise.
    static std::shared_ptr<pugi::xml_document> loadWhole(std::string_view bytes);
};
