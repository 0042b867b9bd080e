/*
 * Builds settings models from XML bytes and compares what they hold, and what they would send
 * back, with exact expected values. Most tests take the same path: TMXXMLElement::parseDocument
 * makes an element tree, TMXDeviceSetting::createFromElement or TMXControlFactory turns it into
 * pages and controls, and getUpdatedStringValue returns the fragment for the device. Controls read
 * from and write to the shared element tree, so several tests change a value and then check which
 * answers follow it. Two further groups cover the limits that refuse a document and the walk over
 * child elements. One test sets the printer selected in the process-wide TMXDataModel and has to
 * clear it again.
 */
#include "settings/TMXFormatString.h"
#include "settings/TMXSettingXML.h"
#include "settings/document/TMXButtonType.h"
#include "settings/document/TMXCheckBox.h"
#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDeviceSetting.h"
#include "settings/document/TMXDialogButton.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXEditBox.h"
#include "settings/document/TMXEmulationPage.h"
#include "settings/document/TMXGroup.h"
#include "settings/document/TMXPaperSetting.h"
#include "settings/document/TMXPasswordEditBox.h"
#include "settings/document/TMXPasswordPopup.h"
#include "settings/document/TMXStaticText.h"

#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray fixture()
{
    // The macro has to expand to a string literal, because it is joined to the file name at
    // compile time.
    QFile file(QStringLiteral(NEXOLT_SETTINGS_TEST_DATA "/TMX.xml"));
    // ASSERT_TRUE returns without a value and so cannot stand in a function that returns bytes. If
    // the file does not open, readAll gives an empty array and the test goes on with that.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Gives null both when the bytes do not parse and when the parsed tree yields no setting, so
// callers assert the result before they use it.
std::shared_ptr<TMXDeviceSetting> parse(const QByteArray& bytes)
{
    const TMXXMLElement root = TMXXMLElement::parseDocument(bytes);
    auto setting
        = root.isNull() ? nullptr : TMXDeviceSetting::createFromElement(root, QStringLiteral("TMXInfo"));
    // Only a setting that was built gets the root element. Tests that call createFromElement
    // themselves leave this step out.
    if (setting)
        setting->setSettingsXMLDocument(root);
    return setting;
}

// Makes the element under test the root of its own document, so a single control can be built
// without a page around it. The result is null when the factory has no class for the element.
std::shared_ptr<TMXControl> elementControl(const QString& xml)
{
    const TMXXMLElement root = TMXXMLElement::parseDocument(xml.toUtf8());
    return TMXControlFactory::getControlForElement(root);
}

// Keeps the order of pageArray(), so comparing the list checks the order of the pages as well as
// their number.
QStringList pageNames(const TMXDeviceSetting& setting)
{
    QStringList names;
    for (const auto& page : setting.pageArray())
        names.append(page->controlName());
    return names;
}

} // namespace

TEST(TMXSettingsModelTest, PagesSkipAboutAndPagesWithoutControls)
{
    const auto setting = parse(fixture());
    ASSERT_TRUE(setting);
    // The whole list is compared: a page too many, a missing one or a changed order fails here,
    // and the indexes used below rely on that order.
    EXPECT_EQ(pageNames(*setting),
        QStringList({QStringLiteral("Information"), QStringLiteral("General"), QStringLiteral("Network")}));
    // A later XMLVersion replaces an earlier one.
    EXPECT_EQ(setting->xmlVersion(), QStringLiteral("1.0"));
    ASSERT_TRUE(setting->dependencyManager());
    // The unknown type is left out of its page.
    EXPECT_EQ(setting->pageArray().at(1)->childControls().size(), 6);
    // This compares pointers, so the lookup has to return the very page that pageArray() holds and
    // not an equal copy.
    EXPECT_EQ(setting->getPageForLabel(QStringLiteral("Network")), setting->pageArray().at(2));
    // A page that was skipped while reading cannot be found by its label either.
    EXPECT_FALSE(setting->getPageForLabel(QStringLiteral("About")));
}

// Each row pairs one element with a check of the control made from it, so a new type needs only a
// new row.
TEST(TMXSettingsModelTest, FactoryPicksTheClassByType)
{
    struct Case
    {
        const char* xml;
        // A plain function pointer is enough because the lambdas capture nothing. Their auto
        // parameter is deduced from this signature.
        bool (*isExpected)(const std::shared_ptr<TMXControl>&);
    };
    // The BUTTON row compares typeid and not a cast, so an object of a class derived from
    // TMXButtonType would fail it. The last two rows expect null: type names are matched with
    // their case, and an element without TYPE is no control.
    const Case cases[] = {
        {"<A TYPE=\"COMBOBOX\" STRING=\"A\"/>",
            [](const auto& c) { return !!std::dynamic_pointer_cast<TMXComboBox>(c); }},
        {"<A TYPE=\"CHECKBOX\" STRING=\"A\"/>",
            [](const auto& c) { return !!std::dynamic_pointer_cast<TMXCheckBox>(c); }},
        {"<A TYPE=\"DIALEDITBOX\" STRING=\"A\"/>",
            [](const auto& c) { return !!std::dynamic_pointer_cast<TMXEditBox>(c); }},
        {"<A TYPE=\"SUBGROUP\" STRING=\"A\"/>",
            [](const auto& c) { return !!std::dynamic_pointer_cast<TMXGroup>(c); }},
        {"<A TYPE=\"POPUP\" STRING=\"A\"/>",
            [](const auto& c) { return !!std::dynamic_pointer_cast<TMXDialogButton>(c); }},
        {"<A TYPE=\"BUTTON\" STRING=\"A\"/>",
            [](const auto& c) { return !!c && typeid(*c) == typeid(TMXButtonType); }},
        {"<A TYPE=\"PASSWORDPOPUP\" STRING=\"A\"><PassCode TYPE=\"PWEDITBOX\" CURRENT=\"1\"/></A>",
            [](const auto& c) { return !!std::dynamic_pointer_cast<TMXPasswordPopup>(c); }},
        {"<A TYPE=\"combobox\" STRING=\"A\"/>", [](const auto& c) { return !c; }},
        {"<A STRING=\"A\"/>", [](const auto& c) { return !c; }},
    };
    // The XML is printed with a failure, since the loop would not otherwise tell which row failed.
    for (const Case& c : cases)
        EXPECT_TRUE(c.isExpected(elementControl(QString::fromUtf8(c.xml)))) << c.xml;
}

TEST(TMXSettingsModelTest, SaveFragmentsFlattenGroupsAndEscapeValues)
{
    const auto setting = parse(fixture());
    ASSERT_TRUE(setting);
    const QString network = setting->pageArray().at(2)->getUpdatedStringValue();
    // Groups leave no element of their own in the fragment; only the settings inside them appear,
    // in document order. An empty CURRENT is still sent, as PrimaryDNSServer shows, which differs
    // from having no CURRENT at all. The location Room "A" & B has its quotes and ampersand
    // escaped.
    EXPECT_EQ(network,
        QStringLiteral("<AssignmentMethod CURRENT=\"AssignmentMethod_Static\"/>"
                       "<IPAddress CURRENT=\"192.168.1.20\"/><SubnetMask CURRENT=\"255.255.255.0\"/>"
                       "<Gateway CURRENT=\"192.168.1.1\"/><PrimaryDNSServer CURRENT=\"\"/>"
                       "<HostName CURRENT=\"KX9000\"/>"
                       "<Location CURRENT=\"Room &quot;A&quot; &amp; B\"/>"
                       "<Domain CURRENT=\"example.org\"/><AdminPassword CURRENT=\"secret\"/>"));
    // The document stays well formed around the escaped value.
    const QString document = TMXSettingXML::saveDocument(network);
    EXPECT_FALSE(TMXXMLElement::parseDocument(document.toUtf8()).isNull());

    // Read-only controls and controls without CURRENT send nothing.
    const auto general = setting->pageArray().at(1);
    // The first control of the General page is the one whose fragment has to vanish once it is
    // read-only.
    general->childControls().at(0)->setReadOnly(true);
    // The blank after the name makes the search match the whole element name and not just the
    // beginning of a longer one.
    EXPECT_FALSE(general->getUpdatedStringValue().contains(QStringLiteral("<PowerSave ")));
    EXPECT_FALSE(general->getUpdatedStringValue().contains(QStringLiteral("TestPage")));
}

TEST(TMXSettingsModelTest, DocumentsSentBackAreExact)
{
    // The texts are compared character by character, including the blank before the end of the XML
    // declaration. A parser would accept other spellings, but this test would not.
    EXPECT_EQ(TMXSettingXML::emptyDocument(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo></TMXInfo></root>"));
    EXPECT_EQ(TMXSettingXML::saveDocument(QStringLiteral("<A CURRENT=\"1\"/>")),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><A CURRENT=\"1\"/>"
                       "</TMXInfo></root>"));
    // A button press is wrapped in PrinterSettingsInfo where saved values are wrapped in TMXInfo,
    // and its element has a blank before the closing slash.
    EXPECT_EQ(TMXSettingXML::buttonPressDocument(QStringLiteral("TestPage")),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><PrinterSettingsInfo>"
                       "<TestPage CURRENT=\"PRESSED\" /></PrinterSettingsInfo></root>"));
}

TEST(TMXSettingsModelTest, SpecialPagesAndBrokenDocuments)
{
    const auto emulation
        = parse("<root><TMXInfo><Emulation STRING=\"Emulation\" TYPE=\"EMULATION\">"
                "<EmulationSelect TYPE=\"COMBOBOX\" STRING=\"E\" CURRENT=\"A\"><A STRING=\"A\"/>"
                "</EmulationSelect></Emulation></TMXInfo></root>");
    ASSERT_TRUE(emulation);
    // The sizes are asserted before the lists are indexed, because QList::at must not be called
    // with an index outside the list.
    ASSERT_EQ(emulation->pageArray().size(), 1);
    ASSERT_EQ(emulation->pageArray().at(0)->childControls().size(), 1);
    // The page keeps one child, a TMXEmulationPage that stands for the whole content; the
    // EmulationSelect combo box is not a direct child of the page.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<TMXEmulationPage>(emulation->pageArray().at(0)->childControls().at(0)));

    // The first document is well formed but has no TMXInfo, the second breaks off before its
    // elements are closed. Both have to end as null.
    EXPECT_FALSE(parse("<root/>"));
    EXPECT_FALSE(parse("<root><TMXInfo>"));
    // Entities beyond the predefined ones are never expanded.
    const auto entity = parse("<!DOCTYPE r [<!ENTITY x \"y\">]><root><TMXInfo><P STRING=\"P\">"
                              "<C TYPE=\"EDITBOX\" CURRENT=\"&x;\"/></P></TMXInfo></root>");
    ASSERT_TRUE(entity);
    // The reference stays in the value as the three characters &x; and its ampersand is escaped on
    // the way out, which gives &amp;x; in the fragment. The declared text y appears nowhere.
    EXPECT_EQ(
        entity->pageArray().at(0)->getUpdatedStringValue(), QStringLiteral("<C CURRENT=\"&amp;x;\"/>"));
}

// getLocation is static and takes its setting from the printer selected in the shared data model,
// so the test works through that global state. It uses only EXPECT checks, which do not leave the
// test early, so the reset at the end is still reached after a failed check.
TEST(TMXSettingsModelTest, LocationOfTheSelectedPrinter)
{
    auto printer = std::make_shared<TMXPrinter>();
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    printer->setDeviceSetting(
        parse("<root><TMXInfo><Network STRING=\"Network\"><ConfigurationNetwork TYPE=\"GROUP\">"
              "<General TYPE=\"SUBGROUP\"><Location TYPE=\"EDITBOX\" CURRENT=\"Lab &amp; 2\"/>"
              "</General></ConfigurationNetwork></Network></TMXInfo></root>"));
    // The value comes back decoded: &amp; in the document is a plain ampersand here.
    EXPECT_EQ(TMXDeviceSetting::getLocation(), QStringLiteral("Lab & 2"));
    printer->setDeviceSetting(
        parse("<root><TMXInfo><Network STRING=\"Network\"><Other TYPE=\"GROUP\">"
              "<Location TYPE=\"EDITBOX\" CURRENT=\"x\"/></Other></Network></TMXInfo></root>"));
    // A Location exists in this document too, but not below ConfigurationNetwork and General, so
    // it does not count and the result is a null string.
    EXPECT_TRUE(TMXDeviceSetting::getLocation().isNull());
    // Without this reset the printer would stay selected for tests that run later in the same
    // process. It also sets up the last check, where no printer is selected.
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    EXPECT_TRUE(TMXDeviceSetting::getLocation().isNull());
}

TEST(TMXSettingsModelTest, MessageFormatsTakeValuesLiterally)
{
    // The inserted value contains placeholders itself. They have to come out as plain text, so
    // filling must not scan a value again after inserting it.
    EXPECT_EQ(TMXFormatString::fill(QStringLiteral("Invalid %@!"), {QStringLiteral("%@ %1")}),
        QStringLiteral("Invalid %@ %1!"));
    // With one value for two placeholders the first becomes a and the second becomes nothing,
    // which leaves the trailing blank.
    EXPECT_EQ(
        TMXFormatString::fill(QStringLiteral("%@ and %@"), {QStringLiteral("a")}), QStringLiteral("a and "));
}

namespace {

// Writes open the given number of times, then inner, then close as often: two levels of <G> around
// x give <G><G>x</G></G>. With an empty open and a complete element as close, the same call makes
// siblings and adds no depth.
QByteArray nested(const QByteArray& open, const QByteArray& close, int levels, const QByteArray& inner = {})
{
    QByteArray xml;
    for (int i = 0; i < levels; ++i)
        xml += open;
    xml += inner;
    for (int i = 0; i < levels; ++i)
        xml += close;
    return xml;
}

// The two elements added here count towards the depth of whatever is put inside them.
QByteArray document(const QByteArray& pages)
{
    return "<root><TMXInfo>" + pages + "</TMXInfo></root>";
}

// One complete setting with a label, a current value and one entry. Its fragment is <C
// CURRENT="a"/>, which the test of the deepest accepted document relies on.
const QByteArray kCombo = "<C TYPE=\"COMBOBOX\" STRING=\"C\" CURRENT=\"a\"><a STRING=\"A\"/></C>";

} // namespace

// Each document is built to break one limit, and the refusal has to name that limit. The second
// half reads a document at the edge of the depth limit, so a limit that is too strict is noticed
// as well.
TEST(TMXSettingsModelTest, HostileDocumentsAreRefusedWhole)
{
    QByteArray manyCombos;
    // As many combo boxes as the limit allows settings, each with an entry of its own, must
    // already be too many.
    for (int i = 0; i < TMXDocumentLimits::kMaximumSettingCount; ++i)
        manyCombos += kCombo;
    // Each chooser reads every sub-page again: 120 choosers over 120 sub-pages.
    QByteArray multiplied = "<Emulation STRING=\"E\" TYPE=\"EMULATION\">";
    // The document holds only 240 combo boxes, but reading every sub-page for every chooser makes
    // 120 times 120, or 14400, readings. The limit therefore has to count what is built and not
    // what is written.
    for (int i = 0; i < 120; ++i)
        multiplied += "<EmulationSetting><EmulationSelect TYPE=\"COMBOBOX\" STRING=\"E\" CURRENT=\"A\">"
                      "<A STRING=\"A\"/></EmulationSelect></EmulationSetting>";
    // The number gives each sub-page its own element name and label, P0 to P119.
    for (int i = 0; i < 120; ++i)
        multiplied += "<P" + QByteArray::number(i) + " TYPE=\"EMUL\" STRING=\"P" + QByteArray::number(i)
            + "\">" + kCombo + "</P" + QByteArray::number(i) + ">";
    multiplied += "</Emulation>";

    struct Case
    {
        const char* what;
        QByteArray bytes;
        TMXDocumentRefusal refusal;
    };
    // The rows keep clear of each other's limits where they can. The 5 MB are a single comment, so
    // they add no elements or settings, and the 100001 elements are siblings, so they add no
    // depth. The deep rules stand under Dependencies, outside TMXInfo, to show that the depth
    // limit holds there too.
    const Case cases[] = {
        {"deep dialogs",
            document("<P STRING=\"P\">" + nested("<D TYPE=\"POPUP\" STRING=\"D\">", "</D>", 6000, kCombo)
                + "</P>"),
            TMXDocumentRefusal::TooDeep},
        {"deep emulation pages",
            document(nested("<Emulation TYPE=\"EMUL\" STRING=\"E\">", "</Emulation>", 10000, kCombo)),
            TMXDocumentRefusal::TooDeep},
        {"deep groups",
            document(
                "<P STRING=\"P\">" + nested("<G TYPE=\"GROUP\" STRING=\"G\">", "</G>", 40, kCombo) + "</P>"),
            TMXDocumentRefusal::TooDeep},
        {"deep rules",
            "<root><Dependencies><B><Disable><Condition><A CURRENT=\"1\">" + nested("<X>", "</X>", 100)
                + "</A></Condition></Disable></B></Dependencies></root>",
            TMXDocumentRefusal::TooDeep},
        {"5 MB",
            document("<P STRING=\"P\">" + kCombo + "<!--" + QByteArray(5 * 1024 * 1024, 'x') + "--></P>"),
            TMXDocumentRefusal::TooLarge},
        {"too many elements", document("<P STRING=\"P\">" + nested("", "<e/>", 100001) + "</P>"),
            TMXDocumentRefusal::TooManyElements},
        {"too many settings", document("<P STRING=\"P\">" + manyCombos + "</P>"),
            TMXDocumentRefusal::TooManySettings},
        {"multiplied sub-pages", document(multiplied), TMXDocumentRefusal::TooManySettings},
        // A tray's sizes are made when first asked for, yet count as the document is read.
        {"too many paper sizes",
            document("<Paper STRING=\"Paper Option\"><PaperInfo><T1PaperInfo STRING=\"Tray 1\">"
                     "<T1PaperSize TYPE=\"PAPERSIZE\" CURRENT=\"A4\">"
                + nested("", "<A4 STRING=\"A4\"/>", TMXDocumentLimits::kMaximumSettingCount)
                + "</T1PaperSize></T1PaperInfo></PaperInfo></Paper>"),
            TMXDocumentRefusal::TooManySettings},
        {"not XML", QByteArray("<root><TMXInfo>"), TMXDocumentRefusal::NoDocument},
    };
    for (const Case& c : cases) {
        // Starts as None so that the expected reason can only come from one of the two calls
        // below.
        TMXDocumentRefusal refusal = TMXDocumentRefusal::None;
        const TMXXMLElement root = TMXXMLElement::parseDocument(c.bytes, &refusal);
        // A document may be refused by the parser or only while the model is built. If it parsed,
        // createFromElement has to refuse it and return null, not a model with part of the
        // content.
        if (!root.isNull()) {
            EXPECT_FALSE(TMXDeviceSetting::createFromElement(root, QStringLiteral("TMXInfo"), &refusal))
                << c.what;
        }
        // Both calls report through the same variable, so the row does not have to say which of
        // them refuses.
        EXPECT_EQ(refusal, c.refusal) << c.what;
    }

    // Just inside the limits the same constructs are read.
    TMXDocumentRefusal refusal = TMXDocumentRefusal::NoDocument;
    // The groups are five fewer than the limit because five other elements are on the same path:
    // root, TMXInfo and P above them, C and its entry a below. The entry therefore stands exactly
    // at kMaximumElementDepth, counting root as one.
    const QByteArray deepest = document("<P STRING=\"P\">"
        + nested(
            "<G TYPE=\"GROUP\" STRING=\"G\">", "</G>", TMXDocumentLimits::kMaximumElementDepth - 5, kCombo)
        + "</P>");
    const TMXXMLElement root = TMXXMLElement::parseDocument(deepest, &refusal);
    ASSERT_FALSE(root.isNull());
    const auto setting = TMXDeviceSetting::createFromElement(root, QStringLiteral("TMXInfo"), &refusal);
    ASSERT_TRUE(setting);
    EXPECT_EQ(refusal, TMXDocumentRefusal::None);
    // However deep the groups go, the one setting inside them is still found and sent without any
    // wrapper.
    EXPECT_EQ(setting->pageArray().at(0)->getUpdatedStringValue(), QStringLiteral("<C CURRENT=\"a\"/>"));
}

TEST(TMXSettingsModelTest, UnknownTypesAndMissingAttributesAreLeftOut)
{
    // Page B holds one control after another with its label, current value or limits missing.
    // Building them and asking them for values has to work without those attributes.
    const auto setting
        = parse(document("<A STRING=\"A\"><X TYPE=\"SPINNER\" CURRENT=\"1\"/><Y CURRENT=\"1\"/>" + kCombo
            + "</A>"
              "<B STRING=\"B\"><C TYPE=\"COMBOBOX\"><a/><b STRING=\"B\"/></C><N TYPE=\"FLOAT\"/>"
              "<G TYPE=\"GROUP\"><E TYPE=\"EDITBOX\"><AllowedCharacters/></E></G><D TYPE=\"DATETIME\"/>"
              "<W TYPE=\"PASSWORDPOPUP\"><PassCode TYPE=\"PWEDITBOX\"/></W><T TYPE=\"BUTTON\"/></B>"
              "<Paper STRING=\"Paper Option\"><PaperInfo><T1PaperInfo/></PaperInfo></Paper>"
              "<NoLabel><C TYPE=\"COMBOBOX\" CURRENT=\"a\"/></NoLabel>"));
    ASSERT_TRUE(setting);
    // The unknown type and the element without one are left out; the page without a label and the paper
    // page without a named tray are no pages.
    EXPECT_EQ(pageNames(*setting), QStringList({"A", "B"}));
    // Page A has three children: X with an unknown type, Y without a type and the combo box. Only
    // the combo box is left.
    EXPECT_EQ(setting->pageArray().at(0)->childControls().size(), 1);
    // Nothing without "CURRENT" goes back to the device.
    EXPECT_EQ(setting->pageArray().at(1)->getUpdatedStringValue(), QString());
    TMXValueMap values;
    // Nothing is expected of the map. The two calls only have to get through every control
    // although attributes are missing.
    setting->fillControlCurrentValue(values);
    setting->fillControlFirmwareValue(values);
}

TEST(TMXSettingsModelTest, APassCodeIsNeverSentEmptyAndValuesStayWellFormed)
{
    // The popup has two password fields with the same value, as a user would type a code and
    // repeat it.
    const auto popup = std::dynamic_pointer_cast<TMXPasswordPopup>(
        elementControl("<PassCodePopup TYPE=\"PASSWORDPOPUP\" STRING=\"Pass Code\">"
                       "<PassCode TYPE=\"PWEDITBOX\" CURRENT=\"1234\" MIN=\"4\"/>"
                       "<Confirm_PassCode TYPE=\"PWEDITBOX\" CURRENT=\"1234\"/></PassCodePopup>"));
    ASSERT_TRUE(popup);
    // Only PassCode is sent; the confirmation field stays out of the fragment.
    EXPECT_EQ(popup->getUpdatedStringValue(), QStringLiteral("<PassCode CURRENT=\"1234\"/>"));
    // The element is a handle to the shared tree, so a change made through this temporary is seen
    // by the popup the next time it is asked.
    popup->childArray().at(0)->controlXmlElement().setAttribute(QStringLiteral("CURRENT"), QString());
    // The result has to be null and not a fragment with an empty CURRENT, which could clear the
    // code on the device.
    EXPECT_TRUE(popup->getUpdatedStringValue().isNull());

    struct Case
    {
        QString value;
        QString fragment;
    };
    // Tab, line feed and carriage return are written as character references because an XML parser
    // turns the bare characters into blanks inside an attribute. The printer sign lies outside the
    // basic plane and takes two QChars, which is allowed, whereas a lone surrogate such as D800 is
    // not.
    const Case cases[] = {
        {QStringLiteral("a\tb\nc\rd"), QStringLiteral("<E CURRENT=\"a&#9;b&#10;c&#13;d\"/>")},
        {QStringLiteral("<&>\""), QStringLiteral("<E CURRENT=\"&lt;&amp;&gt;&quot;\"/>")},
        {QString::fromUtf16(u"\U0001F5A8 ok"), QString::fromUtf16(u"<E CURRENT=\"\U0001F5A8 ok\"/>")},
        // What XML cannot carry is not sent: the device keeps what it has.
        {QStringLiteral("a\x01"), QString()},
        {QString(QChar(0xFFFE)), QString()},
        {QString(QChar(0xD800)), QString()},
    };
    for (const Case& c : cases) {
        const QString fragment = TMXControl::currentValueFragment(QStringLiteral("E"), c.value);
        EXPECT_EQ(fragment, c.fragment) << c.value.toStdString();
        // The comparison above cannot tell null from empty. An empty fragment that is not null
        // would get in here and fail, because no CURRENT could be read back from it.
        if (!fragment.isNull()) {
            // Reading the fragment back has to give the original value, so the escaping is checked
            // in both directions.
            const TMXXMLElement parsed = TMXXMLElement::parseDocument(fragment.toUtf8());
            EXPECT_EQ(parsed.attribute(QStringLiteral("CURRENT")), c.value);
        }
    }
}

// The byte FC is a u with two dots in Latin-1 but is not valid UTF-8 on its own, so the text read
// here cannot be turned back into the device's bytes.
TEST(TMXSettingsModelTest, AValueNotSentAsUTF8GoesBackOnlyWhenChanged)
{
    // A device that writes its panel's text in another encoding: read back, it would come out as
    // replacement signs and overwrite the device's own value on every save of the page.
    const auto edit = std::dynamic_pointer_cast<TMXEditBox>(
        TMXControlFactory::getControlForElement(TMXXMLElement::parseDocument(
            "<Location TYPE=\"EDITBOX\" STRING=\"Location\" CURRENT=\"B\xfcro\"/>")));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->getUpdatedStringValue().isNull());
    // The view stores what it showed, untouched.
    edit->setCurrentValue(edit->controlXmlElement().attribute(QStringLiteral("CURRENT")));
    edit->updateXMLNode();
    EXPECT_TRUE(edit->getUpdatedStringValue().isNull());
    // Once the text differs from what was read, the new value is sent whole and as UTF-8.
    edit->setCurrentValue(QString::fromUtf8("B\xc3\xbcro 2"));
    edit->updateXMLNode();
    EXPECT_EQ(edit->getUpdatedStringValue(), QString::fromUtf8("<Location CURRENT=\"B\xc3\xbcro 2\"/>"));
}

TEST(TMXSettingsModelTest, TextsReadOnDemandAreTheDeliveredOnesWhileTheModelLives)
{
    // Declared outside the block so that it outlives the root element, which is destroyed at the
    // end of the block.
    std::shared_ptr<TMXDeviceSetting> setting;
    {
        // Only the model keeps the document from here on.
        const TMXXMLElement root = TMXXMLElement::parseDocument(document(
            "<P STRING=\"Page\"><C TYPE=\"COMBOBOX\" STRING=\"Combo\" CURRENT=\"a\" FACTORY=\"b\">"
            "<a STRING=\"A\"/><b STRING=\"B\"/></C>"
            "<E TYPE=\"EDITBOX\" STRING=\"Edit\" CURRENT=\"x\" MAX=\"8\"/>"
            "<W TYPE=\"PASSWORDPOPUP\" STRING=\"Code\"><PassCode TYPE=\"PWEDITBOX\" CURRENT=\"1234\" "
            "MIN=\"4\" MAX=\"6\"/></W><S TYPE=\"STATICTEXT\" STRING=\"Model\" CURRENT=\"KC\"/></P>"
            "<Paper STRING=\"Paper Option\"><PaperInfo><TableHeader><PaperTray STRING=\"Tray\"/>"
            "<PaperType STRING=\"Type\"/><PaperType STRING=\"Kind\"/></TableHeader>"
            "<T1PaperInfo STRING=\"Tray 1\"><T1PaperSize TYPE=\"PAPERSIZE\" STRING=\"Size\" CURRENT=\"A4\" FACTORY=\"Letter\">"
            "<A4 STRING=\"A4\" MAXTOPMARGIN=\"5\"/><Letter STRING=\"Letter\"/><x/></T1PaperSize>"
            "</T1PaperInfo></PaperInfo></Paper>"));
        // Called directly and not through parse(), so setSettingsXMLDocument never hands over the
        // root. The model has to keep the tree alive through the elements it holds.
        setting = TMXDeviceSetting::createFromElement(root, QStringLiteral("TMXInfo"));
    }
    ASSERT_TRUE(setting);
    ASSERT_EQ(setting->pageArray().size(), 2);
    const auto page = setting->pageArray().at(0);
    EXPECT_EQ(page->displayString(), QStringLiteral("Page"));
    ASSERT_EQ(page->childControls().size(), 4);

    // A value the user set is written into the document before anything else was asked for.
    const auto combo = std::dynamic_pointer_cast<TMXComboBox>(page->childControls().at(0));
    ASSERT_TRUE(combo);
    // The order matters: the write comes first, and the label, factory value and entries are asked
    // for only afterwards.
    combo->setCurrentValue(QStringLiteral("b"));
    combo->updateXMLNode();
    EXPECT_EQ(combo->displayString(), QStringLiteral("Combo"));
    EXPECT_EQ(combo->controlName(), QStringLiteral("C"));
    EXPECT_EQ(combo->factoryValue(), QStringLiteral("b"));
    // CURRENT in the document is b by now, yet the firmware value has to remain the delivered a. A
    // value first read from the tree at this point would be wrong.
    EXPECT_EQ(combo->firmwareValue(), QStringLiteral("a"));
    EXPECT_EQ(combo->comboEntries().size(), 2);

    const auto edit = std::dynamic_pointer_cast<TMXEditBox>(page->childControls().at(1));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->maxValue(), QStringLiteral("8"));
    const auto popup = std::dynamic_pointer_cast<TMXPasswordPopup>(page->childControls().at(2));
    // Both conditions stand in one assertion; the second is not evaluated when the cast gave null.
    ASSERT_TRUE(popup && popup->childArray().size() == 1);
    const auto code = std::dynamic_pointer_cast<TMXPasswordEditBox>(popup->childArray().at(0));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->minValue(), QStringLiteral("4"));
    EXPECT_EQ(code->maxValue(), QStringLiteral("6"));
    const auto text = std::dynamic_pointer_cast<TMXStaticText>(page->childControls().at(3));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->displayString(), QStringLiteral("Model"));
    EXPECT_EQ(text->currentValue(), QStringLiteral("KC"));
    // A static text reports no control name, although its element is called S.
    EXPECT_TRUE(text->controlName().isEmpty());

    // value(0) gives a null pointer for an empty list, where at(0) would be out of range. The cast
    // passes the null on and the assertion below reports it.
    const auto paper
        = std::dynamic_pointer_cast<TMXPaperSetting>(setting->pageArray().at(1)->childControls().value(0));
    ASSERT_TRUE(paper);
    ASSERT_EQ(paper->trayArray().size(), 1);
    // A column titled twice keeps no title.
    EXPECT_EQ(paper->tableHeaderDict(), (QMap<QString, QString> {{"PaperTray", "Tray"}}));
    const auto size = paper->trayArray().at(0)->paperSize();
    ASSERT_TRUE(size);
    EXPECT_EQ(size->displayString(), QStringLiteral("Size"));
    EXPECT_EQ(size->factoryValue(), QStringLiteral("Letter"));
    // The entry without a label is left out.
    ASSERT_EQ(size->paperSizeEntries().size(), 2);
    // The entry's value is the name of its element, while its display text comes from STRING. Here
    // both happen to be A4.
    EXPECT_EQ(size->paperSizeEntries().at(0)->entryValue(), QStringLiteral("A4"));
    EXPECT_EQ(size->paperSizeEntries().at(0)->displayString(), QStringLiteral("A4"));
    EXPECT_EQ(size->paperSizeEntries().at(0)->maxTopMargin(), 5);
}

// Trays are matched by their STRING label, not by element name: T1PaperInfo and T1TypePaperInfo
// both belong to Tray 1.
TEST(TMXSettingsModelTest, PaperTraysFollowTheListAndGatherTheirElements)
{
    // "PaperInfo" lists the trays; a tray's parts may stand under another child of the page, and a tray
    // that is listed twice is one row.
    const auto setting = parse(document(
        "<Paper STRING=\"Paper Option\"><PaperInfo>"
        "<T2PaperInfo STRING=\"Tray 2\"><T2PaperSize TYPE=\"PAPERSIZE\" CURRENT=\"A4\"/></T2PaperInfo>"
        "<T1PaperInfo STRING=\"Tray 1\"><T1PaperSize TYPE=\"PAPERSIZE\" CURRENT=\"A5\"/></T1PaperInfo>"
        "<T2AgainPaperInfo STRING=\"Tray 2\"/></PaperInfo>"
        "<Extra><T1TypePaperInfo STRING=\"Tray 1\"><T1PaperType TYPE=\"COMBOBOX\" CURRENT=\"Plain\"/>"
        "</T1TypePaperInfo><T9PaperInfo STRING=\"Tray 9\"><T9PaperType TYPE=\"COMBOBOX\" CURRENT=\"x\"/>"
        "</T9PaperInfo></Extra></Paper>"));
    ASSERT_TRUE(setting);
    const auto paper
        = std::dynamic_pointer_cast<TMXPaperSetting>(setting->pageArray().at(0)->childControls().value(0));
    ASSERT_TRUE(paper);
    // The names are collected in the order of the rows, which is the order in PaperInfo and not
    // that of the tray numbers.
    QStringList trays;
    for (const auto& tray : paper->trayArray())
        trays.append(tray->trayName());
    // The tray only another child names is no row.
    EXPECT_EQ(trays, QStringList({"Tray 2", "Tray 1"}));
    // Tray 1 is the second row because PaperInfo lists Tray 2 before it.
    const auto& first = paper->trayArray().at(1);
    ASSERT_TRUE(first->paperSize() && first->paperType());
    EXPECT_EQ(first->paperSize()->currentValue(), QStringLiteral("A5"));
    // The size comes from PaperInfo and the type from Extra, so this row was put together from two
    // places.
    EXPECT_EQ(first->paperType()->currentValue(), QStringLiteral("Plain"));
    // No element gives Tray 2 a paper type, so the pointer stays null.
    EXPECT_FALSE(paper->trayArray().at(0)->paperType());
}

TEST(TMXSettingsModelTest, ChildElementsAreWalkedInPlace)
{
    // The range keeps the document of a temporary element alive.
    QStringList names;
    // Before C++23 the parsed element is destroyed before the first step of this loop; only the
    // range returned by childElements() lives on.
    for (const TMXXMLElement& child :
        TMXXMLElement::parseDocument("<r>text<a/><!--c--><b/><a>in</a></r>").childElements())
        names.append(child.name());
    // Text, comments and the text inside a child are passed over. Names that occur twice are both
    // kept, in document order.
    EXPECT_EQ(names, QStringList({"a", "b", "a"}));

    const TMXXMLElement root = TMXXMLElement::parseDocument("<r><a n=\"1\"/><b/><a n=\"2\"/></r>");
    // The filtered range leaves out b, so its size counts matches and not all children.
    const TMXXMLElement::Children named = root.childElements(QLatin1String("a"));
    EXPECT_EQ(named.size(), 2);
    EXPECT_EQ(named.first().attribute(QLatin1String("n")), QStringLiteral("1"));
    // A copy outlives the walk.
    TMXXMLElement last;
    for (const TMXXMLElement& child : root.childElements(QStringLiteral("a")))
        last = child;
    EXPECT_EQ(last.attribute(QLatin1String("n")), QStringLiteral("2"));
    EXPECT_TRUE(root.childElements(QLatin1String("c")).isEmpty());
    // Asking an empty range for its first element is allowed and gives a null element.
    EXPECT_TRUE(root.childElements(QLatin1String("c")).first().isNull());
    // A null element has no children to walk, so callers need not test for null first.
    EXPECT_TRUE(TMXXMLElement().childElements().isEmpty());
    EXPECT_TRUE(root.firstChildElement(QLatin1String("b")).isNamed(QLatin1String("b")));
    // The whole name is compared; being the beginning of the given text is not enough.
    EXPECT_FALSE(root.firstChildElement(QLatin1String("b")).isNamed(QLatin1String("bb")));
    EXPECT_TRUE(root.firstChildElement(QLatin1String("b")).nameEndsWith(QLatin1String("b")));
    // The suffix is longer than the name. The answer has to be no, without looking before the
    // start of the name.
    EXPECT_FALSE(root.firstChildElement(QLatin1String("b")).nameEndsWith(QLatin1String("ab")));
}
