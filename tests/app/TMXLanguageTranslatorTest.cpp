/*
 * Checks the loading and lookup of translated texts against small language files written to the
 * test environment's folder. The files must exist before loadLanguageFile runs; it fills one
 * dictionary for the status panel (GX) and one shared by the application (APP) and PSU texts. A
 * lookup drops spaces and periods from the key, asks the shared dictionary, then the panel's, and
 * failing both returns the text as given. The string helpers at the end need no files.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXLanguageTranslator.h"

#include <gtest/gtest.h>

namespace {

class TranslatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mixes both line endings, a key with a period, a second "=", a line without a separator
        // and a blank one; "Stau" must come out without its carriage return.
        ShellTestEnvironment::writeFile(langDir() + "/GX/panel_en.trs",
                                        "Host Name=Hostname GX\nPaper Jam.=Stau\r\nA=B=C\nno separator\n\r\n"
                                        "Status:=State GX\n");
        ShellTestEnvironment::writeFile(
            langDir() + "/APP/en.xml",
            "<?xml version=\"1.0\"?><root><group><item en=\"Host Name :\" local=\"Hote :\"/>"
            "<item en=\"Paper\" local=\"APP paper\"/><item en=\"Only\"/></group></root>");
        ShellTestEnvironment::writeFile(langDir() + "/PSU/STR_EN.DAT",
                                        "Paper=PSU paper\r\nTray 1=Bac 1\r\n");
        m_translator.loadLanguageFile("EN", langDir());
    }

    QString langDir() const { return m_environment.applicationFolder() + "/LANG"; }

    ShellTestEnvironment m_environment;
    TMXLanguageTranslator m_translator;
};

} // namespace

TEST_F(TranslatorTest, LooksUpThroughTheTablesInOrder)
{
    const struct
    {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Host Name :", "Hote :"}, // application texts keep the colon: "HostName:"
        {"Host Name", "Hostname GX"}, // not an application text: status panel, "hostname"
        {"Paper", "PSU paper"}, // the PSU table replaces the APP entry
        {"Tray 1", "Bac 1"},
        {"PAPER JAM", "Stau"}, // status-panel keys are compared in lower case
        {"A", "B"}, // the value ends at the second "="
        {"Status :", "State GX"}, // colon dropped for the panel table
        {"no separator", "no separator"},
        {"Not. In Any Table", "Not. In Any Table"}, // comes back unchanged
        {". . .", ""}, // nothing left after normalising: no table is asked
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_translator.getLocalizedString(c.key), QString(c.expected)) << c.key;
}

TEST_F(TranslatorTest, MissingOwnFilesFallBackToEnglishButTheApplicationTableHasNone)
{
    // "FN" has no files: GX and PSU come from the English fallbacks, and no APP file exists for "fn".
    TMXLanguageTranslator french;
    // A fresh translator, because m_translator already holds the English tables and would give
    // these values without a fallback.
    french.loadLanguageFile("FN", langDir());
    EXPECT_EQ(french.glimraDictionary().value("hostname"), "Hostname GX");
    EXPECT_EQ(french.localeDictionary().value("Paper"), "PSU paper");
    // "HostName:" is the key made from "Host Name :" in APP/en.xml, so finding it would mean the
    // English application file was loaded.
    EXPECT_FALSE(french.localeDictionary().contains("HostName:"));
}

TEST_F(TranslatorTest, MalformedApplicationTableKeepsWhatCameBeforeTheFault)
{
    // The first element is complete before the second breaks the XML, so its text must survive the
    // parse error.
    ShellTestEnvironment::writeFile(langDir() + "/APP/kr.xml",
                                    "<root><a en=\"Before\" local=\"Avant\"/><b en=\"x\" <broken></root>");
    TMXLanguageTranslator translator;
    const QString utf16 = "Paper=\uC6A9\uC9C0\n";
    QByteArray bytes("\xFF\xFE", 2);
    // utf16() gives two-byte units in the machine's order, which matches the FF FE mark on a
    // little-endian host; size() counts units, so the 9 here add 18 bytes.
    bytes.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    ShellTestEnvironment::writeFile(langDir() + "/GX/panel_KR.trs", bytes);
    translator.loadLanguageFile("KR", langDir());
    EXPECT_EQ(translator.getLocalizedString("Before"), "Avant");
    EXPECT_EQ(translator.glimraDictionary().value("paper"), QString("\uC6A9\uC9C0"));
}

TEST_F(TranslatorTest, LanguageSettingComesFromTheOverrideOrTheBundle)
{
    ShellTestEnvironment::writeFile(
        m_environment.resourcePath() + "/en.lproj/Localizable.plist",
        PropertyList::toXml(QVariantMap{{"Language Setting", "XX"},
                                        {"Expanded Language Setting", "English"},
                                        {"Expanded Language Name Pellion", "en-gb"}}));
    EXPECT_EQ(m_translator.getLauguageSetting(), "EN"); // not one of the ten codes
    m_translator.setLocal("KR");
    EXPECT_EQ(m_translator.getLauguageSetting(), "KR");
    EXPECT_EQ(m_translator.getExpandedLanguageName("Pellion"), "en-gb");
    EXPECT_TRUE(m_translator.getExpandedLanguageName("Korvane").isNull());
    EXPECT_TRUE(m_translator.getExpandedLanguageName("Vorn").isNull());
}

TEST(TranslatorStatics, ReplaceAndRemove)
{
    EXPECT_EQ(TMXLanguageTranslator::replaceString("a.b.c", ".", ""), "abc");
    EXPECT_EQ(TMXLanguageTranslator::replaceString("", ".", ""), "");
    EXPECT_EQ(TMXLanguageTranslator::replaceString("abc", ".", "x"), "abc");
    // One pass from the left: the first "aa" becomes "a" and the last "a" stays; scanning the
    // result again would leave "a".
    EXPECT_EQ(TMXLanguageTranslator::replaceString("aaa", "aa", "a"), "aa");
    // The second argument is a set of single characters, each removed wherever it stands, not a
    // substring.
    EXPECT_EQ(TMXLanguageTranslator::removeUnwatedCharectersFrom("H.o st:", ". :"), "Host");
    EXPECT_EQ(TMXLanguageTranslator::removeUnwatedCharectersFrom("H.o st", QString()), "H.o st");
}
