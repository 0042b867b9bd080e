// One ReportLevels of the command filter, run as the scheduler runs it against a simulated device, beside
// the floor: snmpget of the same status value plus curl of the same status document, each a program of its
// own. Every program is started the same lean way, its output thrown away, so the ratio compares the
// programs and not the harness. The filter does in one process what the floor does in two, so it may take
// no longer than they do together: the limit is 1.
#include "tests/support/ChildProcess.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/PpdWriter.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace nexolt::testsupport;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the program to its end with its output going nowhere; its exit code.
int run(const char* program, std::vector<std::string> argv,
    const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> arguments = pointers(argv);
    std::vector<char*> variables = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, program, &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Setup
{
    Setup()
    {
        writePpd(folder / "queue.ppd", {});
        std::ofstream(folder / "commands") << "#CUPS-COMMAND\nReportLevels\n";
        environment = {
            "PPD=" + (folder / "queue.ppd").string(), "DEVICE_URI=socket://" + device.address() + ":9100"};
    }

    std::vector<std::string> arguments() const
    {
        return {"Korvane_Queue", "1", "bench", "ReportLevels", "1", "", (folder / "commands").string()};
    }

    // What the filter answers, to see that it reads the device at all.
    std::string answer() const
    {
        ChildProcess::Options options;
        options.program = TRELLICK_PATH;
        for (const std::string& variable : environment) {
            const size_t equals = variable.find('=');
            options.environment.emplace_back(variable.substr(0, equals), variable.substr(equals + 1));
        }
        options.standardOutput = folder / "stdout";
        return ChildProcess::run(arguments(), std::chrono::seconds(60), options).output;
    }

    void trellick() const { run(TRELLICK_PATH, arguments(), environment); }

    void floor() const
    {
        run("snmpget", {"snmpget", "-m", "", "-v1", "-c", "public", "-Ox", device.address(), oids::kStatus});
        run("curl", {"curl", "-s", "-o", "/dev/null", "http://" + device.address() + "/glimra/gx.xml"});
    }

    TempFolder folder {"nexolt-trellick-bench"};
    SimulatedDevice device;
    std::vector<std::string> environment;
};

void ReportLevels(benchmark::State& state)
{
    static Setup setup;
    const std::string answer = setup.answer();
    if (answer.find("marker-levels=") == std::string::npos) {
        state.SkipWithError(("the filter did not report the levels: " + answer).c_str());
        return;
    }
    Clock::duration ours {};
    Clock::duration floor {};
    for (auto _ : state) {
        const auto start = Clock::now();
        setup.trellick();
        const auto middle = Clock::now();
        setup.floor();
        floor += Clock::now() - middle;
        ours += middle - start;
    }
    state.counters["ratio"] = double(ours.count()) / double(floor.count() ? floor.count() : 1);
    state.counters["limit"] = 1.0;
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / runs;
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / runs;
}

} // namespace

BENCHMARK(ReportLevels)->Unit(benchmark::kMillisecond);
