// Property lists, XML and binary, as the platform module turns them into value trees and the framework's
// reader and typed getters take them. A tree that was read must write back as XML that reads to the same
// tree: after one trip through XML the text no longer changes.
#include "KorvaneFramework/Linux/KFDictionary.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "platform/core/PropertyList.h"

#include <QByteArray>

#include <cstdint>
#include <string_view>

using namespace KorvaneFramework;

using nexolt::fuzz::check;

namespace {

// Every typed getter on the value under key, and on the elements of an array.
void readTyped(plist_t dictionary, const char* key)
{
    uint16_t word = 0;
    uint32_t dword = 0;
    int32_t number = 0;
    bool flag = false;
    char text[64];
    unsigned char pascal[256];
    plist_t node = nullptr;
    DictionaryGetUInt16(dictionary, key, word);
    DictionaryGetDWORD(dictionary, key, dword);
    DictionaryGetInt32(dictionary, key, number);
    DictionaryGetULong(dictionary, key, number);
    DictionaryGetBoolean(dictionary, key, flag);
    DictionaryGetCString(dictionary, key, text, sizeof text);
    DictionaryGetPString(dictionary, key, pascal, sizeof pascal);
    DictionaryGetPString(dictionary, key, pascal, 8);
    DictionaryGetCFString(dictionary, key, node);
    DictionaryGetCFData(dictionary, key, node);
    DictionaryGetDictionary(dictionary, key, node);
    if (DictionaryGetArray(dictionary, key, node)) {
        for (uint32_t i = 0; i < plist_array_get_size(node) && i < 16; ++i) {
            plist_t element = plist_array_get_item(node, i);
            int64_t value = 0;
            PropertyGetInteger(element, INT32_MIN, INT32_MAX, value);
            PropertyGetCString(element, text, sizeof text);
            PropertyGetPString(element, pascal, sizeof pascal);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: reading past the input is seen.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariant tree = PropertyList::fromData(bytes);
    if (tree.isValid()) {
        const QByteArray xml = PropertyList::toXml(tree);
        if (!xml.isEmpty())
            check(PropertyList::toXml(PropertyList::fromData(xml)) == xml);
    }

    const std::string path
        = nexolt::fuzz::writeScratchFile("list.plist", std::string_view(bytes.constData(), size));
    const CFAutoRef root = GetPropListFromURL(URLRefFromCPath(path.c_str()));
    if (root && plist_get_node_type(root.get()) == PLIST_DICT) {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(root.get(), &it);
        for (int count = 0; count < 32; ++count) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(root.get(), it, &key, &value);
            if (!value) {
                free(key);
                break;
            }
            readTyped(root.get(), key);
            if (plist_get_node_type(value) == PLIST_DICT)
                readTyped(value, key);
            free(key);
        }
        free(it);
    }
    return 0;
}
