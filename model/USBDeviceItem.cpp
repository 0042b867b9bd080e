/*
 * Copies a USB printer record, compares its serial number, and turns it into a variant map and
 * back. encodeWithCoder and initWithCoder mirror each other key by key, so a field added to one
 * belongs in the other. tmxSupported is not archived, so a restored item has it false.
 */
#include "model/USBDeviceItem.h"

// A member missing from this list takes its default initializer, so a new field must be added here
// to survive a copy. Assignment is defaulted and does carry tmxSupported over.
USBDeviceItem::USBDeviceItem(const USBDeviceItem& other)
    : modelName(other.modelName), address(other.address), location(other.location),
      imagePath(other.imagePath), deviceID(other.deviceID), status(other.status), MDL(other.MDL),
      MFG(other.MFG), saFamily(other.saFamily), connectionType(other.connectionType), usbVid(other.usbVid),
      usbPid(other.usbPid), serialNumber(other.serialNumber)
{ }

bool USBDeviceItem::isSerialNumberEqualTo(const QString& serial) const
{
    // QString treats null and empty as equal, so without the null test a null serial would match
    // an item that has no serial number.
    return !serial.isNull() && serial == serialNumber;
}

QVariantMap USBDeviceItem::encodeWithCoder() const
{
    return {{"ScannerItem_modelName", modelName}, {"ScannerItem_address", address},
        {"ScannerItem_location", location}, {"ScannerItem_status", status},
        {"ScannerItem_imagePath", imagePath}, {"ScannerItem_deviceID", deviceID}, {"ScannerItem_MDL", MDL},
        {"ScannerItem_MFG", MFG}, {"ScannerItem_saFamily", saFamily},
        {"ScannerItem_connectionType", connectionType}, {"ScannerItem_usbVid", usbVid},
        {"ScannerItem_usbPid", usbPid}, {"ScannerItem_serialNumber", serialNumber}};
}

USBDeviceItem USBDeviceItem::initWithCoder(const QVariantMap& archive)
{
    // A missing key gives a null string or 0 and replaces the member's default, so status does not
    // fall back to "Unknown".
    USBDeviceItem item;
    item.modelName = archive.value("ScannerItem_modelName").toString();
    item.address = archive.value("ScannerItem_address").toString();
    item.location = archive.value("ScannerItem_location").toString();
    item.status = archive.value("ScannerItem_status").toString();
    item.imagePath = archive.value("ScannerItem_imagePath").toString();
    item.deviceID = archive.value("ScannerItem_deviceID").toString();
    item.MDL = archive.value("ScannerItem_MDL").toString();
    item.MFG = archive.value("ScannerItem_MFG").toString();
    item.saFamily = archive.value("ScannerItem_saFamily").toInt();
    item.connectionType = archive.value("ScannerItem_connectionType").toInt();
    item.usbVid = archive.value("ScannerItem_usbVid").toInt();
    item.usbPid = archive.value("ScannerItem_usbPid").toInt();
    item.serialNumber = archive.value("ScannerItem_serialNumber").toString();
    return item;
}
