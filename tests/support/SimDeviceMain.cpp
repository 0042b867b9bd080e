// A simulated Korvane device as a program of its own, for the demo:
//   nexolt-simdevice --address 127.0.0.N --profile colour|mono [--name NAME]
// It prints one line once the device answers and runs until SIGINT or SIGTERM.

#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "tests/support/SimulatedDevice.h"

using nexolt::testsupport::KorvaneDeviceProfile;
using nexolt::testsupport::SimulatedDevice;

namespace {

constexpr const char* kUsage
    = "usage: nexolt-simdevice --address 127.0.0.N --profile colour|mono [--name NAME]";

struct Arguments
{
    std::string address;
    std::string profile;
    std::string name;
};

// Reads the words in option-value pairs and gives nothing for a command line that main should
// answer with the usage text. A repeated option keeps its last value.
std::optional<Arguments> parse(int argc, char* argv[])
{
    Arguments arguments;
    // The bound keeps argv[i + 1] in range; a last word without a partner is left to the parity
    // check below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--address")
            arguments.address = argv[i + 1];
        else if (option == "--profile")
            arguments.profile = argv[i + 1];
        else if (option == "--name")
            arguments.name = argv[i + 1];
        else
            return std::nullopt;
    }
    if (argc % 2 != 1 || arguments.address.empty()
        || (arguments.profile != "colour" && arguments.profile != "mono"))
        return std::nullopt;
    return arguments;
}

KorvaneDeviceProfile profileOf(const Arguments& arguments)
{
    const bool named = !arguments.name.empty();
    if (arguments.profile == "colour")
        return named ? KorvaneDeviceProfile::colour(arguments.name) : KorvaneDeviceProfile::colour();
    return named ? KorvaneDeviceProfile::mono(arguments.name) : KorvaneDeviceProfile::mono();
}

} // namespace

int main(int argc, char* argv[])
{
    const std::optional<Arguments> arguments = parse(argc, argv);
    if (!arguments) {
        std::cerr << kUsage << std::endl;
        return 2;
    }
    // Blocked in every thread, the signals are taken only by sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of their creator, so this has to come before the device starts any.
    // A signal sent during startup stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        const KorvaneDeviceProfile profile = profileOf(*arguments);
        SimulatedDevice::Options options;
        options.address = arguments->address;
        SimulatedDevice device(profile, options);
        // std::endl flushes, so a parent reading a pipe sees the line while the program keeps
        // running.
        std::cout << "nexolt-simdevice: Korvane " << profile.model() << " ready at " << device.address()
                  << " (SNMP on UDP 161, HTTP on TCP 80)" << std::endl;
        int received = 0;
        // Leaving the try block after this destroys the device, which stops its servers before the
        // process returns 0.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        std::cerr << "nexolt-simdevice: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
