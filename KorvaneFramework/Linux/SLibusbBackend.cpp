/*
 * Lists USB devices from sysfs attribute files and opens them through libusb. listDevices walks
 * the root folder and has readDevice collect each device's numbers, strings, interfaces and
 * endpoints, so listing needs no libusb context. open goes from such an entry back to sysfs for
 * the current bus number and address, and looks for the same pair in libusb's device list. An
 * entry's path, such as "1-2", is therefore the link between the two sides. Libusb errors leave as
 * framework codes through translate.
 */
#include "KorvaneFramework/Linux/SLibusbBackend.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Linux/SLibusbDeviceHandle.h"

#include <libusb.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace KorvaneFramework::Common::USB {
namespace {

namespace fs = std::filesystem;

// Attribute files are short; a longer one is not what we look for.
constexpr std::streamsize kMaxAttributeSize = 4096;

// The first line of a sysfs attribute; nullopt when the file is missing or unreadable.
std::optional<std::string> readAttribute(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(size_t(kMaxAttributeSize), '\0');
    in.read(text.data(), kMaxAttributeSize);
    // A file shorter than the buffer sets eofbit and failbit, which is normal here; only badbit
    // counts as a read error.
    text.resize(size_t(in.gcount()));
    if (in.bad())
        return std::nullopt;
    if (const size_t end = text.find('\n'); end != std::string::npos)
        text.resize(end);
    return text;
}

// Parses the leading number of an attribute. from_chars takes neither leading blanks nor a "0x"
// prefix, so padding such as " 1" is skipped first; text after the digits is ignored, and no
// digits or an overflow give nullopt.
std::optional<unsigned> readNumber(const fs::path& file, int base)
{
    const auto text = readAttribute(file);
    if (!text)
        return std::nullopt;
    const char* first = text->data();
    const char* last = first + text->size();
    while (first < last && *first == ' ')
        ++first;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, last, value, base);
    if (error != std::errc() || end == first)
        return std::nullopt;
    return value;
}

// The device's place on the bus in the form the framework matches: the bus in the top byte, then one nibble
// per hub port ("1-2.3" is 0x01230000).
uint32_t locationFromName(const std::string& name, unsigned bus)
{
    uint32_t location = (bus & 0xFF) << 24;
    const size_t dash = name.find('-');
    if (dash == std::string::npos)
        return location;
    // Six ports fit below the bus byte, at shifts 20 down to 0. For "1-2.3", 2 lands at 20
    // (0x00200000) and 3 at 16 (0x00030000), giving 0x01230000 with bus 1.
    int shift = 20;
    size_t position = dash + 1;
    while (position < name.size() && shift >= 0) {
        unsigned port = 0;
        const auto [end, error] = std::from_chars(name.data() + position, name.data() + name.size(), port);
        if (error != std::errc())
            break;
        location |= (port & 0xF) << shift;
        shift -= 4;
        position = size_t(end - name.data()) + 1;
    }
    return location;
}

std::vector<SUSBEndpointEntry> readEndpoints(const fs::path& interfaceFolder)
{
    std::vector<SUSBEndpointEntry> endpoints;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& item : fs::directory_iterator(interfaceFolder, error)) {
        const std::string name = item.path().filename().string();
        if (name.rfind("ep_", 0) != 0)
            continue;
        const auto address = readNumber(item.path() / "bEndpointAddress", 16);
        const auto attributes = readNumber(item.path() / "bmAttributes", 16);
        const auto packet = readNumber(item.path() / "wMaxPacketSize", 16);
        if (!address || !attributes || !packet)
            continue;
        // Bits 0 to 10 hold the packet size; the bits above them, used by high-speed periodic
        // endpoints, are dropped: 0x1400 becomes 0x400, 1024 bytes.
        endpoints.push_back({uint8_t(*address), uint8_t(*attributes), uint16_t(*packet & 0x7FF)});
    }
    // Endpoint numbers give the pipes their order.
    std::sort(endpoints.begin(), endpoints.end(), [](const auto& a, const auto& b) {
        // The low nibble is the endpoint number and bit 7 the direction, so 0x02, 0x81, 0x01 sort
        // as 0x01, 0x81, 0x02: OUT before IN within a number.
        return (a.address & 0x0F) != (b.address & 0x0F) ? (a.address & 0x0F) < (b.address & 0x0F)
                                                        : a.address < b.address;
    });
    return endpoints;
}

// "1-2:1.0" → configuration 1, for the device "1-2".
std::optional<uint8_t> interfaceConfiguration(const std::string& folderName, const std::string& device)
{
    // The colon must follow the device name directly: for "1-2" this refuses "1-2.1:1.0", an
    // interface of a device behind it.
    if (folderName.size() <= device.size() + 1 || folderName.compare(0, device.size(), device) != 0
        || folderName[device.size()] != ':')
        return std::nullopt;
    unsigned value = 0;
    const char* first = folderName.data() + device.size() + 1;
    const auto [end, error] = std::from_chars(first, folderName.data() + folderName.size(), value);
    // end may point at the string's terminating NUL, which is readable and fails the test, so
    // "1-2:1" gives nullopt.
    if (error != std::errc() || end == first || *end != '.')
        return std::nullopt;
    return uint8_t(value);
}

std::optional<SUSBDeviceEntry> readDevice(const fs::path& folder)
{
    const auto vendor = readNumber(folder / "idVendor", 16);
    const auto product = readNumber(folder / "idProduct", 16);
    const auto bus = readNumber(folder / "busnum", 10);
    // These three are required; a folder lacking one is no entry. Of the values read below, a
    // missing string stays nullopt and a missing number becomes 0.
    if (!vendor || !product || !bus)
        return std::nullopt;
    SUSBDeviceEntry entry;
    entry.path = folder.filename().string();
    entry.vendorId = uint16_t(*vendor);
    entry.productId = uint16_t(*product);
    entry.locationId = locationFromName(entry.path, *bus);
    entry.serialNumber = readAttribute(folder / "serial");
    entry.vendorName = readAttribute(folder / "manufacturer");
    entry.productName = readAttribute(folder / "product");
    entry.configurationCount = uint8_t(readNumber(folder / "bNumConfigurations", 10).value_or(0));

    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        const auto configuration = interfaceConfiguration(item.path().filename().string(), entry.path);
        // Attribute files, "ep_00" and child devices share this folder and are passed over.
        if (!configuration)
            continue;
        SUSBInterfaceEntry interface;
        interface.configurationValue = *configuration;
        interface.number = uint8_t(readNumber(item.path() / "bInterfaceNumber", 16).value_or(0));
        interface.alternateSetting = uint8_t(readNumber(item.path() / "bAlternateSetting", 16).value_or(0));
        interface.interfaceClass = uint8_t(readNumber(item.path() / "bInterfaceClass", 16).value_or(0));
        interface.endpoints = readEndpoints(item.path());
        entry.interfaces.push_back(std::move(interface));
    }
    std::sort(entry.interfaces.begin(), entry.interfaces.end(), [](const auto& a, const auto& b) {
        return a.number != b.number ? a.number < b.number : a.alternateSetting < b.alternateSetting;
    });
    return entry;
}

// Bus number and device address of a listed device, from sysfs.
bool busAddress(const fs::path& folder, unsigned& bus, unsigned& address)
{
    const auto busNumber = readNumber(folder / "busnum", 10);
    const auto deviceNumber = readNumber(folder / "devnum", 10);
    if (!busNumber || !deviceNumber)
        return false;
    bus = *busNumber;
    address = *deviceNumber;
    return true;
}

} // namespace

SLibusbBackend::SLibusbBackend(std::filesystem::path sysfsRoot) : m_root(std::move(sysfsRoot))
{ }

SLibusbBackend& SLibusbBackend::sharedBackend()
{
    static SLibusbBackend backend;
    return backend;
}

std::vector<SUSBDeviceEntry> SLibusbBackend::listDevices()
{
    // Keyed by bus and address, because directory order is unspecified and names would sort "1-10"
    // before "1-2".
    std::vector<std::pair<std::pair<unsigned, unsigned>, SUSBDeviceEntry>> found;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(m_root, error)) {
        // Interfaces ("1-2:1.0") sit beside the devices.
        if (item.path().filename().string().find(':') != std::string::npos)
            continue;
        auto entry = readDevice(item.path());
        unsigned bus = 0;
        unsigned address = 0;
        if (entry && busAddress(item.path(), bus, address))
            found.push_back({{bus, address}, std::move(*entry)});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SUSBDeviceEntry> devices;
    devices.reserve(found.size());
    for (auto& item : found)
        devices.push_back(std::move(item.second));
    return devices;
}

std::optional<std::string> SLibusbBackend::systemDeviceId(
    const SUSBDeviceEntry& device, uint8_t interfaceNumber)
{
    for (const auto& interface : device.interfaces) {
        if (interface.number != interfaceNumber)
            continue;
        // The folder name is rebuilt from the entry: device "1-2", configuration 1 and interface 0
        // give "1-2/1-2:1.0" below the root.
        const fs::path folder = m_root / device.path
            / (device.path + ":" + std::to_string(interface.configurationValue) + "."
                + std::to_string(interfaceNumber));
        auto text = readAttribute(folder / "ieee1284_id");
        if (text && !text->empty())
            return text;
        // An empty identifier counts as none, and the search ends at the first entry with this
        // number, since alternate settings share one folder name.
        return std::nullopt;
    }
    return std::nullopt;
}

libusb_context* SLibusbBackend::context()
{
    // call_once lets concurrent first opens share one context. A failed start is not retried: the
    // flag is spent and each later call returns null.
    std::call_once(m_contextOnce, [this] {
        if (libusb_init(&m_context) != LIBUSB_SUCCESS)
            m_context = nullptr;
    });
    return m_context;
}

std::unique_ptr<ISUSBDeviceHandle> SLibusbBackend::open(const SUSBDeviceEntry& device, int& result)
{
    unsigned bus = 0;
    unsigned address = 0;
    libusb_context* ctx = context();
    if (!ctx) {
        result = kIOReturnError;
        return nullptr;
    }
    // The address is read afresh, since a replugged device keeps its port path but may get a new
    // address.
    if (!busAddress(m_root / device.path, bus, address)) {
        result = kIOReturnNoDevice;
        return nullptr;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(ctx, &list);
    if (count < 0) {
        result = translate(int(count));
        return nullptr;
    }
    libusb_device_handle* handle = nullptr;
    result = kIOReturnNoDevice;
    for (ssize_t i = 0; i < count; ++i) {
        if (libusb_get_bus_number(list[i]) != bus || libusb_get_device_address(list[i]) != address)
            continue;
        const int opened = libusb_open(list[i], &handle);
        result = opened == LIBUSB_SUCCESS ? kIOReturnSuccess : translate(opened);
        break;
    }
    // Frees the array and drops its device references; an opened handle keeps its own reference,
    // so it stays usable.
    libusb_free_device_list(list, 1);
    if (!handle)
        return nullptr;
    return std::make_unique<SLibusbDeviceHandle>(ctx, handle);
}

// Expects a status, not a byte count: a positive number would fall to the default and read as
// kIOReturnError, as do the libusb errors without a case.
int SLibusbBackend::translate(int libusbError)
{
    switch (libusbError) {
    case LIBUSB_SUCCESS:
        return kIOReturnSuccess;
    case LIBUSB_ERROR_TIMEOUT:
        return kIOReturnTimeout;
    case LIBUSB_ERROR_NO_DEVICE:
    case LIBUSB_ERROR_NOT_FOUND:
        return kIOReturnNoDevice;
    case LIBUSB_ERROR_BUSY:
        return kIOReturnExclusiveAccess;
    case LIBUSB_ERROR_ACCESS:
        return kIOReturnNotPermitted;
    case LIBUSB_ERROR_PIPE:
        return kIOUSBPipeStalled;
    case LIBUSB_ERROR_NO_MEM:
        return kIOReturnNoMemory;
    case LIBUSB_ERROR_INVALID_PARAM:
        return kIOReturnBadArgument;
    case LIBUSB_ERROR_INTERRUPTED:
        return kIOReturnAborted;
    default:
        return kIOReturnError;
    }
}

} // namespace KorvaneFramework::Common::USB
