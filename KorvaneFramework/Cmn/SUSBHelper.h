#pragma once

#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SUSBDeviceHandle.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUSBInterfaceHandle.h"
#include "KorvaneFramework/Cmn/SUSBService.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KorvaneFramework::Common::USB {

// The USB registry work of the ports and the discovery: listing devices, matching them against a
// description, handles, the printer interface and its IEEE-1284 device ID, the bulk pipes and control
// requests. Every operation blocks on the calling thread (a device-ID request at most its time-out) and
// keeps no state; the handles it makes are closed before it returns, except those handed to the caller.
class SUSBHelper
{
public:
    struct USBIODeviceRequest
    {
        uint8_t bmRequestType = 0;
        uint8_t bRequest = 0;
        uint16_t wValue = 0;
        uint16_t wIndex = 0;
        // Asked for; after the request, the bytes moved.
        uint16_t wLength = 0;
        void* data = nullptr;
    };

    using Iterator = std::vector<SUSBService>;

    // The module logger "KF_CMN_USB".
    static const Logger::SLogger& logger();

    static bool getDeviceIterator(Iterator& iterator);
    static bool isDeviceEqual2Info(const SUSBService& device, const SUSBDeviceInfo& wanted);
    static bool fillInfo(const SUSBService& device, SUSBDeviceInfo& info);
    // The first device that matches every set field of wanted; wanted gets its properties. With retain the
    // device is handed out.
    static bool findDevice(SUSBDeviceInfo& wanted, bool retain, SUSBService& service);
    static bool extractDevice197(const SUSBService& device, std::unique_ptr<SUSBDeviceHandle>& handle);
    static bool extractInterface197(
        const SUSBService& interface, std::unique_ptr<SUSBInterfaceHandle>& handle);
    static bool extractIterator(const SUSBService& device, Iterator& interfaces);
    // Whether the interface is of the printer class; for a printer interface the device ID is stored in
    // info.
    static bool isPrinterInterface(const SUSBService& interface, SUSBDeviceInfo& info);
    static bool isPrinterDevice(const SUSBService& device, SUSBDeviceInfo& info);
    // The device's last printer-class interface.
    static bool getPrinterDevice(const SUSBService& device, SUSBService& interface);
    // The IEEE-1284 device ID of the interface: from the system when it has read it, else by GET_DEVICE_ID.
    // 0 or an error code.
    static int getDeviceId(SUSBInterfaceHandle* interface, TKFString& text, uint32_t timeout);
    static bool detectDataChannelPipes(SUSBInterfaceHandle* interface, uint8_t& inPipe,
        uint16_t& inPacketSize, uint8_t& outPipe, uint16_t& outPacketSize);
    static int requestOnControlPipe(
        SUSBInterfaceHandle* interface, USBIODeviceRequest& request, uint32_t timeout);
    // True only when the request succeeded and its data stage moved at least one byte.
    static bool requestOnEndpointZero(SUSBDeviceHandle* device, uint8_t bmRequestType, uint8_t bRequest,
        uint16_t wValue, uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeout);
    // Makes the device usable without disturbing a print job: a configuration is set only when none is
    // active, and the device is never reset.
    static bool tryConfigureDevice(SUSBDeviceHandle* device);

    // Diagnostics to the standard error stream.
    static void printcfs(const char* title, const char* text);
    static void dump(const char* title, const void* data, uint32_t size);
    static char hexdigit(unsigned value);
    static char asciidigit(unsigned char c);

private:
    static int requestDeviceId(SUSBInterfaceHandle* interface, TKFString& text, uint32_t timeout);
};

} // namespace KorvaneFramework::Common::USB
