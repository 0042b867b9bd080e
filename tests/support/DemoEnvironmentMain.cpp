// The demo's world: a private scheduler with queues at simulated Korvane devices, and the outside scan/fax
// and screen-print services and the daemon manager on a private session bus, for one command.
//   nexolt-demo-env -- COMMAND [ARGUMENTS...]
// Starts a colour device, a mono device and a queue whose device is switched off (DemoPrinters), and the
// three fake services; with NEXOLT_SYSTEM_ROOT set, puts a sample manual and help there. Runs the command
// with CUPS_SERVER naming the scheduler and DBUS_SESSION_BUS_ADDRESS the bus, and stops everything when
// the command ends or on SIGINT/SIGTERM.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/CupsScheduler.h"
#include "tests/support/DemoPrinters.h"
#include "tests/support/SessionBus.h"

using namespace nexolt::testsupport;

namespace {

volatile sig_atomic_t gStopRequested = 0;

void requestStop(int)
{
    gStopRequested = 1;
}

} // namespace

int main(int argc, char* argv[])
{
    int first = 1;
    while (first < argc && std::string(argv[first]) != "--")
        ++first;
    if (first + 1 >= argc) {
        std::cerr << "usage: nexolt-demo-env -- COMMAND [ARGUMENTS...]" << std::endl;
        return 2;
    }
    std::vector<char*> command(argv + first + 1, argv + argc);
    command.push_back(nullptr);

    try {
        if (const char* root = std::getenv("NEXOLT_SYSTEM_ROOT"); root && *root)
            DemoPrinters::writeSampleManuals(root, NEXOLT_EDITION);
        CupsScheduler scheduler;
        DemoPrinters printers(scheduler, NEXOLT_DEVICE_PICTURES_DIR);
        std::cout << "nexolt-demo-env: scheduler at " << scheduler.serverName() << "; devices at "
                  << printers.colour().address() << " (colour), " << printers.mono().address() << " (mono), "
                  << printers.offAddress() << " (switched off)" << std::endl;

        SessionBus bus;
        bus.exportAddress();
        ChildProcess scanFax({NEXOLT_FAKES_BIN_DIR "/nexolt-fake-dev2pc"});
        ChildProcess screenPrint({NEXOLT_FAKES_BIN_DIR "/nexolt-fake-scrprtmon"});
        // Already running, as after a login that starts it: the screenshot tour launches nothing, and the
        // scan and fax panes open only while it runs. Told to exit, it answers as it leaves, which ends
        // nexolt's quit at once.
        ChildProcess daemonManager({NEXOLT_FAKES_BIN_DIR "/nexolt-fake-daemonmanager", "--bus-name",
            "com." NEXOLT_EDITION ".NXM.DaemonManager", "--exit-answer", "EXITED"});
        if (!scanFax.waitForOutput("ready", std::chrono::seconds(10))
            || !screenPrint.waitForOutput("ready", std::chrono::seconds(10))
            || !daemonManager.waitForOutput("ready", std::chrono::seconds(10)))
            throw std::runtime_error("the fake outside services did not start");
        std::cout << "nexolt-demo-env: scan/fax and screen-print services on " << bus.address() << std::endl;

        struct sigaction action{};
        action.sa_handler = requestStop;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);

        const pid_t child = fork();
        if (child == 0) {
            signal(SIGINT, SIG_DFL);
            signal(SIGTERM, SIG_DFL);
            execvp(command[0], command.data());
            std::cerr << "nexolt-demo-env: cannot run " << command[0] << std::endl;
            _exit(127);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (gStopRequested)
                kill(child, SIGTERM);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    } catch (const std::exception& error) {
        std::cerr << "nexolt-demo-env: " << error.what() << std::endl;
        return 1;
    }
}
