/*
 * Checks how toner identifiers and fill levels are taken from status XML, from marker supply
 * entries and from the output of an external tool. The XML tests run from a document through the
 * numbered keys of updateTonerIDInfo to lists per colour. Several results are optionals, and the
 * tests keep "nothing found" apart from "found but empty".
 */
#include "model/TMXInkTool.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXTonerInfo.h"
#include "model/TMXXmlParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passes the XML in directly; the address comes from a range reserved for documentation.
std::optional<QVariantMap> tonerIDs(const QByteArray& xml)
{
    return TMXInkTool().getTonerIDList("192.0.2.1", xml);
}

} // namespace

TEST(TMXInkTool, SingleIdentifiersComeFromTheLastTonerOrder)
{
    const QByteArray xml
        = "<StatusMonitorInfo><Capabilities MultiTonerID=\"FALSE\"/>"
          "<URL><TonerOrder TonerK=\"old\"/></URL>"
          "<URL><TonerOrder TonerK=\"TK-1\" TonerC=\"TK-2\" OEM=\"x\">http://order</TonerOrder></URL>"
          "</StatusMonitorInfo>";
    // The last TonerOrder replaces the earlier one, so "old" is gone, and OEM is dropped because
    // it names no colour.
    EXPECT_EQ(tonerIDs(xml), (QVariantMap {{"Black", "TK-1"}, {"Cyan", "TK-2"}}));
    // An element without identifiers gives an empty map, while a missing element gives no value.
    EXPECT_EQ(tonerIDs("<StatusMonitorInfo><URL><TonerOrder/></URL></StatusMonitorInfo>"), QVariantMap());
    EXPECT_FALSE(tonerIDs("<StatusMonitorInfo><URL/></StatusMonitorInfo>"));
    EXPECT_FALSE(tonerIDs(QByteArray()));
}

TEST(TMXInkTool, SeveralIdentifiersPerColourInTheMultiCase)
{
    const QByteArray xml
        = "<StatusMonitorInfo><Capabilities MultiTonerID=\"TRUE\"/>"
          "<URL><TonerOrder TonerK=\"ignored\"/>"
          "<TonerID><Black>A</Black><Cyan>B</Cyan><Other>z</Other><Black>D</Black></TonerID>"
          "</URL></StatusMonitorInfo>";
    // A colour found twice becomes a list and one found once stays a plain string, so a reader of
    // the map must handle both types.
    EXPECT_EQ(tonerIDs(xml), (QVariantMap {{"Black", QStringList {"A", "D"}}, {"Cyan", "B"}}));
}

TEST(TMXInkTool, IdentifierListsKeepAscendingIndex)
{
    QVariantMap numbered;
    QByteArray children = "<TonerID>";
    // Twelve entries take the index to two digits. QVariantMap sorts its keys as text, where
    // TonerM_10 comes before TonerM_2, so a list built in key order would not end with M11.
    for (int i = 0; i < 12; ++i)
        children += "<Magenta>M" + QByteArray::number(i) + "</Magenta>";
    children += "</TonerID>";
    TMXInkTool tool;
    tool.updateTonerIDInfo(TMXXmlParser::documentElement(children).children(), numbered);
    EXPECT_EQ(numbered.value("TonerM_10"), "M10");
    const QStringList ids = tool.getTonerIDsForColor("TonerM", numbered);
    ASSERT_EQ(ids.size(), 12);
    EXPECT_EQ(ids.first(), "M0");
    EXPECT_EQ(ids.last(), "M11");

    QVariantMap first;
    TMXInkTool::createDictFromArray(TMXXmlParser::documentElement(children).children(), first);
    // Here only the first identifier of a repeated colour is kept, under the key without a number.
    EXPECT_EQ(first, (QVariantMap {{"TonerM", "M0"}}));
}

TEST(TMXInkTool, MultiIdentifierCapability)
{
    EXPECT_TRUE(TMXInkTool::checkIfMultiTonerIDPresent(TMXXmlAttributes {{"MultiTonerID", "TRUE"}}));
    // The comparison is case-sensitive: only the upper-case spelling counts.
    EXPECT_FALSE(TMXInkTool::checkIfMultiTonerIDPresent(TMXXmlAttributes {{"MultiTonerID", "True"}}));
    EXPECT_FALSE(TMXInkTool::checkIfMultiTonerIDPresent(TMXXmlAttributes()));
    EXPECT_FALSE(TMXInkTool::checkIfMultiTonerIDPresent(std::nullopt));
}

TEST(TMXInkTool, PercentageOfMarkerSupplies)
{
    // An invalid QVariant as level or capacity leaves that key out of the entry.
    auto supply = [](QVariant supplyClass, QVariant color, QVariant level, QVariant capacity) {
        QVariantMap entry {{"prtMarkerSuppliesClass", supplyClass}, {"prtMarkerSuppliesType", 3},
            {"prtMarkerSRGBRepresentation", color}};
        if (level.isValid())
            entry.insert("prtMarkerSuppliesLevel", level);
        if (capacity.isValid())
            entry.insert("prtMarkerSuppliesMaxCapacity", capacity);
        return QVariant(entry);
    };
    // The first entry has the wanted colour but class 4. It must be passed over: the class 3 entry
    // gives 30 / 40 = 75 percent, the other would give 50.
    const QVariantList supplies {supply(4, "#00FFFF", 10, 20), supply(3, "#00FFFF", 30, 40),
        supply(3, "#000000", 0, 40), supply(3, "#FF00FF", 5, 0), supply(3, "#FFFF00", 5, QVariant())};
    EXPECT_FLOAT_EQ(TMXInkTool::getTonerPercentageFromArray(supplies, "#00FFFF"), 75.0f);
    EXPECT_FLOAT_EQ(TMXInkTool::getTonerPercentageFromArray(supplies, "#000000"), 0.0f);
    // A capacity of zero gives 0 instead of a division by zero; a missing capacity gives -1, like
    // an unknown colour.
    EXPECT_FLOAT_EQ(TMXInkTool::getTonerPercentageFromArray(supplies, "#FF00FF"), 0.0f);
    EXPECT_FLOAT_EQ(TMXInkTool::getTonerPercentageFromArray(supplies, "#FFFF00"), -1.0f);
    EXPECT_FLOAT_EQ(TMXInkTool::getTonerPercentageFromArray(supplies, "#123456"), -1.0f);
}

TEST(TMXInkTool, InkToolOutputIsReadAsAPropertyList)
{
    QTemporaryDir dir;
    const QString tool = dir.filePath("inktool");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\n"
        "[ \"$1\" = broken ] && exit 3\n"
        "printf '<plist version=\"1.0\"><dict><key>Queue</key><string>%s</string></dict></plist>' \"$1\"\n");
    // The script has to be closed before it is run, as Linux refuses to execute a file that is
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    // The queue name must arrive as one argument. Passed through a shell, it would end at the
    // semicolon and the rest would run as a command.
    EXPECT_EQ(TMXInkTool::getInkDictionaryFromInkTool(tool, "Office; rm -rf x"),
        (QVariantMap {{"Queue", "Office; rm -rf x"}}));
    // A non-zero exit status and a program that cannot be started both give no value.
    EXPECT_FALSE(TMXInkTool::getInkDictionaryFromInkTool(tool, "broken"));
    EXPECT_FALSE(TMXInkTool::getInkDictionaryFromInkTool(dir.filePath("missing"), "q"));
}

TEST(TMXInkTool, PrinterWithoutAUsableDeviceURIHasNoToner)
{
    TMXPrinter printer;
    printer.setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    printer.setPrinterDeviceURL("::not a url::");
    EXPECT_TRUE(TMXInkTool::getTonerDetailsForPrinter(printer).isEmpty());
}
