#pragma once

#include <cstddef>

namespace KorvaneFramework {

// Deepest nesting accepted in a property-list document: elements of an XML list (the plist element
// included), containers of a binary one. The lists of this system nest a few levels; a deeper document is
// refused before any parser recurses into it.
constexpr unsigned kMaxPropListDepth = 128;

// True when the bytes are an XML or binary ("bplist00") property list whose nesting stays within limit.
// Judged without recursion; an XML document whose markup does not nest properly, or a binary one whose
// objects point outside it or at themselves, is refused as well, and so is a list with a NUL character in
// a text (libplist keeps it inside the string and then fails an assertion when the text is read).
bool PropListDepthWithin(const char* data, size_t size, unsigned limit = kMaxPropListDepth);

} // namespace KorvaneFramework
