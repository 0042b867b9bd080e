#pragma once

#include <QString>
#include <QVariantMap>

// One USB printer that the discovery found.
class USBDeviceItem
{
public:
    USBDeviceItem() = default;
    // A copy leaves tmxSupported unset.
    USBDeviceItem(const USBDeviceItem& other);
    USBDeviceItem& operator=(const USBDeviceItem&) = default;

    // Maker and model of the device ID, joined by a blank.
    QString modelName = QStringLiteral("");
    QString address = QStringLiteral("");
    QString location = QStringLiteral("");
    QString imagePath;
    QString deviceID;
    QString status = QStringLiteral("Unknown");
    QString MDL;
    QString MFG;
    int saFamily = 0;
    int connectionType = 0;
    int usbVid = 0;
    int usbPid = 0;
    QString serialNumber = QStringLiteral("");
    bool tmxSupported = false;

    // Exact comparison; false for null.
    bool isSerialNumberEqualTo(const QString& serial) const;
    // The archived form, under the keys "ScannerItem_...".
    QVariantMap encodeWithCoder() const;
    static USBDeviceItem initWithCoder(const QVariantMap& archive);
};
