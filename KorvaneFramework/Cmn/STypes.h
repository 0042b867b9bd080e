#pragma once

namespace KorvaneFramework::Common::STypes {

// The framework's narrow character: one byte of a NUL-terminated text in the process locale's encoding.
using AChar = char;
// The framework's wide character: one UTF-32 code unit.
using WChar = wchar_t;

static_assert(sizeof(WChar) == 4, "wide texts are UTF-32");

} // namespace KorvaneFramework::Common::STypes
