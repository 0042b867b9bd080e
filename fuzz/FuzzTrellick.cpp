// The command filter run by the scheduler on a USB queue, with everything it reads from outside taken from
// the input: the first byte picks the job argument (a command word or a job id), the rest is the queue's
// PPD, the command file and the warning-status list (which the PPD may name as "warning.plist"), separated
// by kSeparator lines, and then the USB printer's answers (see fuzz/support/FuzzInput.h): its status bytes,
// the wake request and the status document in blocks.
//
// The seeds are recorded from the shipped PPD and warning list and the tests' fake USB printer:
//   NEXOLT_FUZZ_RECORD=fuzz/corpus/fuzz_trellick build/test/fuzz/fuzz_trellick fuzz/corpus/fuzz_trellick
#include "filter/FilterCommands.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzUSBDevice.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceDocuments.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using nexolt::fuzz::Bytes;
using nexolt::fuzz::FuzzClock;
using nexolt::fuzz::FuzzInput;
using nexolt::fuzz::FuzzRecording;
using nexolt::fuzz::FuzzUSBBackend;

namespace {

const std::string kSeparator = "\n--nexolt-fuzz-part--\n";
const char* const kJobArguments[] = {"ReportStatus", "ResetAllStatus", "UpdatePPD", "42"};

// The queue's files in the scratch folder, where the filter runs.
void writeQueueFiles(const std::string& ppd, const std::string& commands, const std::string& warnings)
{
    ::setenv("PPD", nexolt::fuzz::writeScratchFile("queue.ppd", ppd).c_str(), 1);
    nexolt::fuzz::writeScratchFile("commands", commands);
    nexolt::fuzz::writeScratchFile("warning.plist", warnings);
}

// One run of the filter as the scheduler starts it, its queue lines and messages thrown away.
void runFilter(uint8_t choice, const std::string& serialNumber)
{
    const QByteArray uri
        = "usb://Korvane/KC-2860?serial=" + QUrl::toPercentEncoding(QString::fromStdString(serialNumber));
    ::setenv("DEVICE_URI", uri.constData(), 1);
    const std::string commands = nexolt::fuzz::scratchFolder() + "/commands";
    const char* job = kJobArguments[choice % std::size(kJobArguments)];
    char* argv[] = {const_cast<char*>("Korvane_KC_2860"), const_cast<char*>(job), const_cast<char*>("user"),
        const_cast<char*>("title"), const_cast<char*>("1"), const_cast<char*>(""),
        const_cast<char*>(commands.c_str()), nullptr};
    const nexolt::fuzz::InScratchFolder inScratch;
    const nexolt::fuzz::DiscardedOutput discarded;
    trellickMain(7, argv);
}

std::string fileText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// Seeds: the shipped PPD naming the shipped warning list, a command file, and the fake printer in a state
// that the list names, asleep, or without its status document.
void recordSeeds(const std::string& folder)
{
    using nexolt::testsupport::FakeUSBBackend;
    using nexolt::testsupport::FakeUSBPrinter;
    using nexolt::testsupport::KorvaneDeviceDocuments;
    std::string ppd = fileText(NEXOLT_SOURCE_DIR "/packaging/Korvane-KC2860.ppd.in");
    const std::string placeholder = "@NEXOLT_WARNING_STATUS_FILE@";
    ppd.replace(ppd.find(placeholder), placeholder.size(), "warning.plist");
    const std::string warnings = fileText(NEXOLT_SOURCE_DIR "/packaging/KorvaneWarningStatus.plist");
    const std::string commands = "# levels\nReportLevels\nReportSupplies\n";
    const std::string document = KorvaneDeviceDocuments::statusDocument("KC-2860 MFP", "KCMY");

    const auto record = [&](const std::string& name, uint8_t choice,
                            const std::function<void(FakeUSBPrinter&)>& setUp) {
        FakeUSBBackend fake;
        const auto device = fake.attach(FuzzUSBBackend::kVendorId, FuzzUSBBackend::kProductId, "KV4711");
        device->setNames("Korvane", "KC-2860 MFP");
        device->setStatusDocument(Bytes(document.begin(), document.end()));
        device->setStatus({0x02, 0, 0, KorvaneDeviceDocuments::kTonerLowCause, 5, 60, 40, 20});
        setUp(*device);
        FuzzRecording recording;
        {
            nexolt::fuzz::RecordingUSBBackend recorder(fake, recording);
            writeQueueFiles(ppd, commands, warnings);
            runFilter(choice, "KV4711");
        }
        const std::string text
            = char(choice) + ppd + kSeparator + commands + kSeparator + warnings + kSeparator;
        Bytes seed(text.begin(), text.end());
        seed.insert(seed.end(), recording.bytes().begin(), recording.bytes().end());
        FuzzRecording::write(folder + "/" + name, seed);
    };
    record("levels.bin", 3, [](FakeUSBPrinter&) {});
    record("status.bin", 0, [](FakeUSBPrinter&) {});
    record("reset-asleep.bin", 1, [](FakeUSBPrinter& device) { device.setSleeping(true); });
    record("refused.bin", 3, [](FakeUSBPrinter& device) { device.refuseStatusDocument(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    // The scheduler gives a filter no terminal: a PPD that names standard input reads nothing.
    if (!std::freopen("/dev/null", "r", stdin))
        std::abort();
    static FuzzClock clock;
    nexolt::fuzz::recordSeedsIfAsked(recordSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<std::string> parts = nexolt::fuzz::splitInput(data + 1, size - 1, kSeparator, 4);
    writeQueueFiles(parts[0], parts[1], parts[2]);
    FuzzInput input(reinterpret_cast<const uint8_t*>(parts[3].data()), parts[3].size());
    FuzzUSBBackend usb(input);
    runFilter(data[0], usb.serialNumber().value_or(std::string()));
    return 0;
}
