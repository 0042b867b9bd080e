/*
 * Checks what the application derives from its main bundle's Info.plist and resources, and how it
 * keeps the table of printer addresses. Each test gets a temporary folder, to which the
 * environment variables for user data and the system root point, so the files it writes stay
 * there. Tests change edition by installing a new main bundle, and then call static functions that
 * take their values from it. Table tests save lists of printers and read the property list back
 * from disk.
 */
#include "model/TMXApplicationData.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXModelInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUserDirectMenuAppInfo.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A main bundle with the given Info.plist and resources, and per-user folders of its own.
class ApplicationDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The variables are set before the first bundle is installed, and the final 1 replaces a
        // value left by an earlier test, whose folder is gone.
        setenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8().constData(), 1);
        setenv("NEXOLT_SYSTEM_ROOT", m_dir.filePath("root").toUtf8().constData(), 1);
        useInfo({{"Vendor", "Korvane"}, {"CFBundleName", "Printer Utility"}});
    }

    void useInfo(const QVariantMap& info)
    {
        // Each call makes a new folder, app1.app, app2.app and so on, so neither keys nor
        // resources of an earlier bundle carry over.
        const QString app = m_dir.filePath(QString("app%1.app").arg(++m_bundles));
        QDir().mkpath(app + "/Contents/Resources");
        PropertyList::writeFile(app + "/Contents/Info.plist", info);
        Bundle::setMainBundlePath(app);
    }

    void addResource(const QString& fileName, const QVariant& tree)
    {
        // The file goes into the current main bundle, so a later useInfo() leaves it behind.
        PropertyList::writeFile(Bundle::main().resourcePath() + "/" + fileName, tree);
    }

    static std::shared_ptr<TMXPrinter> networkPrinter(const QString& uri, const QString& address)
    {
        auto printer = std::make_shared<TMXPrinter>();
        printer->setPrinterDeviceURL(uri);
        printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
        printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        // A null address leaves the printer's address list as it was constructed.
        if (!address.isNull())
            printer->printerInfo()->setIpAddressArray({address});
        return printer;
    }

    static QVariantList tableEntries()
    {
        // A table without the key reads as an empty list here, so a test that needs to know
        // whether the file exists must check that separately.
        return PropertyList::readDictionary(TMXApplicationData::getApplicationDataFilePath())
            .value("PrinterIPAddress")
            .toList();
    }

    static QVariantMap entry(const QString& uri, const QString& address)
    {
        return {{"DeviceURI", uri}, {"IPAddress", address}};
    }

    QTemporaryDir m_dir;
    int m_bundles = 0;
};

} // namespace

TEST_F(ApplicationDataTest, NamesAndPathsComeFromTheInfoPlist)
{
    EXPECT_EQ(TMXApplicationData::getVendorName(), "Korvane");
    EXPECT_EQ(TMXApplicationData::getApplicationDataFilePath(),
              m_dir.filePath("data/Korvane/Printer Utility/PrinterIPTable.plist"));
    EXPECT_EQ(TMXApplicationData::getPrinterImageFilePath(), m_dir.filePath("data/Korvane/Printer Utility"));
    // The vendor is put in lower case and the space in the bundle name dropped, while the data
    // folder above keeps both as written.
    EXPECT_EQ(TMXApplicationData::getApplicationPreferencePath(),
              "/Library/Preferences/com.korvane.PrinterUtility.plist");

    useInfo({{"Vendor", ""}});
    EXPECT_TRUE(TMXApplicationData::getVendorName().isNull());
}

TEST_F(ApplicationDataTest, SwitchesAreTheTextOne)
{
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false}, {QString("1"), true}, {QString("0"), false}, {QString("yes"), false}};
    for (const auto& [value, expected] : cases) {
        QVariantMap info{{"Vendor", "Korvane"}};
        // An invalid value stands for a missing key, so the first case tests the default.
        if (value.isValid())
            info.insert("Order Supplies", value);
        useInfo(info);
        EXPECT_EQ(TMXApplicationData::shouldIncludeOrderSupplies(), expected) << value.toString().toStdString();
    }
}

TEST_F(ApplicationDataTest, CompanionEntriesOfEachEdition)
{
    useInfo({{"Vendor", "Vorn"}, {"PrinterSite", "https://printers.example/"}, {"PrinterApplicationName", "Web"}});
    auto vendorEntry = TMXApplicationData::getVendorPrinterApp();
    EXPECT_EQ(vendorEntry->mFilePath(), "https://printers.example/");
    EXPECT_EQ(vendorEntry->mApplicationName(), "Web");
    EXPECT_EQ(vendorEntry->mIconImagePath(), "bottommenu_icon_website_vorn.png");
    useInfo({{"Vendor", "Pellion"}});
    // Comparing with "" holds for null and empty strings alike, so these checks do not tell the
    // two apart.
    EXPECT_EQ(TMXApplicationData::getVendorPrinterApp()->mIconImagePath(), "");
    EXPECT_EQ(TMXApplicationData::getPrinterApplicationName(), "");

    // The order entry needs no keys of its own: this bundle's Info.plist holds only the vendor.
    auto order = TMXApplicationData::getOrderSuppliesApp();
    EXPECT_EQ(order->mFilePath(), "");
    EXPECT_EQ(order->mApplicationName(), "Order Supplies");
    EXPECT_EQ(order->mIconImagePath(), "bottommenu_icon_order.png");
}

TEST_F(ApplicationDataTest, RestrictedModelsMatchTrimmedAndCaseSensitive)
{
    // Before the resource exists no model is restricted.
    EXPECT_FALSE(TMXApplicationData::isPrinterRestricted("LP 100"));
    addResource("TMXRestrictedPrinters.plist", QVariantList{" LP 100 ", "MX 20"});
    // The list has spaces on both sides and the query one at its end, so both must be trimmed to
    // meet as "LP 100".
    EXPECT_TRUE(TMXApplicationData::isPrinterRestricted("LP 100 "));
    EXPECT_FALSE(TMXApplicationData::isPrinterRestricted("lp 100"));
    EXPECT_FALSE(TMXApplicationData::isPrinterRestricted(QString()));
}

TEST_F(ApplicationDataTest, ManualPathsDependOnTheEdition)
{
    const QString manual = m_dir.filePath("root/Library/Printers/%1/Manual/LP 100/");
    QDir().mkpath(manual.arg("Korvane"));
    QDir().mkpath(manual.arg("Pellion"));
    EXPECT_EQ(TMXModelInfo::getManualPath("LP 100"), manual.arg("Korvane"));
    EXPECT_TRUE(TMXModelInfo::getManualPath("LP 200").isNull());
    // This path leads back to the Manual folder, which exists, so a test for existence alone would
    // accept it; the name itself must be refused.
    EXPECT_TRUE(TMXModelInfo::getManualPath("../Manual").isNull());
    useInfo({{"Vendor", "Pellion"}});
    // The folder for this edition was created above, so the empty result follows from the vendor
    // and not from a missing manual.
    EXPECT_EQ(TMXModelInfo::getManualPath("LP 100"), "");
}

TEST_F(ApplicationDataTest, FirstSaveCreatesTheTableWithoutUsbOrUnknownPrinters)
{
    auto usb = networkPrinter("usb://Korvane/LP?serial=1", "PORT:USB");
    // This printer has a real URI and an address text, so both its USB flag and its address mark
    // it as one to leave out.
    usb->deviceConfig()->setIsUSB(true);
    auto unknown = networkPrinter("socket://printer.local", "Unknown");
    ASSERT_TRUE(TMXApplicationData::saveApplicationData({usb, unknown}));
    // An empty entry list could also mean that nothing was written, so the file itself is checked
    // first.
    EXPECT_TRUE(QFile::exists(TMXApplicationData::getApplicationDataFilePath()));
    EXPECT_TRUE(tableEntries().isEmpty());
}

TEST_F(ApplicationDataTest, SavesUpdateInPlaceAppendAndDropEntries)
{
    auto a = networkPrinter("socket://a", "127.0.0.2");
    auto b = networkPrinter("ipp://b/ipp", "127.0.0.3");
    auto c = networkPrinter("lpd://c/q", "127.0.0.4");
    ASSERT_TRUE(TMXApplicationData::saveApplicationData({a, b, c}));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(tableEntries(), (QVariantList{entry("socket://a", "127.0.0.2"), entry("ipp://b/ipp", "127.0.0.3"),
                                            entry("lpd://c/q", "127.0.0.4")}));

    // b's address changes and keeps its place; c is gone; an unanswered a keeps its last address.
    a->printerInfo()->setIpAddressArray({"Unknown"});
    b->printerInfo()->setIpAddressArray({"127.0.0.9"});
    auto d = networkPrinter("socket://d", "127.0.0.5");
    // Entries are matched by device URI. a and b keep places 0 and 1, c is dropped because its
    // printer is not in the list, and the new d goes to the end.
    ASSERT_TRUE(TMXApplicationData::saveApplicationData({a, b, d}));
    EXPECT_EQ(tableEntries(), (QVariantList{entry("socket://a", "127.0.0.2"), entry("ipp://b/ipp", "127.0.0.9"),
                                            entry("socket://d", "127.0.0.5")}));
}

TEST_F(ApplicationDataTest, AMalformedTableIsLeftAlone)
{
    const QString path = TMXApplicationData::getApplicationDataFilePath();
    // No save has run yet, so the folder has to be made by hand before the file can be opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    file.close();
    EXPECT_FALSE(TMXApplicationData::saveApplicationData({networkPrinter("socket://a", "127.0.0.2")}));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The raw bytes are compared, as a failed save must not replace the file with a fresh table.
    EXPECT_EQ(again.readAll(), "garbage");
    EXPECT_FALSE(TMXApplicationData::readAddressTable().has_value());
}

TEST_F(ApplicationDataTest, ATableWithoutItsEntryListStartsOne)
{
    const QString path = TMXApplicationData::getApplicationDataFilePath();
    QDir().mkpath(QFileInfo(path).path());
    // The key is first missing and then of the wrong type; both must lead to a new list, while the
    // unrelated "Other" key is kept.
    for (const QVariant& entries : {QVariant(), QVariant("not a list")}) {
        QVariantMap table{{"Other", qint64(1)}};
        if (entries.isValid())
            table.insert("PrinterIPAddress", entries);
        ASSERT_TRUE(PropertyList::writeFile(path, table));
        EXPECT_TRUE(TMXApplicationData::saveApplicationData({networkPrinter("socket://a", "127.0.0.2")}));
        EXPECT_EQ(PropertyList::readDictionary(path),
                  (QVariantMap{{"Other", qint64(1)},
                               {"PrinterIPAddress", QVariantList{entry("socket://a", "127.0.0.2")}}}));
    }
}

TEST_F(ApplicationDataTest, CreateReportsFalseForExistingPaths)
{
    const QString folder = m_dir.filePath("x/y");
    EXPECT_TRUE(TMXApplicationData::createDirectory(folder));
    EXPECT_FALSE(TMXApplicationData::createDirectory(folder));
    // The parent folder z does not exist yet, so creating the file has to create it too.
    EXPECT_TRUE(TMXApplicationData::createFile(folder + "/z/file"));
    EXPECT_FALSE(TMXApplicationData::createFile(folder + "/z/file"));
}
