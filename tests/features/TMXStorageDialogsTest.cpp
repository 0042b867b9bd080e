/*
 * Runs the font, form, macro and memory dialogs against a simulated printer and judges them by the
 * PJL text that reaches it. The fixture selects the printer in the shared data model, and the
 * controllers report back to a fake page that counts logins and holds each upload in a modal run
 * until it is told to end. Jobs are recorded on the device's side, so the tests wait for a job's
 * text before they rely on it. Windows that block their caller are driven by timers queued
 * beforehand. The last test puts the real settings page and dialogs together on the demo device.
 */
#include "app/shell/TMXRestrictedTextField.h"
#include "features/TMXFeatureTableView.h"
#include "features/storage/TMXDeviceDataDialogs.h"
#include "features/storage/TMXFileSender.h"
#include "features/storage/TMXFontAndFormController.h"
#include "features/storage/TMXFontAndMacroController.h"
#include "features/storage/TMXMemoryDetails.h"
#include "features/storage/TMXStoragePage.h"
#include "model/TMXConstants.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/PaletteColors.h"
#include "settings/TMXDeviceSettingsView.h"
#include "tests/features/AddressBookFixture.h"
#include "tests/features/FeatureTestSupport.h"
#include "tests/support/DemoPrinters.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkerWait.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

// Opens and closes the jobs expected below. Where a test wraps a command in it on both sides, a
// missing end sequence or extra bytes before it make the comparison fail.
const std::string kUEL = "\x1b%-12345X";

// The settings page as the storage dialogs see it: holds its progress window until the upload has ended.
class FakeStoragePage : public TMXStoragePage
{
public:
    bool isDeviceReadyForWrite(const QByteArray&) override { return ready; }
    void showDownloadingWindow(const QString& path, qint64 size) override
    {
        // The entry is stored before the run begins, because the call then stays here until
        // enableOKButton() ends the run.
        shownUploads.append({path, size});
        m_run.run();
    }
    void enableOKButton() override { m_run.end(); }
    bool printList(const QString& kind) override
    {
        printed.append(kind);
        return true;
    }
    void handleFontAndFormInformationButton(const QString& sender) override { refreshes.append(sender); }
    void handleFontAndMacroInformationButton(const QString& sender) override { refreshes.append(sender); }
    bool authenticateWithEmptySettingsDocument() override
    {
        ++logins;
        return loginSucceeds;
    }

    bool ready = true;
    bool loginSucceeds = true;
    int logins = 0;
    QList<std::pair<QString, qint64>> shownUploads;
    QStringList printed;
    QStringList refreshes;

private:
    ModalRun m_run;
};

// Joins the jobs in recorded order with nothing between them, so a search may also match across
// the border of two jobs. A test that cares about the borders or the number of jobs compares
// pjlJobs() itself.
std::string allJobs(const SimulatedDevice& device)
{
    std::string jobs;
    for (const std::string& job : device.pjlJobs())
        jobs += job;
    return jobs;
}

// Waits until the device has received a job holding the text (jobs are recorded when their connection ends).
bool waitForJobText(const SimulatedDevice& device, const std::string& text)
{
    // 6000 rounds of 10 ms give the job at least 60 s. The sleep does not run the Qt event loop,
    // so the text can appear only through work on other threads; anything queued for this thread
    // stays queued.
    for (int i = 0; i < 6000; ++i) {
        if (allJobs(device).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The upload's worker clears the path field through the main loop once the device has the file.
bool waitForClearedField(const QLineEdit* field)
{
    // Unlike a plain sleep, qWaitFor keeps handling events, and the queued clearing needs that:
    // without it the field would keep its text for the whole 60 s.
    return QTest::qWaitFor([field] { return field->text().isEmpty(); }, 60000);
}

} // namespace

class StorageDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The controllers are constructed with the page alone, so the printer to talk to is chosen
        // here, in the shared model.
        TMXDataModel::sharedDataModel().setSelectedPrinter(m_printer);
        m_device.pjl().setPSForms({"Letterhead", "Invoice"});
        m_device.pjl().setPSFonts({"Courier", "Garamond"});
        // The second number of an entry is the ID a deletion names. Two fonts share the typeface
        // Univers with the IDs 10 and 11, which lets a test tell deletion by ID from deletion by
        // typeface.
        m_device.pjl().setPclFonts(
            {{1, 10, "Univers", "8U"}, {2, 11, "Univers", "10U"}, {3, 12, "Dutch", "8U"}});
        m_device.pjl().setMacros(3, {3, 5});
    }
    // The shared model outlives the fixture, so the selection is taken back before the next test
    // starts.
    void TearDown() override { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

    QString writeFile(const QString& name, const QByteArray& contents)
    {
        // The name is kept as given, because a form is named after its file and the refusal tests
        // depend on odd names. The file is closed when the function returns, so its contents are
        // complete before a controller reads them.
        const QString path = QString::fromStdString(m_folder.path().string()) + "/" + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return path;
    }
    QString address() const { return QString::fromStdString(m_device.address()); }

    // The order of these members matters: m_installed refers to m_clock, and the initialiser of
    // m_printer asks m_device for its address. Destruction runs the other way round, so the clock
    // is still there when m_installed goes.
    SkipClock m_clock;
    ScopedClock m_installed {m_clock};
    AlertRecorder m_alerts;
    TempFolder m_folder;
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    std::shared_ptr<TMXPrinter> m_printer = addressbookfixture::networkPrinter(address());
    FakeStoragePage m_page;
};

TEST(PostScriptFonts, FontFilesAreToldApartAndNamed)
{
    const QByteArray type1 = "%!PS-AdobeFont-1.0: Times-Roman 001.002\n/FontName /Times-Roman def\n";
    EXPECT_TRUE(TMXFontAndFormController::isFontFile(type1));
    // The long name shows the limit: 999 characters counted from "/FontName", less the 11 of
    // "/FontName /", leave 988 of the 2000 letters. A name may be a literal after a slash or a
    // string in parentheses, and only the second form can hold a blank.
    const std::pair<QByteArray, QString> names[] = {
        {type1, "Times-Roman"},
        {"/FontName (Courier) def", "Courier"},
        // A name is a PostScript token: the letters "def" inside it do not end it.
        {"/FontName /Undefined-Sans def", "Undefined-Sans"},
        {"/FontName /Defined readonly def", "Defined"},
        {"/FontName\t/Tight/def", "Tight"},
        {"/FontName (Two Words) def", "Two Words"},
        {"/FontName /" + QByteArray(2000, 'x'), QString(988, 'x')}, // 999 characters from "/FontName" on
        {"/FontName ", ""},
    };
    for (const auto& [text, name] : names)
        EXPECT_EQ(TMXFontAndFormController::getFileNameOfFile(text), name) << text.left(40).constData();
    // No name and an empty name are different results: text without the key gives no value, while
    // "/FontName " with nothing after it gives an empty string.
    EXPECT_FALSE(TMXFontAndFormController::getFileNameOfFile("%!PS-AdobeFont no name"));
    // The zero byte splits what would otherwise read "%!PS-AdobeFont", so a check that skipped it
    // or stopped comparing there would take this for a font.
    EXPECT_FALSE(
        TMXFontAndFormController::isFontFile(QByteArray("%!PS-Adobe", 10) + '\0' + "Font /FontName"));
    EXPECT_FALSE(TMXFontAndFormController::isFontFile("%!PS-Adobe-3.0 form"));
}

TEST_F(StorageDialogsTest, NamesTheDeviceCannotTakeAreRefusedBeforeAnythingIsSent)
{
    TMXFontAndFormController controller(&m_page);
    // Names go unquoted into a command such as "NAME=memo.ps SIZE=9", where a blank would end the
    // name and let the rest pass for further parameters. The first name holds both blanks and "="
    // and is reported for the blank, so that check comes first.
    const struct
    {
        QString file;
        QString message;
    } cases[] = {
        {"two words SIZE=1 NAME=x.ps",
            "The name \"two words SIZE=1 NAME=x.ps\" contains a blank, which the device cannot take in a "
            "name."},
        {"x=1.ps", "The name \"x=1.ps\" contains \"=\", which the device cannot take in a name."},
        {QString::fromUtf8("Rechnung-\u00c4.ps"),
            QString::fromUtf8(
                "The name \"Rechnung-\u00c4.ps\" contains characters other than ASCII letters, "
                "digits and signs, which the device cannot take in a name.")},
    };
    for (const auto& c : cases) {
        controller.setFilePath(writeFile(c.file, "%!PS form"));
        controller.addFile();
        EXPECT_EQ(m_alerts.messages().last(), c.message);
    }

    // A listed name is refused before the deletion is even asked about.
    controller.updateFormArray({"My Form"}, {});
    controller.popSelectionDidChange();
    controller.formTable->clickCheckBox(0, "0");
    controller.deleteFile();
    EXPECT_EQ(m_alerts.messages().last(),
        "The name \"My Form\" contains a blank, which the device cannot take in a name.");
    // Three files and one listed name make four messages. A question about the deletion would have
    // been a fifth.
    EXPECT_EQ(m_alerts.messages().size(), 4);

    EXPECT_TRUE(m_page.shownUploads.isEmpty());
    EXPECT_TRUE(m_device.pjlJobs().empty());
}

TEST_F(StorageDialogsTest, PostScriptListsAreReadUploadedToAndDeleted)
{
    const std::optional<QVariantMap> lists = TMXSNMPDeviceInfo::getPSFontFormInfo(address());
    ASSERT_TRUE(lists);
    TMXFontAndFormController controller(&m_page);
    controller.updateFormArray(lists->value("Form").toStringList(), lists->value("Font").toStringList());
    controller.popSelectionDidChange();
    TMXFeatureTableView* table = controller.formTable;
    // Forms come before fonts: rows 0 and 1 are Letterhead and Invoice, rows 2 and 3 Courier and
    // Garamond. The row numbers below rely on this, hence the assertion that stops the test.
    ASSERT_EQ(table->numberOfRows(), 4);
    EXPECT_EQ(table->shownValue(0, "2").toString(), "Letterhead");
    EXPECT_EQ(table->shownValue(2, "1").toString(), "Font");
    EXPECT_TRUE(controller.deleteButton->isEnabled());
    saveScreenshot(controller.fontAndFormWindow(), "postscript-fonts-and-forms");
    controller.fontAndFormWindow()->show();
    WindowReview::reviewWidgets(controller.fontAndFormWindow());

    // Checking both forms in the "Form" view turns the header on, though a font is checked too.
    table->clickCheckBox(2, "0");
    controller.showPreferencePopup->setCurrentIndex(1);
    controller.popSelectionDidChange();
    table->clickCheckBox(0, "0");
    // The header follows the shown rows alone: one of the two forms is checked, so it stays off,
    // and the hidden Courier does not make up for the other.
    EXPECT_EQ(table->headerImage("0"), "checkbox_offState.png");
    table->clickCheckBox(1, "0");
    EXPECT_EQ(table->headerImage("0"), "checkbox_onState.png");

    // Each checked row goes by its own kind.
    m_alerts.answers = {DesktopServices::kDefaultButton};
    // The answer has to be in place before this call, because the question comes up inside it.
    // Here the default button confirms, whereas in the memory window it means "No".
    controller.deleteFile();
    EXPECT_TRUE(waitForJobText(m_device, "@PJL PSMULTIDELETEFORM NAME=Letterhead"));
    EXPECT_TRUE(waitForJobText(m_device, "@PJL PSMULTIDELETEFORM NAME=Invoice"));
    EXPECT_TRUE(waitForJobText(m_device, "@PJL PSDELETEFONT NAME=Courier"));
    // Courier was checked before the view changed and is deleted too, although the "Form" view
    // hides it. Of four entries only the unchecked Garamond is left.
    EXPECT_EQ(controller.dataArray().size(), 1);
    EXPECT_EQ(controller.dataArray().first().title(), "Garamond");

    // With "All" shown a Type 1 font goes up as a font, anything else as a form named after its file.
    const QByteArray font = "%!PS-AdobeFont-1.0: Courier\n/FontName (Courier) def\nfont body";
    controller.setFilePath(writeFile("courier.pfa", font));
    controller.addFile();
    controller.setFilePath(writeFile("memo.ps", "%!PS form"));
    controller.addFile();
    // The font takes its name from /FontName, so it goes up as "Courier" and not as "courier.pfa".
    // SIZE is the byte count of the whole file, as with the nine bytes of "%!PS form" below.
    const std::string fontJob = kUEL + "@PJL\r\n@PJL PSDOWNLOADFONT NAME=Courier SIZE="
        + std::to_string(font.size()) + "\r\n" + font.toStdString() + kUEL;
    EXPECT_TRUE(waitForJobText(m_device, fontJob));
    EXPECT_TRUE(waitForJobText(
        m_device, kUEL + "@PJL\r\n@PJL PSDOWNLOADFORM NAME=memo.ps SIZE=9\r\n%!PS form" + kUEL));
    EXPECT_EQ(m_page.shownUploads.size(), 2);
    EXPECT_TRUE(waitForClearedField(controller.fileBrowser));

    // The "Font" view refuses a file that is not a Type 1 font.
    controller.showPreferencePopup->setCurrentIndex(2);
    controller.popSelectionDidChange();
    controller.setFilePath(writeFile("memo2.ps", "%!PS form"));
    controller.addFile();
    EXPECT_EQ(
        m_alerts.messages().last(), "This type is wrong. It supports only \"Adobe Type1\" (ASCII type).");
}

TEST_F(StorageDialogsTest, PclListsAreReadAndMacrosEnabledUploadedAndDeleted)
{
    TMXFontAndMacroController controller(&m_page);
    // The first read of a freshly started device was seen to come back empty once under heavy load.
    QList<std::shared_ptr<TMXFontInfo>> fonts;
    for (int attempt = 0; attempt < 3 && fonts.isEmpty(); ++attempt)
        fonts = TMXSNMPDeviceInfo::getFontInfo(address());
    const QList<std::shared_ptr<TMXMacroInfo>> macros = TMXSNMPDeviceInfo::getMacroInfo(address());
    ASSERT_EQ(fonts.size(), 3);
    ASSERT_EQ(macros.size(), 2);
    controller.updateDataSource(
        {{"Font", QVariant::fromValue(fonts)}, {"Macro", QVariant::fromValue(macros)}});
    TMXFeatureTableView* table = controller.fontMacroTable;
    // The window starts with the fonts: five entries were loaded, but only the three fonts have
    // rows, and the controls that concern macros are hidden.
    ASSERT_EQ(table->numberOfRows(), 3);
    EXPECT_EQ(table->shownValue(0, "2").toString(), "Univers");
    EXPECT_TRUE(controller.enableButton->isHidden());
    EXPECT_TRUE(controller.enabledMacroNote->isHidden());
    saveScreenshot(controller.window(), "pcl-fonts-and-macros");
    controller.window()->show();
    WindowReview::reviewWidgets(controller.window());

    // Two fonts sharing a typeface: only the checked one goes.
    table->clickCheckBox(0, "0");
    m_alerts.answers = {DesktopServices::kDefaultButton};
    controller.deleteItems();
    EXPECT_EQ(m_alerts.messages().last(), "Are you sure you want to delete the font?");
    EXPECT_TRUE(waitForJobText(m_device, kUEL + "@PJL\r\n@PJL FSDELETEFONT = 10\r\n" + kUEL));
    ASSERT_EQ(table->numberOfRows(), 2);
    // The other Univers, with ID 11, has moved up to row 0. Deleting by typeface would have taken
    // it as well.
    EXPECT_EQ(table->shownValue(0, "1").toString(), "11");

    controller.typePopupButton->setCurrentIndex(1);
    controller.typePopupSelectionDidChange();
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_FALSE(controller.enableButton->isHidden());
    // The red ID is explained beneath the list.
    EXPECT_FALSE(controller.enabledMacroNote->isHidden());
    EXPECT_EQ(controller.enabledMacroNote->text(), "The ID of the enabled macro is shown in red.");
    ASSERT_EQ(table->numberOfRows(), 2);
    table->clickCheckBox(1, "0");
    controller.enable(true);
    EXPECT_TRUE(waitForJobText(m_device, "@PJL FSMACROID = 5\r\n"));
    // dataArray() holds both kinds with the fonts in front. Two fonts are left after the deletion,
    // so the macros with the IDs 3 and 5 are entries 2 and 3 here, though they are rows 0 and 1 of
    // the table.
    EXPECT_FALSE(controller.dataArray().at(2).macroInfo()->isEnabled());
    EXPECT_TRUE(controller.dataArray().at(3).macroInfo()->isEnabled());
    EXPECT_EQ(
        controller.foregroundForTableColumnRow(table, "1", 1).value<QColor>(), PaletteColors::alertText());
    controller.enable(false);
    // Disabling uses the same command as enabling, with 65535 in the place of a macro's ID.
    EXPECT_TRUE(waitForJobText(m_device, "@PJL FSMACROID = 65535"));

    // A macro upload under ID 7: the ID right-aligned in five places.
    const QString path = writeFile("macro.bin", "MACRO");
    // add() holds its caller while the file window is open, so the input is queued first and runs
    // inside that window's event loop. Queued after add(), it would come too late to fill in the
    // fields.
    QTimer::singleShot(0, controller.fileSelectWindow, [&] {
        controller.fileBrowser->setText(path);
        controller.IDNum->setText("7");
        controller.sendFile();
    });
    controller.add();
    // SIZE=5 counts only the bytes of "MACRO"; the escape sequences that carry the ID come on top
    // of it.
    EXPECT_TRUE(waitForJobText(
        m_device, kUEL + "@PJL\r\n@PJL FSDOWNLOADMACRO SIZE=5\r\n\x1b&f    7Y\x1b&f0XMACRO" + kUEL));

    controller.typePopupButton->setCurrentIndex(0);
    controller.typePopupSelectionDidChange();
    // The macro view has just two columns, so going back to the fonts must restore column "2"
    // along with its width.
    EXPECT_EQ(table->columnWidthOf("2"), 200);
}

TEST(PclUploads, HeadersCarryTheSizeAndTheID)
{
    // A font's ID is filled with zeros to five digits, so 7 becomes 00007 and 0 becomes 00000. A
    // macro's ID is filled with blanks instead, and the size is not padded in either.
    EXPECT_EQ(TMXFontAndMacroController::uploadHeader(true, 1234, 7),
        QByteArray("@PJL FSDOWNLOADFONT SIZE=1234\r\n\x1b*c00007D"));
    EXPECT_EQ(TMXFontAndMacroController::uploadHeader(true, 1, 0),
        QByteArray("@PJL FSDOWNLOADFONT SIZE=1\r\n\x1b*c00000D"));
    EXPECT_EQ(TMXFontAndMacroController::uploadHeader(false, 12, 7),
        QByteArray("@PJL FSDOWNLOADMACRO SIZE=12\r\n\x1b&f    7Y\x1b&f0X"));
}

TEST(MemoryDetails, FiguresAreShownWithThousandsSeparators)
{
    // "12.5" loses its fraction and does not become 13, and empty text stays empty instead of
    // turning into "0".
    const std::pair<const char*, const char*> cases[] = {
        {"131072", "131,072"},
        {"1048576", "1,048,576"},
        {"12.5", "12"},
        {"7", "7"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(TMXMemoryDetails::getFormattedNumberStringFromString(text), shown) << text;
}

TEST_F(StorageDialogsTest, TheMemoryWindowShowsFiguresAndErasesOnlyWhenConfirmed)
{
    TMXMemoryDetails details(&m_page);
    const QVariantMap figures {{"TotalMemory", "131072"}, {"AvailableMemory", "65536"}};
    // Queued before the window opens and run by its event loop. The closing details.OK() is what
    // lets showDetailWindow() return.
    QTimer::singleShot(0, [&] {
        // The map has no figure for used memory, and the window shows 0 for it; it does not work
        // out 131072 - 65536 from the other two.
        EXPECT_EQ(details.usedMemoryValue->text(), "0");
        EXPECT_EQ(details.totalMemoryValue->text(), "131,072");
        EXPECT_EQ(details.totalMemory->text(), "Total Memory (KB):");
        saveScreenshot(details.detailsWindow(), "memory-details");
        WindowReview::reviewWidgets(details.detailsWindow());

        m_alerts.answers = {DesktopServices::kDefaultButton}; // "No"
        details.reset();
        // The first reset logs in although the question is answered with "No". Once a user ID is
        // set, the second reset goes ahead without another login, so the count stays at 1.
        EXPECT_EQ(m_page.logins, 1);
        m_printer->deviceConfig()->setUserID("admin");
        m_alerts.answers = {DesktopServices::kAlternateButton}; // "Yes"
        details.reset();
        EXPECT_EQ(m_page.logins, 1);
        details.OK();
    });
    details.showDetailWindow(&figures);
    ASSERT_TRUE(m_device.waitForPjlJobs(1));
    // Comparing the whole list proves that only the confirmed reset sent something: a job from the
    // refused one would make it two entries long.
    EXPECT_EQ(m_device.pjlJobs(), std::vector<std::string> {kUEL + "@PJL FLASH FORMAT\r\n" + kUEL});
}

TEST(MemoryOnTheDemoDevice, TheDetailsWindowAgreesWithTheInformationPage)
{
    AlertRecorder alerts;
    const std::unique_ptr<SimulatedDevice> device = DemoPrinters::startColourDevice({});
    TMXDataModel::sharedDataModel().setSelectedPrinter(
        addressbookfixture::networkPrinter(QString::fromStdString(device->address())));
    TMXDeviceDataDialogs dialogs;
    // The real dialogs are installed for the page to open. They are a local object, so the pointer
    // is taken out again before the test ends.
    TMXStorageDialogs::install(&dialogs);
    TMXDeviceSettingsView page;
    page.updatePage();
    ASSERT_TRUE(settleWorkers());
    showTab(page, "Information");
    // What the Information tab shows of the memory.
    QString information;
    // isVisibleTo(&page) looks only at what is hidden below the page, so labels on the other tabs
    // are passed over whether or not the page itself is on screen.
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&page) && label->text().endsWith(" MB"))
            information = label->text();
    }

    // The window shows once the page's wait for the device has ended.
    QStringList details;
    QTimer poll;
    // A single shot could fire while another modal window, such as the page's wait, is in front.
    // The timer therefore keeps looking until the active modal window is the details window.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->objectName() != "detailsWindow")
            return;
        for (const char* name :
            {"totalMemory", "totalMemoryValue", "usedMemoryValue", "availableMemoryValue"})
            details << window->findChild<QLabel*>(name)->text();
        // The window must be closed from here, since handleStorageInformationButton() does not
        // return while it is open.
        window->close();
    });
    poll.start(10);
    page.handleStorageInformationButton();
    poll.stop();
    TMXStorageDialogs::install(nullptr);
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);

    // The device answers in kilobytes, and the window says so.
    EXPECT_EQ(information, "512 MB");
    // 512 MB times 1024 is 524,288 KB, so both places agree on the total, and 4,096 used plus
    // 520,192 available add up to it.
    EXPECT_EQ(details, (QStringList {"Total Memory (KB):", "524,288", "4,096", "520,192"}));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}
