#pragma once

namespace nexolt::fuzz {

// A property the target asserts: its failure is a finding like a crash.
inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace nexolt::fuzz
