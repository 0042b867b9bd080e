/*
 * Checks two ways of reading device XML. The streaming one takes a path that starts with the
 * root's name, answers with the last matching element and keeps what it found before a fault. The
 * tree one gives either the whole document or a null node, and its path starts below the root and
 * follows the first element of each name. Collecting ids also writes to the user defaults, so that
 * test's fixture points them at a temporary folder before the parser is used.
 */
#include "model/TMXXmlParser.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An empty optional means the path was not reached; an empty dictionary means the element was
// there without attributes.
std::optional<TMXXmlAttributes> dictionaryAt(const QByteArray& xml, const QString& path)
{
    TMXXmlParser parser;
    parser.setXMLData(xml);
    return parser.getDictionaryForPath(path);
}

// getContentsForPath writes the user defaults of the main bundle: give them a folder of their own.
class XmlContentsTest : public ::testing::Test
{
protected:
    // Runs once ahead of the suite's tests, so the folder and the bundle are in place before the
    // defaults are first written.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        setenv("XDG_CONFIG_HOME", s_dir->filePath("config").toUtf8().constData(), 1);
        const QString app = s_dir->filePath("app.app");
        QDir().mkpath(app + "/Contents");
        PropertyList::writeFile(app + "/Contents/Info.plist",
            QVariantMap {{"Vendor", "Korvane"}, {"CFBundleName", "Printer Utility"}});
        Bundle::setMainBundlePath(app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    static QVariant defaultFor(const QString& key) { return UserDefaults::standard().objectForKey(key); }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* XmlContentsTest::s_dir = nullptr;

} // namespace

TEST(TMXXmlParser, DictionaryOfTheLastElementOnTheFullPath)
{
    // Two Capabilities lie directly under the root and the later one wins outright, giving TRUE.
    // The one inside Other has the full path StatusMonitorInfo/Other/Capabilities, so its Nested
    // attribute must not turn up.
    const QByteArray xml = "<StatusMonitorInfo><Capabilities MultiTonerID=\"FALSE\"/>"
                           "<Other><Capabilities Nested=\"1\"/></Other>"
                           "<Capabilities MultiTonerID=\"TRUE\" Empty=\"\"/></StatusMonitorInfo>";
    const auto attributes = dictionaryAt(xml, "StatusMonitorInfo/Capabilities");
    ASSERT_TRUE(attributes);
    EXPECT_EQ(*attributes, (TMXXmlAttributes {{"MultiTonerID", "TRUE"}, {"Empty", ""}}));
    EXPECT_FALSE(dictionaryAt(xml, "Capabilities"));
    EXPECT_FALSE(dictionaryAt(xml, "Root/Capabilities"));
    EXPECT_FALSE(dictionaryAt(xml, "StatusMonitorInfo//Capabilities"));
    EXPECT_EQ(dictionaryAt(xml, "StatusMonitorInfo/Other"), TMXXmlAttributes());
    EXPECT_FALSE(dictionaryAt(QByteArray(), "StatusMonitorInfo"));
    EXPECT_FALSE(dictionaryAt(xml, QString()));
}

TEST(TMXXmlParser, StreamingKeepsWhatWasReadBeforeAFault)
{
    struct Case
    {
        QByteArray xml;
        QString path;
        std::optional<TMXXmlAttributes> expected;
    };
    // Each answer comes from the last match whose start tag was read whole before the fault, so x
    // stays 1 even where a later B holds 2 or 3. With no such match there is no answer: a repeated
    // attribute on the root A ends the read before B is reached.
    const Case cases[] = {
        // Cut inside an element that was already complete.
        {"<A><B x=\"1\"/><C y=\"2\"><D", "A/B", TMXXmlAttributes {{"x", "1"}}},
        // Cut inside a start tag: that element was never seen.
        {"<A><B x=\"1\"/><B x=\"2", "A/B", TMXXmlAttributes {{"x", "1"}}},
        // A mismatched end tag ends the read.
        {"<A><B x=\"1\"/></Z><B x=\"3\"/></A>", "A/B", TMXXmlAttributes {{"x", "1"}}},
        {"not xml at all", "A", std::nullopt},
        {"<A><B", "A/B", std::nullopt},
        // Cut inside a start tag after the root: the root and all in it were read whole.
        {"<A><B x=\"1\"/></A><C", "A/B", TMXXmlAttributes {{"x", "1"}}},
        {"<A><B x=\"1\"/></A><C y=\"", "A", TMXXmlAttributes()},
        // A second root element is an error: the answer comes from the first.
        {"<A><B x=\"1\"/></A><A><B x=\"2\"/></A>", "A/B", TMXXmlAttributes {{"x", "1"}}},
        // An attribute given twice is an error at its element.
        {"<A><B x=\"1\"/><B x=\"2\" x=\"3\"/><B x=\"4\"/></A>", "A/B", TMXXmlAttributes {{"x", "1"}}},
        {"<A x=\"1\" x=\"2\"><B x=\"1\"/></A>", "A/B", std::nullopt},
        // An element nested deeper than a reader goes is an error there.
        {"<A><B x=\"1\"/>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300)
                + "<B x=\"2\"/></A>",
            "A/B", TMXXmlAttributes {{"x", "1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dictionaryAt(c.xml, c.path), c.expected) << c.xml.left(80).constData();
}

TEST(TMXXmlParser, StrictReadRefusesWhatAConformingReaderRefuses)
{
    // Well formed but 301 levels deep, so depth is the only ground for refusing it.
    const QByteArray deep = "<A>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</A>";
    for (const QByteArray& bad : {QByteArray("<A/><B/>"), QByteArray("<A x=\"1\" x=\"2\"/>"),
             QByteArray("<A><B y=\"1\" y=\"1\"/></A>"), QByteArray("<A><B></A>"), deep}) {
        EXPECT_TRUE(TMXXmlParser::strictDocumentElement(bad).isNull()) << bad.left(40).constData();
    }
    EXPECT_EQ(TMXXmlParser::strictDocumentElement("<?xml version=\"1.0\"?><!-- c --><A x=\"1\"><B/></A>\n")
                  .name(),
        "A");
    EXPECT_TRUE(TMXXmlParser::documentElement(deep).isNull());
}

TEST(TMXXmlParser, EntitiesAreNeverExpanded)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE A [<!ENTITY big \"boom\">]>"
                           "<A><B v=\"&big;\" w=\"&amp;&#65;\"/></A>";
    const auto attributes = dictionaryAt(xml, "A/B");
    ASSERT_TRUE(attributes);
    // This leaves open what v does hold. The predefined amp and the character reference 65 are
    // still resolved, which gives &A for w.
    EXPECT_NE(attributes->value("v"), "boom");
    EXPECT_EQ(attributes->value("w"), "&A");
}

TEST_F(XmlContentsTest, ContentsCollectIdsInDocumentOrder)
{
    // B stands before A to show that the sequence follows the document and is not sorted. NoString
    // has an ID but no STRING, so it is left out of both the result and the sequence.
    const QByteArray xml
        = "<Root><Item ID=\"B\" STRING=\"Bee\"/><Item ID=\"A\" STRING=\"Ay\"/>"
          "<Item ID=\"NoString\"/><Item ID=\"SIZE_CUSTOM\" STRING=\"Custom\" Width=\"100\"/>"
          "<ScannerType Value=\"Flatbed\"/><UIType Value=\"2\"/></Root>";
    TMXXmlParser parser;
    parser.setXMLData(xml);
    const auto items = parser.getContentsForPath("Root/Item");
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (TMXXmlAttributes {{"B", "Bee"}, {"A", "Ay"}, {"SIZE_CUSTOM", "Custom"}}));
    // Has to be checked before the next reads, which leave the sequence empty.
    EXPECT_EQ(defaultFor("PopupItemSequence").toStringList(), (QStringList {"B", "A", "SIZE_CUSTOM"}));
    EXPECT_EQ(defaultFor("CustomSize").toMap(),
        (QVariantMap {{"ID", "SIZE_CUSTOM"}, {"STRING", "Custom"}, {"Width", "100"}}));

    // These elements have no ID, so their Value is the answer: ScannerType gives it under the key
    // Value, UIType under its own element name.
    EXPECT_EQ(parser.getContentsForPath("Root/ScannerType"), (TMXXmlAttributes {{"Value", "Flatbed"}}));
    EXPECT_EQ(parser.getContentsForPath("Root/UIType"), (TMXXmlAttributes {{"UIType", "2"}}));
    EXPECT_TRUE(defaultFor("PopupItemSequence").toStringList().isEmpty());
    // A missing path gives an empty dictionary here, where getDictionaryForPath gives an empty
    // optional.
    EXPECT_EQ(parser.getContentsForPath("Root/Missing"), TMXXmlAttributes());
}

TEST(TMXXmlParser, ClassWalkFollowsOnlyTheFirstElementOfEachName)
{
    // The walk enters the first URL, which is empty, and does not go back to try the second, so
    // TonerOrder is not found.
    const QByteArray xml
        = "<StatusMonitorInfo><URL/><URL><TonerOrder TonerK=\"K1\"/></URL>"
          "<Info><Location CURRENT=\"Room 4\">text<Sub/></Location></Info></StatusMonitorInfo>";
    const TMXXmlNode root = TMXXmlParser::documentElement(xml);
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(root.name(), "StatusMonitorInfo");
    EXPECT_FALSE(TMXXmlParser::getAttributesFromXML(root, "URL/TonerOrder"));
    // A slash at the end of the path is tolerated; one at the start, or an empty path, gives no
    // answer.
    EXPECT_EQ(TMXXmlParser::getAttributesFromXML(root, "Info/Location/"),
        (TMXXmlAttributes {{"CURRENT", "Room 4"}}));
    EXPECT_FALSE(TMXXmlParser::getAttributesFromXML(root, "/Info"));
    EXPECT_FALSE(TMXXmlParser::getAttributesFromXML(root, ""));

    const auto children = TMXXmlParser::getAttributesArrayFromXML(root, "Info/Location");
    ASSERT_TRUE(children);
    // Text counts as a child too, so the list holds the text node and then Sub.
    ASSERT_EQ(children->size(), 2);
    EXPECT_FALSE(children->at(0).isElement());
    EXPECT_EQ(children->at(0).stringValue(), "text");
    EXPECT_EQ(children->at(1).name(), "Sub");

    const TMXXmlNode location = TMXXmlParser::getElementForPath("Info/Location", xml);
    ASSERT_FALSE(location.isNull());
    EXPECT_EQ(location.attributes().value("CURRENT"), "Room 4");
    EXPECT_TRUE(TMXXmlParser::getElementForPath("Info/Location", "garbage").isNull());
}

TEST(TMXXmlParser, TreeOutlivesItsParse)
{
    TMXXmlNode element;
    {
        QByteArray xml = "<A><B k=\"v\">text</B></A>";
        element = TMXXmlParser::getElementForPath("B", xml);
        // Overwrites the input before it is freed, so a node still pointing into these bytes could
        // not give back the text and the attribute.
        xml.fill('x');
    }
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element.stringValue(), "text");
    EXPECT_EQ(element.attributes().value("k"), "v");
}

TEST(TMXXmlParser, DeepNestingDoesNotExhaustTheStack)
{
    QByteArray xml;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    xml += "deep";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    TMXXmlParser parser;
    parser.setXMLData(xml);
    EXPECT_FALSE(parser.getDictionaryForPath("a/b"));
    // The second level is read long before the nesting becomes too deep, so streaming still
    // answers, while the tree read below refuses the whole document.
    EXPECT_EQ(parser.getDictionaryForPath("a/a"), TMXXmlAttributes());
    EXPECT_TRUE(TMXXmlParser::documentElement(xml).isNull());
}
