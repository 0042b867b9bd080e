#pragma once

#include <plist/plist.h>

namespace KorvaneFramework {

// True for an integer node written above INT64_MAX: its bits read as a negative number otherwise.
bool PropertyIsLargeUnsigned(plist_t node);

} // namespace KorvaneFramework
