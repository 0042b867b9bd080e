/*
 * Builds a small application bundle in a temporary directory, makes it the main bundle and reads
 * its property list and resource paths back. The main bundle path is shared by the whole process,
 * so each test sets its own before it calls Bundle::main().
 */
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Bundle, ReadsInfoPlistAndResourcesOfTheMainBundle)
{
    QTemporaryDir dir;
    const QString app = dir.filePath("nexolt.app");
    ASSERT_TRUE(QDir().mkpath(app + "/Contents/Resources"));
    ASSERT_TRUE(PropertyList::writeFile(app + "/Contents/Info.plist",
                                        QVariantMap{{"Vendor", "Korvane"}, {"CFBundleName", "nexolt"}}));
    QFile resource(app + "/Contents/Resources/TMXRestrictedPrinters.plist");
    ASSERT_TRUE(resource.open(QIODevice::WriteOnly));
    resource.close();

    Bundle::setMainBundlePath(app);
    const Bundle& bundle = Bundle::main();
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("Vendor").toString(), "Korvane");
    EXPECT_EQ(bundle.pathForResource("TMXRestrictedPrinters", "plist"),
              app + "/Contents/Resources/TMXRestrictedPrinters.plist");
    EXPECT_TRUE(bundle.pathForResource("Missing", "plist").isNull());
    // Contents/Info.plist does exist one level above Resources, so a null result here means that
    // the name may not climb out of the resource directory.
    EXPECT_TRUE(bundle.pathForResource("../Info", "plist").isNull());
}

TEST(Bundle, MissingInfoPlistGivesAnEmptyDictionary)
{
    QTemporaryDir dir;
    Bundle::setMainBundlePath(dir.filePath("absent.app"));
    EXPECT_TRUE(Bundle::main().infoDictionary().isEmpty());
    EXPECT_FALSE(Bundle::main().objectForInfoDictionaryKey("Vendor").isValid());
}
