#pragma once

#include "tests/support/CupsScheduler.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>

namespace nexolt::testsupport {

// Three realistic printers behind a scheduler, for the demo and the application's tests:
// - "Korvane_KC_2860": a colour multifunction device in the warning state "Toner is low", toners at
//   different levels (yellow nearly empty), three trays whose sensor reports paper, its own picture, job
//   accounting on, an address book and fonts, macros and forms in its memory;
// - "Korvane_KM_1710": a mono printer, ready, one toner and one tray, its own picture;
// - "Korvane_KM_1710_Annex": a printer that is switched off (nothing answers at its address), known by its
//   queue's URI.
// Everything it started stops with it.
class DemoPrinters
{
public:
    static constexpr const char* kColourQueue = "Korvane_KC_2860";
    static constexpr const char* kMonoQueue = "Korvane_KM_1710";
    static constexpr const char* kOffQueue = "Korvane_KM_1710_Annex";
    static constexpr const char* kColourName = "Office KC-2860 MFP";
    static constexpr const char* kMonoName = "Reception KM-1710";
    static constexpr const char* kOffName = "Annex KM-1710";
    // The colour device's job-accounting account; any other ID or password has no quota there.
    static constexpr const char* kJobAccountID = "1234";
    static constexpr const char* kJobAccountPassword = "5678";

    // Starts both devices and adds the three queues to the scheduler; picturesFolder holds the devices'
    // pictures "KC-2860.png" and "KM-1710.png" (without them the devices show none).
    DemoPrinters(CupsScheduler& scheduler, const std::string& picturesFolder);

    // The colour device alone, as the demo runs it.
    static std::unique_ptr<SimulatedDevice> startColourDevice(const std::string& picturesFolder);

    // The maker's manual of the colour model and the help index beside the application, as an installation
    // of the maker's printer software puts them under the system root: the guide button then has pages to
    // open, and Help its start page.
    static void writeSampleManuals(const std::filesystem::path& systemRoot, const std::string& edition);

    SimulatedDevice& colour() { return *m_colour; }
    SimulatedDevice& mono() { return *m_mono; }
    const std::string& offAddress() const { return m_off.text(); }

private:
    TempFolder m_ppds {"nexolt-demo-ppd"};
    std::unique_ptr<SimulatedDevice> m_colour;
    std::unique_ptr<SimulatedDevice> m_mono;
    // Leased so that nothing else answers there.
    LoopbackAddress m_off;
};

} // namespace nexolt::testsupport
