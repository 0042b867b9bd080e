// What nexolt costs while nobody uses it: in the demo world, its screenshot tour leaves each window a user
// most often leaves open alone for 10 s once it has filled (the basic window on the colour printer, the
// order window, the advanced window's Home, device-settings, scan, fax and job-accounting panes) and says
// what processor time the whole program used meanwhile. Each share of one core is reported beside its
// limit of 1% and fails above it, offscreen and, where Xvfb is installed, at a private X display of its
// own, where every paint really reaches a display.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace nexolt::testsupport;

namespace {

constexpr int kIdleSeconds = 10;
constexpr double kLimitPercent = 1.0;
// The whole tour with its seven idle spells, the switched-off printer's waits and the device settings.
constexpr auto kTourWithin = std::chrono::minutes(6);

const char* const kWindows[] = {
    "basic window",
    "order supplies",
    "advanced window, scan to PC",
    "advanced window, fax to PC",
    "advanced window, job accounting",
    "advanced window, home",
    "advanced window, device settings",
};

std::optional<std::filesystem::path> inPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// A private X server on a display number it picks itself; stopped with the bench.
class PrivateDisplay
{
public:
    explicit PrivateDisplay(const std::filesystem::path& xvfb)
        : m_server({xvfb.string(), "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"})
    {
        // The number comes alone on a line of standard output, which the server's warnings may precede.
        static const std::regex number("(^|\n)([0-9]+)\n");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (size_t lines = 1; m_display.empty(); ++lines) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !m_server.waitForOutput("\n", left, lines))
                break;
            const std::string said = m_server.output();
            if (std::smatch found; std::regex_search(said, found, number))
                m_display = ":" + found[2].str();
        }
    }
    // Empty when the server did not start.
    const std::string& display() const { return m_display; }

private:
    ChildProcess m_server;
    std::string m_display;
};

// Share of one core that nexolt used in each idle spell, by window; empty when the tour did not run through.
std::map<std::string, double> idleShares(const std::vector<std::pair<std::string, std::string>>& platform,
                                         std::string& output)
{
    const TempFolder home {"nexolt-idle-bench"};
    const std::string folder = home.path().string();
    ChildProcess::Options options;
    options.environment = {{"NEXOLT_SYSTEM_ROOT", NEXOLT_ROOT_DIR},
                           {"NEXOLT_TOUR_IDLE_SECONDS", std::to_string(kIdleSeconds)},
                           {"HOME", folder},
                           {"XDG_CONFIG_HOME", folder + "/config"},
                           {"XDG_DATA_HOME", folder + "/data"},
                           {"XDG_CACHE_HOME", folder + "/cache"}};
    options.environment.insert(options.environment.end(), platform.begin(), platform.end());
    ChildProcess tour({NEXOLT_DEMO_ENV_PATH, "--", NEXOLT_PATH, "--screenshots", folder + "/screenshots"},
                      options);
    const std::optional<int> status = tour.wait(kTourWithin);
    output = tour.output();
    std::map<std::string, double> shares;
    if (status != 0)
        return shares;
    static const std::regex line("nexolt: idle (.+): cpu ([0-9]+) ms in ([0-9]+) ms");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        const double used = std::stod((*it)[2]);
        const double passed = std::stod((*it)[3]);
        shares[(*it)[1]] = passed > 0 ? 100.0 * used / passed : 0;
    }
    return shares;
}

void reportShares(benchmark::State& state, const std::string& platform,
                  const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::string output;
    std::map<std::string, double> shares;
    for (auto _ : state)
        shares = idleShares(environment, output);
    std::vector<std::string> missing;
    bool over = false;
    for (const char* window : kWindows) {
        const auto found = shares.find(window);
        if (found == shares.end()) {
            missing.emplace_back(window);
            continue;
        }
        std::string counter = window;
        for (char& c : counter)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        state.counters[counter + "_%"] = found->second;
        over = over || found->second > kLimitPercent;
        std::fprintf(stderr, "%s: %s idle at %.2f%% of one core (limit %.0f%%)\n", platform.c_str(), window,
                     found->second, kLimitPercent);
    }
    state.counters["limit_%"] = kLimitPercent;
    if (!missing.empty()) {
        std::fprintf(stderr, "%s: the tour did not reach %s; its output:\n%s\n", platform.c_str(),
                     missing.front().c_str(), output.c_str());
        state.SkipWithError("the tour did not leave every window idle");
    } else if (over) {
        state.SkipWithError("a window uses more than its limit while idle");
    }
}

void BM_IdleWindowsOffscreen(benchmark::State& state)
{
    reportShares(state, "offscreen", {{"QT_QPA_PLATFORM", "offscreen"}});
}
BENCHMARK(BM_IdleWindowsOffscreen)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleWindowsAtXvfb(benchmark::State& state)
{
    const std::optional<std::filesystem::path> xvfb = inPath("Xvfb");
    if (!xvfb) {
        state.SkipWithError("Xvfb is not installed");
        for (auto _ : state) {
        }
        return;
    }
    const PrivateDisplay display(*xvfb);
    if (display.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        for (auto _ : state) {
        }
        return;
    }
    reportShares(state, "Xvfb " + display.display(),
                 {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display.display()}, {"WAYLAND_DISPLAY", ""}});
}
BENCHMARK(BM_IdleWindowsAtXvfb)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
