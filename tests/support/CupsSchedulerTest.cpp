/*
 * Runs a real private cupsd and checks it from the outside, through the CUPS client library and
 * the lp and lpstat commands. The tests cover adding, listing and deleting queues, the delivery of
 * a job's bytes to a TCP service standing in for a printer, and a job sent to a stub backend.
 * Printing is asynchronous, so the job tests wait on a future or on the scheduler's log after lp
 * has returned.
 */
#include "tests/support/CupsScheduler.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/PpdWriter.h"
#include "tests/support/TcpService.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>

#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// What listQueues() keeps of a queue; a field stays empty when the response holds no such
// attribute.
struct QueueAttributes
{
    std::string deviceUri;
    std::string makeAndModel;
    std::string info;
};

// The scheduler's queues as the CUPS client library sees them through CUPS_SERVER, by name.
std::map<std::string, QueueAttributes> listQueues()
{
    std::map<std::string, QueueAttributes> result;
    // The default connection follows CUPS_SERVER. A failed request gives a null response, for
    // which the loop below does not run and the map comes back empty.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
    std::string name;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute;
         attribute = ippNextAttribute(response)) {
        // The response is one flat list in which nameless separators divide the printers; their
        // key becomes empty and matches nothing. Each printer-name switches the queue that the
        // values after it are stored under.
        const std::string key = ippGetName(attribute) ? ippGetName(attribute) : "";
        const char* value = ippGetString(attribute, 0, nullptr);
        if (key == "printer-name")
            name = value;
        else if (key == "device-uri")
            result[name].deviceUri = value;
        else if (key == "printer-make-and-model")
            result[name].makeAndModel = value;
        else if (key == "printer-info")
            result[name].info = value;
    }
    ippDelete(response);
    return result;
}

} // namespace

TEST(CupsScheduler, TakesQueuesThatClientsThenSee)
{
    TempFolder fixtures;
    const std::filesystem::path ppd = fixtures / "fax.ppd";
    writePpd(
        ppd, {.model = "KC-2860 MFP", .nickName = "Korvane KC-2860 MFP PS", .fax = true, .extraLines = {}});
    CupsScheduler scheduler;
    ASSERT_EQ(std::getenv("CUPS_SERVER"), scheduler.serverName());
    ASSERT_EQ(std::getenv("CUPS_SERVERROOT"), scheduler.serverRoot().string());

    // Only this queue has a PPD, whose nickname is expected back as the make and model.
    scheduler.addQueue({"Korvane_Fax", "socket://127.0.0.9:9100", ppd, "Front desk fax"});
    scheduler.addQueue("raw", "ipp://127.0.0.10/ipp/print");
    scheduler.addQueue("usb", "usb://Korvane/KM-1710?serial=ZB7Q1BKM200456");

    const std::map<std::string, QueueAttributes> queues = listQueues();
    // An exact count works because the scheduler is private: queues of the machine's own scheduler
    // would raise it.
    ASSERT_EQ(queues.size(), 3u);
    EXPECT_EQ(queues.at("Korvane_Fax").deviceUri, "socket://127.0.0.9:9100");
    EXPECT_EQ(queues.at("Korvane_Fax").makeAndModel, "Korvane KC-2860 MFP PS");
    EXPECT_EQ(queues.at("Korvane_Fax").info, "Front desk fax");
    EXPECT_EQ(queues.at("raw").deviceUri, "ipp://127.0.0.10/ipp/print");
    EXPECT_EQ(queues.at("usb").deviceUri, "usb://Korvane/KM-1710?serial=ZB7Q1BKM200456");

    // Finds the stored PPD through the environment variable, as the code under test would, rather
    // than through ppdPath().
    std::ifstream stored(std::string(std::getenv("CUPS_SERVERROOT")) + "/ppd/Korvane_Fax.ppd");
    const std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("*cupsFax: \"true\""), std::string::npos);

    const ChildProcess::Result lpstat = ChildProcess::run({"lpstat", "-h", scheduler.serverName(), "-v"});
    EXPECT_NE(lpstat.output.find("device for raw: ipp://127.0.0.10/ipp/print"), std::string::npos)
        << lpstat.output;

    scheduler.deleteQueue("raw");
    EXPECT_EQ(listQueues().count("raw"), 0u);
    // No backend file has this scheme's name, so the scheduler refuses the queue and lpadmin's
    // exit code becomes the exception.
    EXPECT_THROW(scheduler.addQueue("bad", "nosuchscheme://x"), std::runtime_error);
}

TEST(CupsScheduler, SocketQueuesDeliverJobsToTheDevicePort)
{
    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    // Declared before the service whose handler uses it, so it is destroyed after it. A promise
    // takes one value, so the test counts on a single connection.
    std::promise<std::string> job;
    TcpService printer(address.text(), 9100, [&](TcpConnection& connection) {
        std::string received;
        // An empty chunk ends the job; until then the pieces are joined, since TCP keeps no
        // message boundaries.
        for (std::string chunk = connection.read(); !chunk.empty(); chunk = connection.read())
            received += chunk;
        job.set_value(received);
    });
    TempFolder fixtures;
    const std::string data = "\x1B%-12345X@PJL INFO STATUS\r\n\x1B%-12345X";
    // The temporary stream closes at the end of this statement, so the file is complete before lp
    // reads it.
    std::ofstream(fixtures / "job.prn", std::ios::binary) << data;
    CupsScheduler scheduler;
    // The URI names no port, so the backend must fall back to 9100, where the service listens.
    scheduler.addQueue("pjl", "socket://" + address.text());

    const ChildProcess::Result lp = ChildProcess::run(
        {"lp", "-h", scheduler.serverName(), "-d", "pjl", "-o", "raw", (fixtures / "job.prn").string()});
    // Exit code 0 means only that the job was queued; delivery is checked below.
    ASSERT_EQ(lp.exitCode, 0) << lp.output;

    std::future<std::string> received = job.get_future();
    ASSERT_EQ(received.wait_for(30s), std::future_status::ready) << scheduler.log();
    // The raw option keeps filters away from the data, so the bytes must arrive unchanged, escape
    // characters included.
    EXPECT_EQ(received.get(), data);
}

TEST(CupsScheduler, QueuesOfSchemesWithoutARealBackendFailTheirJobsCleanly)
{
    TempFolder fixtures;
    std::ofstream(fixtures / "job.prn") << "data";
    CupsScheduler scheduler;
    // Accepted because a stub stands in the backend folder under the name "lpd"; the queue can be
    // added even though its jobs cannot print.
    scheduler.addQueue("lpd", "lpd://127.0.0.9/queue");

    const ChildProcess::Result lp = ChildProcess::run(
        {"lp", "-h", scheduler.serverName(), "-d", "lpd", "-o", "raw", (fixtures / "job.prn").string()});
    ASSERT_EQ(lp.exitCode, 0) << lp.output;

    // lp has already succeeded by now, so the failure can be seen only in the scheduler's log.
    ASSERT_TRUE(scheduler.waitForLog("The lpd backend is not available", 30s)) << scheduler.log();
}
