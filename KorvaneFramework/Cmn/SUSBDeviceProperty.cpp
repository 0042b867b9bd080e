/*
 * Looks up properties of a listed device by key and hands text out in an escaped ASCII form. The
 * lookups read the entry that the listing already holds, so no request goes to the device. Only a
 * reference to the service is kept, so the service must outlive the reader.
 */
#include "KorvaneFramework/Cmn/SUSBDeviceProperty.h"

#include "KorvaneFramework/Cmn/KFUnicode.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneFramework::Common::USB {

bool SUSBDeviceProperty::toNonLossyASCII(const char* text, size_t length, uint32_t maxLength, TKFString& out)
{
    using namespace Unicode;
    // UTF-8 never needs more UTF-16 units than it has bytes, so length units are enough; the extra
    // one keeps the buffer from being empty for an empty text.
    std::vector<UTF16> units(length + 1);
    auto* source = reinterpret_cast<const UTF8*>(text);
    UTF16* target = units.data();
    if (ConvertUTF8toUTF16(source, source + length, target, units.data() + units.size(),
            EConversionFlags::LenientConversion)
        != EConversionResult::ConversionOK)
        return false;
    std::string ascii;
    for (const UTF16* unit = units.data(); unit < target; ++unit) {
        if (*unit == '\\') {
            ascii += "\\\\";
        } else if (*unit < 0x80) {
            ascii += char(*unit);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            ascii += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                ascii += kHex[(*unit >> shift) & 0xF];
        }
        // A result of exactly maxLength still passes. A longer one is refused, not cut, and out
        // keeps its old value.
        if (ascii.size() > maxLength)
            return false;
    }
    return out.assign(ascii.c_str());
}

bool SUSBDeviceProperty::getStringProperty(const char* key, TKFString& value) const
{
    if (!m_service)
        return false;
    const SUSBDeviceEntry& device = *m_service.device;
    const std::optional<std::string>* property = nullptr;
    if (std::strcmp(key, kSerialNumber) == 0)
        property = &device.serialNumber;
    else if (std::strcmp(key, kVendorName) == 0)
        property = &device.vendorName;
    else if (std::strcmp(key, kProductName) == 0)
        property = &device.productName;
    // The first test catches an unknown key, the second a device that has no such text.
    if (!property || !*property)
        return false;
    return toNonLossyASCII((*property)->data(), (*property)->size(), kMaxPropertyLength, value);
}

bool SUSBDeviceProperty::getWORDProperty(const char* key, uint16_t& value) const
{
    if (!m_service)
        return false;
    if (std::strcmp(key, kVendorId) == 0)
        value = m_service.device->vendorId;
    else if (std::strcmp(key, kProductId) == 0)
        value = m_service.device->productId;
    else
        return false;
    return true;
}

bool SUSBDeviceProperty::getDWORDProperty(const char* key, uint32_t& value) const
{
    if (!m_service || std::strcmp(key, kLocationId) != 0)
        return false;
    value = m_service.device->locationId;
    return true;
}

bool SUSBDeviceProperty::getRegistryPath(TKFString& path) const
{
    // A path over the limit is refused, since a shortened one would no longer name this device.
    if (!m_service || m_service.device->path.size() > kMaxRegistryPathLength)
        return false;
    return path.assign(m_service.device->path.c_str());
}

} // namespace KorvaneFramework::Common::USB
