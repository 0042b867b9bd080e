#pragma once

#include "KorvaneFramework/Cmn/STypes.h"

namespace KorvaneFramework::Logger {

// The console sink of the logger: the process's standard output.
class SDebugConsole
{
public:
    static constexpr const Common::STypes::AChar* lineTerminator = "\n";

    explicit SDebugConsole(bool enabled) : m_enabled(enabled) { }

    bool isEnabled() const { return m_enabled; }
    // Writes the text unchanged (never read as a format); false when disabled or for a null text.
    bool print(const Common::STypes::AChar* text) const;

private:
    bool m_enabled;
};

} // namespace KorvaneFramework::Logger
