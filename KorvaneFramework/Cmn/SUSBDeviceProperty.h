#pragma once

#include "KorvaneFramework/Cmn/SUSBService.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::Common::USB {

// Reads the properties of one listed device. Each answers false when the device lacks the property.
class SUSBDeviceProperty
{
public:
    // Property keys.
    static constexpr char kVendorId[] = "idVendor";
    static constexpr char kProductId[] = "idProduct";
    static constexpr char kLocationId[] = "locationID";
    static constexpr char kSerialNumber[] = "USB Serial Number";
    static constexpr char kVendorName[] = "USB Vendor Name";
    static constexpr char kProductName[] = "USB Product Name";

    explicit SUSBDeviceProperty(const SUSBService& service) : m_service(service) { }

    // A text property in non-lossy ASCII (characters outside ASCII as \uXXXX), at most 255 characters.
    bool getStringProperty(const char* key, TKFString& value) const;
    bool getWORDProperty(const char* key, uint16_t& value) const;
    bool getDWORDProperty(const char* key, uint32_t& value) const;
    bool getRegistryPath(TKFString& path) const;

    bool getModelName(TKFString& value) const { return getStringProperty(kProductName, value); }
    bool getVendorName(TKFString& value) const { return getStringProperty(kVendorName, value); }
    bool getSerialNumber(TKFString& value) const { return getStringProperty(kSerialNumber, value); }
    bool getProductId(uint16_t& value) const { return getWORDProperty(kProductId, value); }
    bool getVendorId(uint16_t& value) const { return getWORDProperty(kVendorId, value); }
    bool getLocationId(uint32_t& value) const { return getDWORDProperty(kLocationId, value); }

    // UTF-8 text in non-lossy ASCII: a backslash doubled, every character outside ASCII as \uXXXX (UTF-16
    // units). False when the result would be longer than maxLength characters.
    static bool toNonLossyASCII(const char* text, size_t length, uint32_t maxLength, TKFString& out);

private:
    const SUSBService& m_service;
};

} // namespace KorvaneFramework::Common::USB
