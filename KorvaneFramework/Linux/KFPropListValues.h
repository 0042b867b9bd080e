#pragma once

#include <plist/plist.h>

#include <functional>

namespace KorvaneFramework {

// True for an integer node written above INT64_MAX: its bits read as a negative number otherwise.
bool PropertyIsLargeUnsigned(plist_t node);

// Calls visit with each key and value of a dictionary node, in the dictionary's order; the node and its key
// stay the dictionary's.
void DictionaryForEach(plist_t dictionary, const std::function<void(const char* key, plist_t value)>& visit);

} // namespace KorvaneFramework
