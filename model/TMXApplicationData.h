#pragma once

#include <QString>
#include <QVariantList>

#include "model/TMXPrinter.h"

#include <memory>
#include <optional>

class TMXUserDirectMenuAppInfo;

// Answers about the running application, computed from the main bundle's Info.plist, its resources and the
// file system at each call; and the printer address table, which remembers the last address of every network
// queue so that a printer that is off can still be recognised.
class TMXApplicationData
{
public:
    // The edition ("Korvane", "Vorn", "Pellion"); null when the Info.plist has none.
    static QString getVendorName();
    static QString getApplicationName();
    static QString getApplicationDataFilePath();
    // The per-user application-support folder that holds the table and the cached printer pictures.
    static QString getPrinterImageFilePath();
    // The preference file's path relative to the home folder.
    static QString getApplicationPreferencePath();
    static QString getPrinterApplicationName();
    static bool shouldIncludePrinterApplication();
    static bool shouldIncludeOrderSupplies();
    static std::shared_ptr<TMXUserDirectMenuAppInfo> getVendorPrinterApp();
    static std::shared_ptr<TMXUserDirectMenuAppInfo> getOrderSuppliesApp();
    static bool isPrinterRestricted(const QString& modelName);
    static QString getCurrentInputSource();
    // The current keyboard layout suits texts sent to a device.
    static bool shouldAllowInputSource();

    // Updates the address table from the list; true when the table was written. A failed write (the entries
    // of queues gone included) leaves the table as it was.
    static bool saveApplicationData(const TMXPrinterArray& printers);
    // Drops the entries of queues the list does not hold; false when the table could not be written.
    static bool deleteUnusedEntries(const TMXPrinterArray& printers);
    static bool isUriUsed(const QString& deviceURI, const TMXPrinterArray& printers);
    static bool isItemPresent(const QString& deviceURI, const QVariantList& entries);
    static void updateIPForDeviceURI(const QString& deviceURI, const QString& ipAddress, QVariantList& entries);
    // The table's entries; nothing when the table does not read as a dictionary.
    static std::optional<QVariantList> readAddressTable();

    // Both create missing parents and report false when the path already exists or creation fails.
    static bool createDirectory(const QString& path);
    static bool createFile(const QString& path);
};
