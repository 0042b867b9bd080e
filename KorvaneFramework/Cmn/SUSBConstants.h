#pragma once

#include <cstdint>

// USB constants of the device-access framework: the result codes of its USB layer and the printer class's
// requests.
namespace KorvaneFramework::Common::USB {

// Results of the USB layer. The back ends translate their own errors into these.
constexpr int kIOReturnSuccess = 0;
constexpr int kIOReturnError = int(0xE00002BC);
constexpr int kIOReturnNoDevice = int(0xE00002C0);
constexpr int kIOReturnNotOpen = int(0xE00002CD);
constexpr int kIOReturnExclusiveAccess = int(0xE00002C5);
constexpr int kIOReturnTimeout = int(0xE00002D6);
constexpr int kIOReturnAborted = int(0xE00002EB);
constexpr int kIOReturnNoMemory = int(0xE00002BD);
constexpr int kIOReturnBadArgument = int(0xE00002C2);
constexpr int kIOReturnNotPermitted = int(0xE00002E2);
constexpr int kIOUSBPipeStalled = int(0xE000404F);

// Interface class of printers.
constexpr uint8_t kUSBPrintingClass = 7;
// Transfer type of bulk endpoints (bmAttributes & 3) and the direction bit of an endpoint address.
constexpr uint8_t kUSBBulk = 2;
constexpr uint8_t kUSBEndpointDirectionIn = 0x80;

// GET_DEVICE_ID of the printer class: class request to the interface, device to host.
constexpr uint8_t kGetDeviceIdRequestType = 0xA1;
constexpr uint8_t kGetDeviceIdRequest = 0;
constexpr uint16_t kGetDeviceIdFirstLength = 256;
// Above this many bytes the answer is asked for again at its full length.
constexpr uint32_t kGetDeviceIdShortLimit = 253;
constexpr uint32_t kGetDeviceIdTimeout = 5000;

// Standard request SET_CONFIGURATION, in the form the fakes see it.
constexpr uint8_t kSetConfigurationRequest = 9;

// Port modes of a USB description: which channels its port opens.
constexpr int32_t kPortModeOnlyPipes = 0;
constexpr int32_t kPortModeOnlyEPZ = 1;
constexpr int32_t kPortModePipesAndEPZ = 2;
// I/O types: how the bulk pipes are driven.
constexpr int32_t kIOTypeSync = 0;
constexpr int32_t kIOTypeAsync = 1;

// Time-out of a pipe call given as 0.
constexpr uint32_t kDefaultPipeTimeout = 5000;

// Longest property text and registry path.
constexpr uint32_t kMaxPropertyLength = 255;
constexpr uint32_t kMaxRegistryPathLength = 511;

} // namespace KorvaneFramework::Common::USB
