#include "settings/TMXButtonType.h"
#include "settings/TMXCheckBox.h"
#include "settings/TMXComboBox.h"
#include "settings/TMXControlFactory.h"
#include "settings/TMXDeviceSetting.h"
#include "settings/TMXDialogButton.h"
#include "settings/TMXEditBox.h"
#include "settings/TMXEmulationPage.h"
#include "settings/TMXFormatString.h"
#include "settings/TMXGroup.h"
#include "settings/TMXPasswordPopup.h"
#include "settings/TMXSettingXML.h"

#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray fixture()
{
    QFile file(QStringLiteral(NEXOLT_SETTINGS_TEST_DATA "/TMX.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::shared_ptr<TMXDeviceSetting> parse(const QByteArray& bytes)
{
    const TMXXMLElement root = TMXXMLElement::parseDocument(bytes);
    auto setting
        = root.isNull() ? nullptr : TMXDeviceSetting::createFromElement(root, QStringLiteral("TMXInfo"));
    if (setting)
        setting->setSettingsXMLDocument(root);
    return setting;
}

std::shared_ptr<TMXControl> elementControl(const QString& xml)
{
    const TMXXMLElement root = TMXXMLElement::parseDocument(xml.toUtf8());
    return TMXControlFactory::getControlForElement(root);
}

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
    EXPECT_EQ(pageNames(*setting),
        QStringList({QStringLiteral("Information"), QStringLiteral("General"), QStringLiteral("Network")}));
    // A later XMLVersion replaces an earlier one.
    EXPECT_EQ(setting->xmlVersion(), QStringLiteral("1.0"));
    ASSERT_TRUE(setting->dependencyManager());
    // The unknown type is left out of its page.
    EXPECT_EQ(setting->pageArray().at(1)->childControls().size(), 6);
    EXPECT_EQ(setting->getPageForLabel(QStringLiteral("Network")), setting->pageArray().at(2));
    EXPECT_FALSE(setting->getPageForLabel(QStringLiteral("About")));
}

TEST(TMXSettingsModelTest, FactoryPicksTheClassByType)
{
    struct Case
    {
        const char* xml;
        bool (*isExpected)(const std::shared_ptr<TMXControl>&);
    };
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
    for (const Case& c : cases)
        EXPECT_TRUE(c.isExpected(elementControl(QString::fromUtf8(c.xml)))) << c.xml;
}

TEST(TMXSettingsModelTest, SaveFragmentsFlattenGroupsAndEscapeValues)
{
    const auto setting = parse(fixture());
    ASSERT_TRUE(setting);
    const QString network = setting->pageArray().at(2)->getUpdatedStringValue();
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
    general->childControls().at(0)->setReadOnly(true);
    EXPECT_FALSE(general->getUpdatedStringValue().contains(QStringLiteral("<PowerSave ")));
    EXPECT_FALSE(general->getUpdatedStringValue().contains(QStringLiteral("TestPage")));
}

TEST(TMXSettingsModelTest, DocumentsSentBackAreExact)
{
    EXPECT_EQ(TMXSettingXML::emptyDocument(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo></TMXInfo></root>"));
    EXPECT_EQ(TMXSettingXML::saveDocument(QStringLiteral("<A CURRENT=\"1\"/>")),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><A CURRENT=\"1\"/>"
                       "</TMXInfo></root>"));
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
    ASSERT_EQ(emulation->pageArray().size(), 1);
    ASSERT_EQ(emulation->pageArray().at(0)->childControls().size(), 1);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<TMXEmulationPage>(emulation->pageArray().at(0)->childControls().at(0)));

    EXPECT_FALSE(parse("<root/>"));
    EXPECT_FALSE(parse("<root><TMXInfo>"));
    // Entities beyond the predefined ones are never expanded.
    const auto entity = parse("<!DOCTYPE r [<!ENTITY x \"y\">]><root><TMXInfo><P STRING=\"P\">"
                              "<C TYPE=\"EDITBOX\" CURRENT=\"&x;\"/></P></TMXInfo></root>");
    ASSERT_TRUE(entity);
    EXPECT_EQ(
        entity->pageArray().at(0)->getUpdatedStringValue(), QStringLiteral("<C CURRENT=\"&amp;x;\"/>"));
}

TEST(TMXSettingsModelTest, LocationOfTheSelectedPrinter)
{
    auto printer = std::make_shared<TMXPrinter>();
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    printer->setDeviceSetting(
        parse("<root><TMXInfo><Network STRING=\"Network\"><ConfigurationNetwork TYPE=\"GROUP\">"
              "<General TYPE=\"SUBGROUP\"><Location TYPE=\"EDITBOX\" CURRENT=\"Lab &amp; 2\"/>"
              "</General></ConfigurationNetwork></Network></TMXInfo></root>"));
    EXPECT_EQ(TMXDeviceSetting::getLocation(), QStringLiteral("Lab & 2"));
    printer->setDeviceSetting(
        parse("<root><TMXInfo><Network STRING=\"Network\"><Other TYPE=\"GROUP\">"
              "<Location TYPE=\"EDITBOX\" CURRENT=\"x\"/></Other></Network></TMXInfo></root>"));
    EXPECT_TRUE(TMXDeviceSetting::getLocation().isNull());
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    EXPECT_TRUE(TMXDeviceSetting::getLocation().isNull());
}

TEST(TMXSettingsModelTest, MessageFormatsTakeValuesLiterally)
{
    EXPECT_EQ(TMXFormatString::fill(QStringLiteral("Invalid %@!"), {QStringLiteral("%@ %1")}),
        QStringLiteral("Invalid %@ %1!"));
    EXPECT_EQ(
        TMXFormatString::fill(QStringLiteral("%@ and %@"), {QStringLiteral("a")}), QStringLiteral("a and "));
}
