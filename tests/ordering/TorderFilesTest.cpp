// The data file and the language tables: their readers, the choice of the language, and the files the
// bundle ships.
#include "ordering/LanguageTranslator.h"
#include "ordering/LocalizationDetails.h"
#include "ordering/OrdalisConstants.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/ordering/OrdalisTestSupport.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using nexolt::testsupport::TempFolder;
using ordalis::test::kBundle;

namespace {

// Ends the last line as well as the others, so each element is a whole line as the data file
// reader expects it. An empty list gives a single CR LF.
QString crlf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Replaces what the file held, since WriteOnly truncates, and closes it on return, so the caller
// can read it at once. A failed open is recorded as fatal but leaves only this function: the
// calling test goes on.
void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Returns the parsed object by value. Section pointers taken from it lead into its own list, so a
// test keeps the object in a local for as long as it uses them.
LocalizationDetails parsed(const QString& text)
{
    LocalizationDetails details;
    details.parseText(text);
    return details;
}

} // namespace

TEST(TorderDataFile, SectionsAndEntries)
{
    const LocalizationDetails details = parsed(crlf({
        "; order addresses",
        "[WebLink]",
        "ORDER_URL_TITLE = www.vorn.example/shop?country=us",
        "RECYCLE_URL_TITLE =  www.vorn.example/recycling ",
        "  Key = Value\t",
        "not an entry",
        "a=b=c",
        "[ Phone ]",
        "0x0409 = 1-800-555-0142",
        "0x0407=",
        "0x0409 = 1-800-555-0143",
        "[Empty]",
    }));

    // WebLink, Phone and Empty. The line before the first header starts no section, and a header
    // with no entries after it still counts.
    ASSERT_EQ(details.tonerDetails().size(), 3);
    const SectionData* web = details.tonerDataForType("WebLink");
    ASSERT_TRUE(web);
    // An address with a query holds a second "=": that line is no entry.
    EXPECT_EQ(web->keys(), (QStringList {"RECYCLE_URL_TITLE", "Key"}));
    // The two blanks before the address and the one after it are gone.
    EXPECT_EQ(web->value("RECYCLE_URL_TITLE"), "www.vorn.example/recycling");
    EXPECT_EQ(web->value("Key"), "Value");
    // A key without an entry gives no value, which differs from the empty value that "0x0407="
    // gives below.
    EXPECT_FALSE(web->value("ORDER_URL_TITLE"));

    // Blanks and brackets are trimmed from the header; a later line replaces the value in place.
    const SectionData* phone = details.tonerDataForType("Phone");
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->keys(), (QStringList {"0x0409", "0x0407"}));
    EXPECT_EQ(phone->value("0x0409"), "1-800-555-0143");
    // The entry exists with an empty value. An absent key would not compare equal to the empty
    // string.
    EXPECT_EQ(phone->value("0x0407"), "");

    EXPECT_FALSE(details.tonerDataForType("Empty")->hasEntries());
    EXPECT_FALSE(details.tonerDataForType("phone")) << "names are compared exactly";
}

TEST(TorderDataFile, RepeatedHeaderReadsFromItsFirstPlace)
{
    const LocalizationDetails details = parsed(
        crlf({"[Phone]", "0x0409 = 1", "[WebLink]", "ORDER_URL_TITLE = a", "[Phone]", "0x0409 = 2"}));

    // Each header line adds a section, so the repeated name makes a third one beside Phone and
    // WebLink.
    ASSERT_EQ(details.tonerDetails().size(), 3);
    EXPECT_EQ(details.tonerDetails()[2].type(), "Phone");
    // The third section holds 1 and not 2, because its entries are read from where the name first
    // stands as a header.
    EXPECT_EQ(details.tonerDetails()[2].value("0x0409"), "1");
    // Both Phone sections have the same type and value, so only their addresses can tell which one
    // the lookup returned: the first.
    EXPECT_EQ(details.tonerDataForType("Phone"), &details.tonerDetails()[0]);
}

// A header's text met earlier inside another line is no header: the section is read from the header line.
TEST(TorderDataFile, HeaderMentionedInACommentKeepsItsSection)
{
    const LocalizationDetails details
        = parsed(crlf({"; the numbers of [Phone] are hotlines", "[Phone]", "0x0409 = 1-800-555-0142"}));

    // The bracketed name inside the comment line adds no section of its own.
    ASSERT_EQ(details.tonerDetails().size(), 1);
    const SectionData* phone = details.tonerDataForType("Phone");
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->value("0x0409"), "1-800-555-0142");
}

// A damaged file of the largest size read, all headers or all entries, is read at once, not in minutes.
TEST(TorderDataFile, LargestFileIsReadInLinearTime)
{
    QString headers;
    // Entries count only under a header. Without this line the text would yield no section and the
    // check below would fail.
    QString entries = QStringLiteral("[Phone]\r\n");
    // The size of headers alone ends the loop, yet both texts stay below the limit. "[S0]" and
    // "k0=v" are equally long, so entries is ahead only by the 9 characters of its header line.
    // The last line added is at most 15 characters, which leaves headers at most 18 below the
    // limit and entries 9 below.
    for (int i = 0; headers.size() < Ordalis::kMaximumFileSize - 32; ++i) {
        headers += QStringLiteral("[S%1]\r\n").arg(i);
        entries += QStringLiteral("k%1=v\r\n").arg(i);
    }
    // A quadratic read of these takes hours; the suite's time limit, not a clock here, ends it.
    for (const QString& text : {headers, entries})
        ASSERT_FALSE(parsed(text).tonerDetails().isEmpty());
}

TEST(TorderDataFile, NoReaderWithoutASection)
{
    TempFolder folder;
    const QString path = QString::fromStdString((folder / "Torder.dat").string());
    EXPECT_FALSE(LocalizationDetails::createDataFromFileAtPath(path)) << "missing file";

    // None of the three lines makes a section: an entry before any header, a bracketed name
    // holding "=", and a header without its closing bracket.
    writeFile(path, crlf({"ORDER_URL_TITLE = www.vorn.example", "[Web=Link]", "[WebLink"}));
    EXPECT_FALSE(LocalizationDetails::createDataFromFileAtPath(path));

    // Lines end in CR LF: a file of bare line feeds is a single line holding "=".
    writeFile(path, QStringLiteral("[WebLink]\nORDER_URL_TITLE = www.vorn.example\n"));
    EXPECT_FALSE(LocalizationDetails::createDataFromFileAtPath(path));

    // The same two lines with CR LF ends are accepted, so the refusal above came from the line
    // ends alone.
    writeFile(path, crlf({"[WebLink]", "ORDER_URL_TITLE = www.vorn.example"}));
    const auto details = LocalizationDetails::createDataFromFileAtPath(path);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->tonerDataForType("WebLink")->value("ORDER_URL_TITLE"), "www.vorn.example");
}

TEST(TorderLanguageTable, KeysLoseDotsBlanksAndColonsAndCase)
{
    LanguageTranslator translator;
    // The text mixes CR LF with bare line feeds, and its last line has no end at all. A carriage
    // return inside a line ends the value: "Replaced \r trailing" is kept as "Replaced".
    translator.loadTable(QStringLiteral("TO.Title :=Hello\r\n"
                                        "\r\n"
                                        "no separator\n"
                                        "TO_TEXT= first = second\r\n"
                                        "Service Tag=Service Tag:\n"
                                        "TO_TEXT=Replaced \r trailing\n"
                                        "0x0409=United States"));

    // An unknown key comes back unchanged, so a translation equal to its key stands for a miss.
    // "Service Tag:" gives the same text for a hit and a miss; "TO.Title:" is the case that tells
    // them apart, since dropping its colon would give "Hello".
    const struct
    {
        const char* key;
        const char* translation;
    } cases[] = {
        {"TO Title", "Hello"},
        {"to.title", "Hello"},
        // The underscore stays, so this is another key.
        {"TO_TITLE", "TO_TITLE"},
        {"TO_TEXT", "Replaced"},
        {"Service Tag", "Service Tag:"},
        // The lookup keeps colons, which no key of the table holds.
        {"Service Tag:", "Service Tag:"},
        {"TO.Title:", "TO.Title:"},
        {"0x0409", "United States"},
        {"1-800-555-0142", "1-800-555-0142"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.getLocalizedString(c.key), c.translation) << c.key;
    // TO.Title, TO_TEXT, Service Tag and 0x0409. The empty line and the one without a separator
    // add nothing, and the two TO_TEXT lines share one entry.
    EXPECT_EQ(translator.localeDictionary().size(), 4);
}

TEST(TorderLanguageTable, FallsBackToEnglishThenToTheKeys)
{
    TempFolder folder;
    const QString path = QString::fromStdString(folder.path().string());
    writeFile(path + "/Torder_en.trs", QStringLiteral("TO_TITLE=Order Supplies\r\n"));
    writeFile(path + "/Torder_gr.trs", QStringLiteral("TO_TITLE=Verbrauchsmaterial bestellen\r\n"));

    LanguageTranslator german;
    // The code is in capitals and the file name in small letters, so the loader has to lower it to
    // find the file where names are case-sensitive.
    german.loadLanguageFile("GR", path);
    EXPECT_EQ(german.getLocalizedString("TO_TITLE"), "Verbrauchsmaterial bestellen");

    // A new translator for each case, so that no entry left by an earlier load can answer.
    LanguageTranslator italian;
    italian.loadLanguageFile("IT", path);
    EXPECT_EQ(italian.getLocalizedString("TO_TITLE"), "Order Supplies");

    LanguageTranslator none;
    none.loadLanguageFile("IT", path + "/nowhere");
    EXPECT_TRUE(none.localeDictionary().isEmpty());
    EXPECT_EQ(none.getLocalizedString("TO_TITLE"), "TO_TITLE");
}

TEST(TorderLanguageTable, LanguageComesFromTheBundlesSetting)
{
    const struct
    {
        // Null leaves the setting out of the property list altogether.
        const char* setting;
        const char* code;
    } cases[] = {{"IT", "IT"}, {"SP", "SP"}, {"DE", "EN"}, {"it", "EN"}, {nullptr, "EN"}};
    for (const auto& c : cases) {
        TempFolder folder;
        const QString bundle = QString::fromStdString((folder / "ordalis.app").string());
        const QString lproj = bundle + "/Contents/Resources/en.lproj";
        ASSERT_TRUE(QDir().mkpath(lproj));
        QVariantMap strings;
        if (c.setting)
            strings.insert("Language Setting", c.setting);
        ASSERT_TRUE(PropertyList::writeFile(lproj + "/Localizable.plist", strings));
        // This is process-wide and is not put back, so a test that depends on the main bundle has
        // to set its own path first.
        Bundle::setMainBundlePath(bundle);
        EXPECT_EQ(LanguageTranslator::getLauguageSetting(), c.code) << (c.setting ? c.setting : "none");
    }
}

// The files the bundle ships: every text the window asks for, in every language, and addresses that open.
TEST(TorderShippedFiles, EveryTableTranslatesWhatTheWindowAsks)
{
    const QString resources = kBundle + "/Contents/Resources";
    const auto details = LocalizationDetails::createDataFromFileAtPath(resources + "/Torder.dat");
    ASSERT_TRUE(details);
    const SectionData* web = details->tonerDataForType(Ordalis::kWebLinkSection);
    ASSERT_TRUE(web);
    for (const QLatin1String key :
        {Ordalis::kOrderURLKey, Ordalis::kRecycleURLKey, Ordalis::kPremierURLKey}) {
        // A missing key becomes an empty address, which then fails the host check instead of being
        // read as a value.
        const QString address = web->value(key).value_or(QString());
        const QUrl url(address.startsWith("https://") ? address : "http://" + address);
        EXPECT_TRUE(url.isValid() && !url.host().isEmpty()) << key.data();
    }
    const SectionData* phone = details->tonerDataForType(Ordalis::kPhoneSection);
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->value(Ordalis::kDefaultCountryKey));

    QStringList keys {Ordalis::kTitleKey, Ordalis::kTextKey, Ordalis::kOnlineTitleKey,
        Ordalis::kOnlineTextKey, Ordalis::kPhoneTitleKey, Ordalis::kPhoneTextKey, Ordalis::kRecycleTitleKey,
        Ordalis::kRecycleTextKey, Ordalis::kPreferencesButtonKey, Ordalis::kCloseButtonKey,
        Ordalis::kPreferenceCheckKey, Ordalis::kPreferenceTitleKey, Ordalis::kPreferenceTextKey,
        Ordalis::kPreferenceOKKey, Ordalis::kPreferenceCancelKey, Ordalis::kLevelTitleKey,
        Ordalis::kNoPhoneKey, Ordalis::kApplicationNameKey, Ordalis::kServiceTagLabel};
    // The keys of the Phone section are country codes that each table translates into country
    // names, so a country added to Torder.dat needs a name in every language.
    keys += phone->keys();
    for (const QLatin1String code : Ordalis::kLanguageCodes) {
        const QString path
            = resources + "/" + QString(Ordalis::kLanguageFileFormat).arg(code.toString().toLower());
        // Checked before loading, because the loader falls back to English and a missing table
        // would otherwise pass with English texts.
        ASSERT_TRUE(QFile::exists(path)) << code.data();
        LanguageTranslator translator;
        translator.loadLanguageFile(code, resources);
        // Getting the key itself back means that the table lacks it. For the same reason a
        // translation spelled exactly like its key fails here.
        for (const QString& key : keys)
            EXPECT_NE(translator.getLocalizedString(key), key) << code.data() << " " << key.toStdString();
    }
}
