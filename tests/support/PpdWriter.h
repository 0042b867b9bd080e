#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nexolt::testsupport {

// What a fixture PPD says about its printer.
struct PpdDescription
{
    std::string manufacturer = "Korvane";
    std::string model = "KC-2860 MFP";
    // The scheduler reports it as printer-make-and-model; empty: "<manufacturer> <model>".
    std::string nickName;
    // Adds *cupsFax: "true", which marks a fax queue.
    bool fax = false;
    // Written as they are, after the standard lines (e.g. "*cupsFax: \"True\"").
    std::vector<std::string> extraLines;
};

// Writes a minimal PPD that the scheduler accepts for a queue. Throws std::invalid_argument for a text that
// holds a double quote or a line break, and std::runtime_error when the file cannot be written.
void writePpd(const std::filesystem::path& file, const PpdDescription& description);

} // namespace nexolt::testsupport
