#include "KorvaneFramework/Linux/KFPropListValues.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace KorvaneFramework {

bool PropertyIsLargeUnsigned(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return false;
    uint64_t bits = 0;
    plist_get_uint_val(node, &bits);
    if (bits <= uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    // libplist 2.2 keeps both a negative number and one above INT64_MAX in the same 64 bits (saturating
    // larger ones); only its writer tells them apart, by the sign it writes.
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    const bool large = xml && std::string_view(xml, length).find("<integer>-") == std::string_view::npos;
    plist_to_xml_free(xml);
    return large;
}

void DictionaryForEach(plist_t dictionary, const std::function<void(const char* key, plist_t value)>& visit)
{
    plist_dict_iter items = nullptr;
    plist_dict_new_iter(dictionary, &items);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dictionary, items, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        visit(key, value);
        std::free(key);
    }
    std::free(items);
}

} // namespace KorvaneFramework
