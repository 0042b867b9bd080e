#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// What the command filter says to devices and to the scheduler.
namespace CFF {

// The 8-byte device status.
inline constexpr size_t kStatusLength = 8;
inline constexpr uint8_t kWarningBit = 0x02;
inline constexpr uint8_t kErrorBit = 0x04;
// Bytes 1 to 3 of a device that sleeps.
inline constexpr uint8_t kPowerSaveMark = 0xAA;
// What a failed read leaves in the status: USB, network.
inline constexpr uint8_t kUSBFailStatus[kStatusLength] = {0x14, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr uint8_t kNetworkFailStatus[kStatusLength]
    = {0x14, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// SNMP.
inline constexpr const char* kStatusOID = "1.3.6.1.4.1.236.11.5.1.1.9.15.0";

// The status document over HTTP: four attempts at most, each ending by itself after 10 s without progress
// and in any case after the limit here.
inline constexpr const char* kGXXMLPath = "/glimra/gx.xml";
inline constexpr int kDownloadAttempts = 4;
inline constexpr std::chrono::milliseconds kRunLoopSlice {1000};
inline constexpr std::chrono::milliseconds kAttemptLimit {15000};

// USB vendor requests on endpoint zero.
inline constexpr uint8_t kVendorRequestType = 0xC1;
inline constexpr uint8_t kStatusRequest = 2;
inline constexpr uint8_t kGXXMLRequest = 13;
inline constexpr uint8_t kScanXMLRequest = 29;
inline constexpr uint8_t kWakeUpRequest = 153;
inline constexpr uint32_t kRequestTimeoutMs = 5000;
inline constexpr size_t kXMLHeaderLength = 8;
inline constexpr size_t kXMLBlockSize = 255;
inline constexpr char kMPSMode[] = "MPS-MODE";
// The status document over USB: the buffer, the smallest size taken as a whole document, how often a smaller
// one is asked for again and the pause between.
inline constexpr size_t kUSBXMLBufferSize = 512000;
inline constexpr int kUSBXMLMinimumSize = 1024;
inline constexpr int kUSBXMLAttempts = 10;
inline constexpr std::chrono::milliseconds kUSBXMLRetryPause {1000};
// After the wake request of a sleeping device.
inline constexpr std::chrono::milliseconds kWakeUpPause {2000};

// DNS-SD: service types looked for in a queue's Bonjour name, in this order, and the longest wait for the
// resolver.
inline constexpr const char* kServiceTypes[] = {"_printer._tcp.", "_ipp._tcp.", "_pdl-datastream._tcp."};
inline constexpr std::chrono::milliseconds kResolveWait {3000};
inline constexpr size_t kMaximumHostLength = 255;

// PPD keywords.
inline constexpr const char* kManufacturerKeyword = "Manufacturer";
inline constexpr const char* kWarningStatusPathKeyword = "KYRWarningStatusPath";
inline constexpr const char* kIPPReasonKeyword = "cupsIPPReason";
inline constexpr const char* kDefaultManufacturer = "Korvane";
inline constexpr size_t kManufacturerBufferSize = 1024;

// Command words and command-file directives.
inline constexpr const char* kReportStatus = "ReportStatus";
inline constexpr const char* kResetAllStatus = "ResetAllStatus";
inline constexpr const char* kUpdatePPD = "UpdatePPD";
inline constexpr const char* kReportLevels = "ReportLevels";
// A command-file line of more bytes than this, its end excluded, is refused whole.
inline constexpr size_t kCommandLineSize = 1024;
inline constexpr size_t kMessageBufferSize = 2048;

// Marker levels: percentages up to 100, and below 0 the scheduler's own values: -1 other, -2 unknown, -3
// unavailable.
inline constexpr int kLowestMarkerLevel = -3;
inline constexpr int kHighestMarkerLevel = 100;
inline constexpr int kUnknownMarkerLevel = -2;

// Status types.
inline constexpr int kNoCondition = 0;
inline constexpr int kWarning = 1;
inline constexpr int kError = 2;

// The filter run by hand.
inline constexpr const char* kUsage = "Usage: trellick job-id user title copies options [file]";
inline constexpr const char* kHelp
    = "The print scheduler's command filter for Korvane queues: reads the device's state and toner levels\n"
      "and answers with the queue's state reasons and marker levels.\n"
      "job-id is a command word (ReportStatus, ResetAllStatus, UpdatePPD) or a job, whose commands\n"
      "(ReportLevels) come from file or standard input. The queue's PPD is named by $PPD, its device by\n"
      "$DEVICE_URI.\n";

// Levels of the scheduler's log under which a message line is filed.
inline constexpr const char* kErrorLevel = "ERROR";
inline constexpr const char* kDebugLevel = "DEBUG";

} // namespace CFF
