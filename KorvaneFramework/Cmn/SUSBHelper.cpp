/*
 * Finds USB devices, recognizes printers among them and carries out the requests that ports and
 * discovery need. A search lists the devices, compares each with a description and fills that
 * description from the match; a printer is then told by the class of its interfaces, and its
 * device ID is read along the way. Device and interface handles are created per call and handed to
 * the caller or dropped at the return. Nothing is remembered between calls except what is written
 * into the caller's description.
 */
#include "KorvaneFramework/Cmn/SUSBHelper.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SAssertImpl.h"
#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/SUSBAutoOpenInterface.h"
#include "KorvaneFramework/Cmn/SUSBAutoPlugin.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBDeviceProperty.h"

#include <cstdio>

namespace KorvaneFramework::Common::USB {
namespace {

constexpr uint32_t kDeviceIdDumpSize = 256;

// A property the device lacks never matches a wanted value. In calls that read the property in the
// argument list, actual is bound by reference, so it is seen here after the read has filled it.
bool sameText(const TKFString& wanted, bool readable, const TKFString& actual)
{
    return readable && wanted.compare(0, actual, ECaseSensitivity::Zero) == ECompareResult::Equal;
}

// Characters of a UTF-8 text: the bytes that start one.
uint32_t characterCount(const TKFString& text)
{
    uint32_t count = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "aé" is 61 C3 A9, where
    // 61 and C3 count and A9 does not, giving 2.
    for (const char* c = text.c_str(); *c; ++c)
        count += (uint8_t(*c) & 0xC0) != 0x80;
    return count;
}

// The bytes 01 2C give 1 * 256 + 44 = 300. At least two bytes must be readable, so callers check
// the received count first.
uint32_t bigEndianLength(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 8 | bytes[1];
}

// The text of a device-ID answer: the bytes after the two length bytes, up to the length, within what came.
bool answerText(const uint8_t* bytes, uint32_t length, uint32_t received, TKFString& text)
{
    // The length counts its own two bytes. A length of 300 with 300 bytes received gives 298
    // characters; with only 64 received it gives 62, so unfilled buffer is never taken as text. A
    // length of 2 gives an empty text.
    const uint32_t end = length < received ? length : received;
    return text.assign(reinterpret_cast<const char*>(bytes + 2), end > 2 ? end - 2 : 0);
}

// format needs exactly one string conversion, which receives the dump.
void logDump(const char* format, const void* data, uint32_t size)
{
    char dump[kDeviceIdDumpSize];
    Logger::SAssertImpl::dumpMemory(data, size, dump, sizeof dump);
    SUSBHelper::logger().formattedReport(format, dump);
}

} // namespace

const Logger::SLogger& SUSBHelper::logger()
{
    return Logger::SLogger::getInstance(Logger::KF_CMN_USB);
}

bool SUSBHelper::getDeviceIterator(Iterator& iterator)
{
    iterator.clear();
    // Each entry moves into shared ownership, so a service copied out of the list keeps its entry
    // alive after the list is gone. No attached device means an empty list, which still counts as
    // success.
    for (auto& entry : ISUSBBackend::instance().listDevices())
        iterator.push_back({std::make_shared<const SUSBDeviceEntry>(std::move(entry)), -1});
    return true;
}

bool SUSBHelper::isDeviceEqual2Info(const SUSBService& device, const SUSBDeviceInfo& wanted)
{
    const SUSBDeviceProperty property(device);
    TKFString text;
    if (!wanted.m_serial_number.empty()
        && !sameText(wanted.m_serial_number, property.getSerialNumber(text), text))
        return false;
    if (!wanted.m_vendor_name.empty() && !sameText(wanted.m_vendor_name, property.getVendorName(text), text))
        return false;
    if (!wanted.m_model_name.empty() && !sameText(wanted.m_model_name, property.getModelName(text), text))
        return false;
    uint16_t word = 0;
    if (wanted.m_vendor_id != 0 && (!property.getVendorId(word) || word != wanted.m_vendor_id))
        return false;
    if (wanted.m_product_id != 0 && (!property.getProductId(word) || word != wanted.m_product_id))
        return false;
    uint32_t location = 0;
    if (wanted.m_location_id != 0 && (!property.getLocationId(location) || location != wanted.m_location_id))
        return false;
    if (!wanted.m_registry_path.empty()
        && !sameText(wanted.m_registry_path, property.getRegistryPath(text), text))
        return false;
    return true;
}

// A property that the device lacks, or that is too long to read, leaves the field as it was.
// Callers that need only this device's values must pass a fresh description.
bool SUSBHelper::fillInfo(const SUSBService& device, SUSBDeviceInfo& info)
{
    const SUSBDeviceProperty property(device);
    TKFString text;
    if (property.getSerialNumber(text))
        info.m_serial_number = text;
    if (property.getVendorName(text))
        info.m_vendor_name = text;
    if (property.getModelName(text))
        info.m_model_name = text;
    uint16_t word = 0;
    if (property.getVendorId(word))
        info.m_vendor_id = word;
    if (property.getProductId(word))
        info.m_product_id = word;
    uint32_t location = 0;
    if (property.getLocationId(location))
        info.m_location_id = location;
    if (property.getRegistryPath(text))
        info.m_registry_path = text;
    return true;
}

// Changes wanted as well as finding the device: after a match it carries that device's values, and
// a later search with it looks for the same device. service is set only when retain is true and a
// device matched.
bool SUSBHelper::findDevice(SUSBDeviceInfo& wanted, bool retain, SUSBService& service)
{
    Iterator devices;
    if (!getDeviceIterator(devices)) {
        logger().formattedReport("SUSBHelper::findDevice - USB devices iterator not formed, false");
        return false;
    }
    bool found = false;
    // The walk goes on to the end of the list after a match. With an empty wanted and devices at
    // paths A and B, A matches and its path is stored, after which B fails the comparison because
    // its path differs.
    for (const SUSBService& device : devices) {
        if (!isDeviceEqual2Info(device, wanted)) {
            logger().formattedReport("SUSBHelper::findDevice - isDeviceEqual2Info failed, skip iteration");
            continue;
        }
        // From now on only this very device matches: its registry path is set.
        fillInfo(device, wanted);
        if (!retain) {
            logger().formattedReport("SUSBHelper::findDevice - found, not retain the object");
        } else if (!found) {
            logger().formattedReport("SUSBHelper::findDevice - 1st found, retaining");
            service = device;
        } else {
            logger().formattedReport("SUSBHelper::findDevice - not 1st found, just continue");
        }
        found = true;
    }
    logger().formattedReport("SUSBHelper::findDevice - IOIteratorNext failed, false");
    return found;
}

// The plug-in object only tests whether the device can be reached and is gone at the return; the
// handle is built from the service itself. Creating the handle does not open the device yet. On
// failure handle is left unchanged.
bool SUSBHelper::extractDevice197(const SUSBService& device, std::unique_ptr<SUSBDeviceHandle>& handle)
{
    logger().formattedReport("SUSBHelper::extractVersionedInterface - enter service: %ts",
        device ? device.device->path.c_str() : "");
    const SUSBAutoPlugin plugin(device, SUSBAutoPlugin::EPluginType::Device);
    if (plugin.empty()) {
        logger().formattedReport("SUSBHelper::extractVersionedInterface - host invalid, false");
        return false;
    }
    logger().formattedReport("SUSBHelper::extractVersionedInterface - host valid, continue");
    handle = std::make_unique<SUSBDeviceHandle>(device);
    logger().formattedReport("SUSBHelper::extractVersionedInterface - ok, true");
    return true;
}

// Works as extractDevice197 does, for one interface.
bool SUSBHelper::extractInterface197(
    const SUSBService& interface, std::unique_ptr<SUSBInterfaceHandle>& handle)
{
    logger().formattedReport("SUSBHelper::extractVersionedInterface - enter service: %ts",
        interface ? interface.device->path.c_str() : "");
    const SUSBAutoPlugin plugin(interface, SUSBAutoPlugin::EPluginType::Interface);
    if (plugin.empty()) {
        logger().formattedReport("SUSBHelper::extractVersionedInterface - host invalid, false");
        return false;
    }
    logger().formattedReport("SUSBHelper::extractVersionedInterface - host valid, continue");
    handle = std::make_unique<SUSBInterfaceHandle>(interface);
    logger().formattedReport("SUSBHelper::extractVersionedInterface - ok, true");
    return true;
}

bool SUSBHelper::extractIterator(const SUSBService& device, Iterator& interfaces)
{
    logger().formattedReport("SUSBHelper::extractIterator - CreateInterfaceIterator enter");
    // The handle serves only to list the interfaces and is dropped at the return, without a
    // request having been sent through it.
    std::unique_ptr<SUSBDeviceHandle> handle;
    if (!extractDevice197(device, handle)) {
        logger().formattedReport("SUSBHelper::extractIterator - extractDevice197 failed, false");
        return false;
    }
    interfaces = handle->interfaces();
    logger().formattedReport("SUSBHelper::extractIterator - CreateInterfaceIterator succeeded, exit, true");
    return true;
}

// The class decides the answer. The device ID is an extra: when it cannot be read or converted,
// the interface still counts as a printer and info keeps the ID it had.
bool SUSBHelper::isPrinterInterface(const SUSBService& interface, SUSBDeviceInfo& info)
{
    std::unique_ptr<SUSBInterfaceHandle> handle;
    if (!extractInterface197(interface, handle)) {
        logger().formattedReport("SUSBHelper::isPrinterInterface - extractInterface197 failed, false");
        return false;
    }
    // Only a printer interface is asked for its device ID: other classes may not know the request.
    if (handle->getInterfaceClass() != kUSBPrintingClass)
        return false;
    TKFString id;
    if (getDeviceId(handle.get(), id, kGetDeviceIdTimeout) == kIOReturnSuccess) {
        TKFString ascii;
        // Twice the character count leaves room for an ID made up of backslashes alone, but an
        // escape takes six. Ten ASCII letters and one é have a limit of 22 and need 16, so they
        // fit; "aé" has a limit of 4 and needs 7, so that ID is dropped.
        if (SUSBDeviceProperty::toNonLossyASCII(id.c_str(), id.length(), 2 * characterCount(id), ascii))
            info.m_ieee1284_id = ascii;
    }
    return true;
}

bool SUSBHelper::isPrinterDevice(const SUSBService& device, SUSBDeviceInfo& info)
{
    Iterator interfaces;
    if (!extractIterator(device, interfaces))
        return false;
    // Stops at the first printer interface, so no further interface is asked for a device ID and
    // info holds the ID of that one.
    for (const SUSBService& interface : interfaces) {
        if (isPrinterInterface(interface, info))
            return true;
    }
    logger().formattedReport("SUSBHelper::isPrinterDevice - interface by iterator failed, false");
    return false;
}

bool SUSBHelper::getPrinterDevice(const SUSBService& device, SUSBService& interface)
{
    Iterator interfaces;
    if (!extractIterator(device, interfaces)) {
        logger().formattedReport("SUSBHelper::getPrinterDevice - extractIterator failed, false");
        return false;
    }
    bool found = false;
    // There is no early exit, so with several printer interfaces the last one listed is returned.
    for (const SUSBService& candidate : interfaces) {
        std::unique_ptr<SUSBInterfaceHandle> handle;
        // The class alone decides; the device ID is not needed here.
        if (extractInterface197(candidate, handle) && handle->getInterfaceClass() == kUSBPrintingClass) {
            interface = candidate;
            found = true;
        }
    }
    logger().formattedReport("SUSBHelper::getPrinterDevice - interface by iterator failed, false");
    logger().formattedReport("SUSBHelper::getPrinterDevice - return %d", found ? 1 : 0);
    return found;
}

// Answers a result code, or -1 without an interface. The ID known to the system comes first, as it
// costs no transfer; only without one is the device asked, with up to two requests that each have
// the given timeout.
int SUSBHelper::getDeviceId(SUSBInterfaceHandle* interface, TKFString& text, uint32_t timeout)
{
    if (!interface)
        return -1;
    // The kernel's printer driver has read it already: the device is not asked again.
    if (const auto id = interface->systemDeviceId())
        return text.assign(id->c_str()) ? kIOReturnSuccess : kIOReturnNoMemory;
    return requestDeviceId(interface, text, timeout);
}

// Reads the ID in two steps because its size is not known beforehand: a short request brings the
// length, and a second one of that length brings the whole text unless the first answer was
// enough. interface must not be null; getDeviceId checks that before calling.
int SUSBHelper::requestDeviceId(SUSBInterfaceHandle* interface, TKFString& text, uint32_t timeout)
{
    // An unconfigured interface reports 0. It is treated as configuration 1, since the subtraction
    // below would otherwise turn 0 into FFFF.
    const uint8_t configuration
        = interface->getConfigurationValue() ? interface->getConfigurationValue() : 1;
    USBIODeviceRequest request;
    uint8_t first[kGetDeviceIdFirstLength] = {};
    request.bmRequestType = kGetDeviceIdRequestType;
    request.bRequest = kGetDeviceIdRequest;
    request.wValue = uint16_t(configuration - 1);
    // Interface number in the high byte, alternate setting in the low one: interface 1 with
    // setting 0 gives 0x0100.
    request.wIndex = uint16_t(interface->getInterfaceNumber() << 8 | interface->getAlternateSetting());
    request.wLength = kGetDeviceIdFirstLength;
    request.data = first;
    int result = requestOnControlPipe(interface, request, timeout);
    // After the call wLength holds the number of bytes received, no longer the number asked for.
    // Fewer than two bytes contain no length.
    if (result != kIOReturnSuccess || request.wLength < 2) {
        logger().formattedReport("SUSBHelper::getDeviceId:  ERROR: requestOnControlPipe failed with %x "
                                 "(request.length = %d)",
            unsigned(result), int(request.wLength));
        return kIOReturnError;
    }
    const uint32_t length = bigEndianLength(first);
    logDump("SUSBHelper::getDeviceId: findsize buffer: %ts", first, request.wLength);
    // A short ID is taken from the first answer, which saves the second request. Lengths 0 and 1
    // are errors because the length includes its own two bytes.
    if (length <= kGetDeviceIdShortLimit) {
        if (length < 2) {
            logger().formattedReport("SUSBHelper::getDeviceId: ERROR: result length (%d) < 2", int(length));
            return kIOReturnError;
        }
        return answerText(first, length, request.wLength, text) ? kIOReturnSuccess : kIOReturnNoMemory;
    }

    SDynamicBuffer<uint8_t> whole;
    if (!whole.resize(length)) {
        logger().formattedReport("SUSBHelper::getDeviceId: ERROR: can't allocate buffer %x length", length);
        return -1;
    }
    // wLength must be set again, as the first request replaced it with its received count. The
    // cast loses nothing: a length read from two bytes is at most 65535.
    request.wLength = uint16_t(length);
    request.data = whole.getPtr(0);
    result = requestOnControlPipe(interface, request, timeout);
    if (result != kIOReturnSuccess || request.wLength == 0) {
        logger().formattedReport("SUSBHelper::getDeviceId:  ERROR: requestOnControlPipe failed with %x "
                                 "(request.length = %d)",
            unsigned(result), int(request.wLength));
        return kIOReturnError;
    }
    // A one-byte answer has no length to read.
    const uint32_t length2 = request.wLength >= 2 ? bigEndianLength(whole.getPtr(0)) : 0;
    logDump("SUSBHelper::getDeviceId: result_string buffer: %ts", whole.getPtr(0), request.wLength);
    if (length2 < 2) {
        logger().formattedReport("SUSBHelper::getDeviceId: ERROR: result length (%d) < 2", int(length2));
        return kIOReturnError;
    }
    // The length is taken from the second answer, since that is the one the text comes from.
    return answerText(whole.getPtr(0), length2, request.wLength, text) ? kIOReturnSuccess
                                                                       : kIOReturnNoMemory;
}

// Picks the first bulk pipe in each direction. With pipe 1 bulk out and pipes 2 and 3 bulk in,
// outPipe is 1 and inPipe is 2. Both directions are needed for true; on false the outputs still
// show the one that was found.
bool SUSBHelper::detectDataChannelPipes(SUSBInterfaceHandle* interface, uint8_t& inPipe,
    uint16_t& inPacketSize, uint8_t& outPipe, uint16_t& outPacketSize)
{
    // 0 can mean "not found" because pipe 0 is the control pipe and the search starts at 1.
    inPipe = outPipe = 0;
    inPacketSize = outPacketSize = 0;
    if (!interface)
        return false;
    const uint8_t count = interface->getNumEndpoints();
    for (uint8_t pipe = 1; pipe <= count; ++pipe) {
        uint8_t direction = 0;
        uint8_t type = 0;
        uint16_t packet = 0;
        if (!interface->getPipeProperties(pipe, direction, type, packet) || type != kUSBBulk)
            continue;
        if (direction == 1 && inPipe == 0) {
            inPipe = pipe;
            inPacketSize = packet;
            logger().formattedReport(
                "SUSBHelper::detectDataChannelPipes: USBIn (index = %d, max packet size = %d)", int(pipe),
                int(packet));
        } else if (direction == 0 && outPipe == 0) {
            outPipe = pipe;
            outPacketSize = packet;
            logger().formattedReport(
                "SUSBHelper::detectDataChannelPipes: USBOut (index = %d, max packet size = %d)", int(pipe),
                int(packet));
        }
    }
    return inPipe != 0 && outPipe != 0;
}

// request.wLength goes in as the size of the data buffer and comes back as the number of bytes
// moved. A caller that reuses the request has to set it again. Without an interface the request
// stays untouched.
int SUSBHelper::requestOnControlPipe(
    SUSBInterfaceHandle* interface, USBIODeviceRequest& request, uint32_t timeout)
{
    if (!interface) {
        logger().formattedReport("SUSBHelper::requestOnControlPipe: ERROR: interface is NULL");
        return -1;
    }
    uint32_t done = 0;
    const int result = interface->controlRequest(request.bmRequestType, request.bRequest, request.wValue,
        request.wIndex, request.data, request.wLength, timeout, done);
    request.wLength = uint16_t(done);
    logger().formattedReport(
        "SUSBHelper::requestOnControlPipe: ControlRequestTO returned %x", unsigned(result));
    return result;
}

bool SUSBHelper::requestOnEndpointZero(SUSBDeviceHandle* device, uint8_t bmRequestType, uint8_t bRequest,
    uint16_t wValue, uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeout)
{
    if (!device)
        return false;
    done = 0;
    const int result
        = device->deviceRequest(bmRequestType, bRequest, wValue, wIndex, data, wLength, timeout, done);
    // Success alone is not enough: a request without a data stage answers false even when the
    // device accepted it, so this suits requests that expect data.
    return result == kIOReturnSuccess && done > 0;
}

// Expects a device that requests can be sent to. An active configuration is kept, because setting
// one again would reset the state of the device's interfaces and endpoints and could disturb a
// running job.
bool SUSBHelper::tryConfigureDevice(SUSBDeviceHandle* device)
{
    if (!device || device->getNumberOfConfigurations() == 0)
        return false;
    int active = 0;
    // The value 0 means unconfigured. If the query itself fails, the first configuration is set as
    // well.
    if (device->getConfiguration(active) == kIOReturnSuccess && active != 0)
        return true;
    return device->setConfiguration(device->getFirstConfigurationValue()) == kIOReturnSuccess;
}

void SUSBHelper::printcfs(const char* title, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "(null)");
}

void SUSBHelper::dump(const char* title, const void* data, uint32_t size)
{
    std::fprintf(stderr, "%s (%u bytes)\n", title ? title : "", size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Each line shows 16 bytes, so 20 bytes give a full line and one of 4. Null data prints just
    // the title line.
    for (uint32_t line = 0; bytes && line < size; line += 16) {
        // Three places a byte plus the terminator; both arrays start zeroed, so a short last line
        // is already terminated.
        char hex[16 * 3 + 1] = {};
        char text[17] = {};
        for (uint32_t i = 0; i < 16 && line + i < size; ++i) {
            const unsigned char c = bytes[line + i];
            // The byte 4F at index 2 puts '4' at position 6, 'F' at 7 and a space at 8, and 'O' at
            // position 2 of the text.
            hex[i * 3] = hexdigit(c >> 4);
            hex[i * 3 + 1] = hexdigit(c & 0xF);
            hex[i * 3 + 2] = ' ';
            text[i] = asciidigit(c);
        }
        // The hex part is padded to 48 columns, so the text of a short line stays aligned with the
        // others.
        std::fprintf(stderr, "%-48s %s\n", hex, text);
    }
}

char SUSBHelper::hexdigit(unsigned value)
{
    // Expects a value of 0 to 15, such as 11 for 'B'; a larger one gives '?'.
    return value < 10 ? char('0' + value) : value < 16 ? char('A' + value - 10) : '?';
}

char SUSBHelper::asciidigit(unsigned char c)
{
    return c >= 20 && c <= 126 ? char(c) : '.';
}

} // namespace KorvaneFramework::Common::USB
