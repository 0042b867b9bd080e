/*
 * Supplies the application's names, paths and feature switches from the bundle's information
 * dictionary, and keeps a property list on disk that maps printer device URIs to their last known
 * IP addresses. The table's path is built from vendor and application name, so reading and saving
 * meet at the same file. A save first drops the entries of printers no longer present and writes
 * that, then reads the table back, merges the current addresses and writes again. Nothing is
 * cached between calls: each one goes to the bundle or the disk afresh.
 */
#include "model/TMXApplicationData.h"

#include "model/TMXConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXUserDirectMenuAppInfo.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString infoString(QLatin1String key)
{
    return Bundle::main().objectForInfoDictionaryKey(key).toString();
}

// An empty dictionary and an unreadable table both give an empty map; ok alone tells them apart.
// It is true only when the root of the list is a dictionary.
QVariantMap readTableDictionary(bool* ok)
{
    const QVariant root = PropertyList::readFile(TMXApplicationData::getApplicationDataFilePath());
    *ok = root.typeId() == QMetaType::QVariantMap;
    return root.toMap();
}

} // namespace

QString TMXApplicationData::getVendorName()
{
    // An empty vendor is turned into a null string, so callers may test either way.
    const QString vendor = infoString(Bundle::kVendorKey);
    return vendor.isEmpty() ? QString() : vendor;
}

QString TMXApplicationData::getApplicationName()
{
    return infoString(Bundle::kNameKey);
}

QString TMXApplicationData::getApplicationDataFilePath()
{
    // Both names go in with one arg call, so a percent marker inside the vendor name is not taken
    // for a place to fill.
    return UserFolders::resolveHomePath(
        QString(TMX::kApplicationDataFileFormat).arg(getVendorName(), getApplicationName()));
}

QString TMXApplicationData::getPrinterImageFilePath()
{
    // The folder that holds the address table, without a trailing file name.
    return QFileInfo(getApplicationDataFilePath()).path();
}

QString TMXApplicationData::getApplicationPreferencePath()
{
    QString application = getApplicationName();
    // Only the application name loses its white space and only the vendor is lowered: "ABC" and
    // "Print Tool" become "abc" and "PrintTool".
    application.removeIf([](QChar c) { return c.isSpace(); });
    return QString(TMX::kPreferenceFileFormat).arg(getVendorName().toLower(), application);
}

QString TMXApplicationData::getPrinterApplicationName()
{
    return infoString(TMX::kInfoPrinterApplicationName);
}

bool TMXApplicationData::shouldIncludePrinterApplication()
{
    // Only the exact text "1" switches it on; a missing key reads as empty text and leaves it off.
    return infoString(TMX::kInfoPrinterApplication) == QLatin1String("1");
}

bool TMXApplicationData::shouldIncludeOrderSupplies()
{
    return infoString(TMX::kInfoOrderSupplies) == QLatin1String("1");
}

std::shared_ptr<TMXUserDirectMenuAppInfo> TMXApplicationData::getVendorPrinterApp()
{
    auto entry = std::make_shared<TMXUserDirectMenuAppInfo>();
    entry->setFilePath(infoString(TMX::kInfoPrinterSite));
    entry->setApplicationName(getPrinterApplicationName());
    const QString vendor = getVendorName();
    if (vendor == TMX::kVendorKorvane)
        entry->setIconImagePath(TMX::kWebsiteIconKorvane);
    else if (vendor == TMX::kVendorVorn)
        entry->setIconImagePath(TMX::kWebsiteIconVorn);
    else
        entry->setIconImagePath(QStringLiteral(""));
    return entry;
}

std::shared_ptr<TMXUserDirectMenuAppInfo> TMXApplicationData::getOrderSuppliesApp()
{
    auto entry = std::make_shared<TMXUserDirectMenuAppInfo>();
    entry->setFilePath(QStringLiteral(""));
    entry->setApplicationName(TMX::kOrderSuppliesName);
    entry->setIconImagePath(TMX::kOrderSuppliesIcon);
    return entry;
}

bool TMXApplicationData::isPrinterRestricted(const QString& modelName)
{
    // Without a model name or without the list in the bundle nothing is restricted. Otherwise the
    // whole name must match, case included, with only outer white space ignored: " X10 " matches
    // "X10", but "X10 Series" does not.
    if (modelName.isNull())
        return false;
    const QString model = modelName.trimmed();
    const QString listPath = Bundle::main().pathForResource(TMX::kRestrictedPrintersResource, TMX::kPlistType);
    if (listPath.isNull())
        return false;
    for (const QVariant& entry : PropertyList::readFile(listPath).toList())
        if (entry.toString().trimmed() == model)
            return true;
    return false;
}

QString TMXApplicationData::getCurrentInputSource()
{
    return SystemInfo::keyboardLayoutName();
}

bool TMXApplicationData::shouldAllowInputSource()
{
    const QString layout = getCurrentInputSource();
    // The names are compared exactly, so every layout but these three is refused.
    return layout == SystemInfo::kUSLayout || layout == SystemInfo::kAustralianLayout
        || layout == SystemInfo::kBritishLayout;
}

std::optional<QVariantList> TMXApplicationData::readAddressTable()
{
    bool ok = false;
    const QVariantMap table = readTableDictionary(&ok);
    if (!ok)
        return std::nullopt;
    // A readable table without the key gives an empty list, while nullopt is kept for a table that
    // could not be read.
    return table.value(TMX::kPrinterIPAddressKey).toList();
}

bool TMXApplicationData::saveApplicationData(const TMXPrinterArray& printers)
{
    const QString path = getApplicationDataFilePath();
    QVariantMap table;
    // Noted before the file is created, because the failure path at the end may remove only a file
    // that this call made.
    const bool existed = QFileInfo::exists(path);
    // An empty file is what creating the table leaves when its first write never happened.
    if (!existed || QFileInfo(path).size() == 0) {
        if (!existed && !createFile(path))
            return false;
        table.insert(TMX::kPrinterIPAddressKey, QVariantList());
    } else {
        // This rewrites the file, so the table is read only afterwards; a copy taken earlier would
        // bring the dropped entries back. For an unreadable table the call returns true without
        // writing, and the read that follows ends the save.
        if (!deleteUnusedEntries(printers))
            return false;
        bool ok = false;
        table = readTableDictionary(&ok);
        if (!ok)
            return false;
    }

    // The entry list is there: deleteUnusedEntries has written one into a table that lacked it, so a table
    // damaged that way mends itself instead of never remembering a printer again.
    QVariantList entries = table.value(TMX::kPrinterIPAddressKey).toList();
    for (const auto& printer : printers) {
        if (!printer || !printer->printerInfo())
            continue;
        // A printer without a device configuration is not taken for USB and goes on to the address
        // check.
        if (printer->deviceConfig() && printer->deviceConfig()->isUSB())
            continue;
        const QString address = printer->printerInfo()->primaryIPAddress();
        const QString& uri = printer->printerDeviceURL();
        // Skipping an unknown address keeps the one stored earlier, so a printer that is briefly
        // out of reach does not lose its entry.
        if (address == TMX::kUnknownAddress || uri.isNull())
            continue;
        // Looked up in the growing list, so two printers with the same URI share one entry and the
        // later one's address stands.
        if (isItemPresent(uri, entries))
            updateIPForDeviceURI(uri, address, entries);
        else
            entries.append(QVariantMap{{TMX::kDeviceURIKey, uri}, {TMX::kIPAddressKey, address}});
    }
    table.insert(TMX::kPrinterIPAddressKey, entries);
    if (PropertyList::writeFile(path, table))
        return true;
    // The table stays as it was: a file created just now goes again, so the next save starts afresh.
    if (!existed)
        QFile::remove(path);
    return false;
}

// With entries for A and B and printers B and C, only B stays; C is added later by
// saveApplicationData. Entries without a URI go as well, and other keys of the table are kept. The
// list is written even when nothing was dropped. An unreadable table is left alone and counts as
// success.
bool TMXApplicationData::deleteUnusedEntries(const TMXPrinterArray& printers)
{
    bool ok = false;
    QVariantMap table = readTableDictionary(&ok);
    if (!ok)
        return true;
    QVariantList kept;
    for (const QVariant& entry : table.value(TMX::kPrinterIPAddressKey).toList()) {
        const QVariant uri = entry.toMap().value(TMX::kDeviceURIKey);
        if (uri.isValid() && isUriUsed(uri.toString(), printers))
            kept.append(entry);
    }
    table.insert(TMX::kPrinterIPAddressKey, kept);
    return PropertyList::writeFile(getApplicationDataFilePath(), table);
}

bool TMXApplicationData::isUriUsed(const QString& deviceURI, const TMXPrinterArray& printers)
{
    for (const auto& printer : printers)
        if (printer && printer->printerDeviceURL() == deviceURI)
            return true;
    return false;
}

bool TMXApplicationData::isItemPresent(const QString& deviceURI, const QVariantList& entries)
{
    for (const QVariant& entry : entries)
        if (entry.toMap().value(TMX::kDeviceURIKey).toString() == deviceURI)
            return true;
    return false;
}

void TMXApplicationData::updateIPForDeviceURI(const QString& deviceURI, const QString& ipAddress,
                                              QVariantList& entries)
{
    if (deviceURI.isNull() || ipAddress.isNull())
        return;
    for (QVariant& entry : entries) {
        // This is a copy, so a changed map has to be assigned back to the entry. Only the first
        // entry with the URI is handled, which is enough while saveApplicationData adds none
        // twice.
        QVariantMap map = entry.toMap();
        if (map.value(TMX::kDeviceURIKey).toString() != deviceURI)
            continue;
        if (map.value(TMX::kIPAddressKey).toString() != ipAddress) {
            map.insert(TMX::kIPAddressKey, ipAddress);
            entry = map;
        }
        return;
    }
}

bool TMXApplicationData::createDirectory(const QString& path)
{
    // False also means that the path was there already, not just that making it failed.
    if (QFileInfo::exists(path))
        return false;
    return QDir().mkpath(path);
}

bool TMXApplicationData::createFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return false;
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        return false;
    QFile file(path);
    // NewOnly refuses a file that appeared since the check above, so existing content is never
    // truncated. The new file stays empty, a state that saveApplicationData treats like a missing
    // table.
    return file.open(QIODevice::NewOnly);
}
