/*
 * Follows the way from a printer's state to a page of its installed manual, first through the
 * parser's functions and then through the guide button. The fixture writes the help index and a
 * few pages, gives the printer a status document and selects it in the shared data model. The
 * status bytes pick an entry of that document, the entry's GeneralMSG names an element of the help
 * index, and the pages listed there are tried in order. When the index does not list the entry,
 * the printer state can lead to a default page.
 */
#include "app/windows/TMXAppController.h"
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/windows/TMXHelpXmlParser.h"
#include "model/TMXDataModel.h"

#include <gtest/gtest.h>

namespace {

// A status document whose one entry, "TonerLow", matches the bytes 02 00 00 03.
const QByteArray kStatusDocument = R"(<StatusMonitorInfo><Status>
  <TonerLow STRING="Toner is low" GeneralMSG="tonerlow"><Mask>[02][FF][FF][FF][00][00][00][00]</Mask>
    <Status>[02][00][00][03][00][00][00][00]</Status></TonerLow>
  <Jam STRING="Paper jam" GeneralMSG="paperjam"><Mask>[04][FF][FF][FF][00][00][00][00]</Mask>
    <Status>[04][00][00][01][00][00][00][00]</Status></Jam>
</Status></StatusMonitorInfo>)";

// The index lists pages on purpose that cannot be used: missing.htm and none.htm are never
// written, and one page element is empty. The search has to pass over them to reach toner.htm and
// error.htm.
const QByteArray kHelpIndex = R"(<Help><HTML>
  <tonerlow><page>missing.htm</page><page>toner.htm#replace</page></tonerlow>
  <twohash><page>page.htm#a#b</page></twohash>
  <Default>
    <Error><page>none.htm</page><page></page><page>error.htm</page></Error>
    <Warning><page>warning.htm</page></Warning>
    <Info><page>info.htm</page></Info>
  </Default>
</HTML></Help>)";

class HelpPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ends with a slash, because the folder and page names are appended directly. Only an EN
        // folder is filled, which is what the fallback from French relies on.
        m_manual = m_environment.systemRoot() + "/Library/Printers/Korvane/Manual/KC-2860 MFP/";
        for (const char* page : {"toner.htm", "page.htm", "error.htm", "warning.htm", "info.htm"})
            ShellTestEnvironment::writeFile(m_manual + "EN/" + page, "<html></html>");
        ShellTestEnvironment::writeFile(m_environment.applicationFolder() + "/HELP.xml", kHelpIndex);
        m_printer->printerInfo()->setGxXMLData(kStatusDocument);
        TMXDataModel::sharedDataModel().setSelectedPrinter(m_printer);
    }
    void TearDown() override { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

    // The state and the bytes are set separately, so a test can pair any state with any entry of
    // the status document.
    void setStatus(int state, TMXPrinter::StatusBytes bytes)
    {
        m_printer->printerInfo()->setPrinterStatus(state);
        m_printer->setStatusByte(bytes);
    }

    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
    QString m_manual;
    std::shared_ptr<TMXPrinter> m_printer
        = makePrinter("KC-2860 MFP", TMXPrinterInfo::kWarning, "127.0.0.9");
};

} // namespace

TEST_F(HelpPagesTest, TheEntryOfTheStateOrTheDefaultOfItsKind)
{
    // The mask keeps the first four bytes, which equal the entry's 02 00 00 03, and its zeros drop
    // the last four. The Jam entry wants 04 in the first byte and does not fit.
    setStatus(TMXPrinterInfo::kWarning, {0x02, 0, 0, 0x03, 0, 0, 0, 0});
    EXPECT_EQ(TMXHelpXmlParser::getStatusNode(), "tonerlow");
    // The first candidate that exists, with its anchor; the language folder falls back to English.
    m_controller.languageTranslator().setLocal("FR");
    EXPECT_EQ(TMXHelpXmlParser::getHTMLHelpString(), m_manual + "EN/toner.htm#replace");

    // In error, with an entry that the index does not list: the default error page.
    setStatus(TMXPrinterInfo::kError, {0x04, 0, 0, 0x01, 0, 0, 0, 0});
    // "paperjam" is not in the index, so the Error defaults are tried: none.htm has no file, the
    // next element is empty, and error.htm is found.
    EXPECT_EQ(TMXHelpXmlParser::getHTMLHelpString(), m_manual + "EN/error.htm");

    // State 0 whose entry has no element: nothing.
    setStatus(TMXPrinterInfo::kInactive, {0x04, 0, 0, 0x01, 0, 0, 0, 0});
    EXPECT_TRUE(TMXHelpXmlParser::getHTMLHelpString().isNull());

    // More than one "#": the page without an anchor.
    EXPECT_EQ(TMXHelpXmlParser::htmlStringForStatusNode("twohash", kHelpIndex), m_manual + "EN/page.htm");
    // An index that cannot be parsed gives a null string.
    EXPECT_TRUE(TMXHelpXmlParser::htmlStringForStatusNode("tonerlow", "<broken").isNull());
}

TEST_F(HelpPagesTest, TheGuideButtonOpensThePageOfTheStateForAnActivePrinter)
{
    setStatus(TMXPrinterInfo::kWarning, {0x02, 0, 0, 0x03, 0, 0, 0, 0});
    m_controller.guideButtonClicked(nullptr);
    // The bytes still fit the "tonerlow" entry, so only the inactive state can hold the second
    // page back. Two clicks therefore leave one opened page.
    setStatus(TMXPrinterInfo::kInactive, {0x02, 0, 0, 0x03, 0, 0, 0, 0});
    m_controller.guideButtonClicked(nullptr);
    EXPECT_EQ(m_desktop.opened, QStringList{m_manual + "EN/toner.htm#replace"});
}
