/*
 * Follows companion applications through the management dialog: they are added, moved between the
 * box and the list, applied to the stored preference and shown on the icon strip. The dialog edits
 * its own copies of the two lists, and only Apply or OK writes them to "ApplicationManagement" and
 * changes the strip. The stored lists must have been seeded by validateDefaultApplication before
 * loadInitials reads them. Modal windows block their caller, so the steps that operate them are
 * queued beforehand with whenModal. The open panel is replaced by a function that returns the path
 * set by the test.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAddApplicationScrollView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXAppLauncherController.h"
#include "app/windows/TMXApplicationManagementController.h"
#include "app/windows/TMXIconScrollerView.h"
#include "platform/gui/ApplicationOpenPanel.h"
#include "platform/gui/ClipView.h"
#include "tests/support/WindowReviewChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Controller = TMXApplicationManagementController;

// Reads the lists held by the dialog, which may differ from the stored ones until they are
// applied.
QStringList namesOf(const TMXAppInfoArray& entries)
{
    QStringList names;
    for (const auto& entry : entries)
        names << entry->mApplicationName();
    return names;
}

QStringList storedNames(const QString& key)
{
    QStringList names;
    // A key that is not stored gives an invalid variant, which turns into an empty map and then an
    // empty list, so the result is simply empty.
    const QVariantMap management = TMXPreferenceFile::valueForKey("ApplicationManagement").toMap();
    for (const QVariant& entry : management.value(key).toList())
        names << entry.toMap().value("AppName").toString();
    return names;
}

QStringList stripTitles(const TMXIconScrollerView& strip)
{
    QList<TMXButton*> buttons
        = strip.iconContainerView()->findChildren<TMXButton*>(Qt::FindDirectChildrenOnly);
    // The order in which children are found need not be the order on screen, so the buttons are
    // sorted by their left edge before the titles are read.
    std::sort(buttons.begin(), buttons.end(), [&strip](TMXButton* a, TMXButton* b) {
        return strip.iconContainerView()->frameOfSubview(a).x()
            < strip.iconContainerView()->frameOfSubview(b).x();
    });
    QStringList titles;
    for (TMXButton* button : buttons)
        titles << button->text();
    return titles;
}

// Runs the steps once the next modal window is up (the dialog or the add window).
void whenModal(std::function<void(QWidget*)> steps)
{
    // The steps are moved into the timer's lambda because this function returns before they run.
    // Locals that a test captures by reference stay valid, since the test itself is then blocked
    // in the modal window.
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        steps(window);
    });
}

// Saves a picture of the window and reviews it.
void saveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));
    // A failed ASSERT leaves this helper only: the review is skipped, but the calling test goes
    // on.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(window->grab().save(folder + "/" + name));
    // The pictures of the application being added are its maker's, shown as they are.
    QList<const QWidget*> theirs;
    // Collects the chooser's pictures and the icon preview by object name, so the review can treat
    // them apart from the window's own widgets.
    for (const QWidget* picture : window->findChildren<QWidget*>())
        if (picture->objectName().startsWith(QLatin1String("iconChoice"))
            || picture->objectName() == QLatin1String("mAppIconView"))
            theirs << picture;
    WindowReview::reviewWidgets(window, theirs);
}

class ApplicationManagementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_environment.linkBuildResources();
        // The launch's defaults: the order entry and the vendor's printer entry in the box.
        m_controller.validateDefaultApplication();
        m_bundle = makeBundle("Sketch Pad.app", "Pad");
        // The path is read at each browse and not copied here, so a test can change m_chosenPath
        // between two additions.
        ApplicationOpenPanel::install([this](const QString&) { return m_chosenPath; });
        m_chosenPath = m_bundle;
    }
    // The installed function holds a pointer to this fixture, so it has to be removed before the
    // fixture is destroyed.
    void TearDown() override { ApplicationOpenPanel::install({}); }

    // A bundle with an icon named by its Info.plist, a second picture and a file that is no picture.
    QString makeBundle(const QString& name, const QString& iconFile)
    {
        const QString bundle = m_environment.path("apps/" + name);
        QDir().mkpath(bundle + "/Contents/Resources");
        QVariantMap info {{"CFBundleName", name}};
        // Without an icon name the key is left out altogether, which is the case of a bundle that
        // names no icon.
        if (!iconFile.isEmpty())
            info.insert("CFBundleIconFile", iconFile);
        PropertyList::writeFile(bundle + "/Contents/Info.plist", info);
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        // The format is given outright because the suffix .icns would not select PNG. The name is
        // joined as it is, so one with "../" in it puts the picture outside the Resources folder.
        picture.save(bundle + "/Contents/Resources/" + iconFile + ".icns", "PNG");
        picture.fill(Qt::darkMagenta);
        picture.save(bundle + "/Contents/Resources/other.png", "PNG");
        ShellTestEnvironment::writeFile(bundle + "/Contents/Resources/readme.txt", "text");
        return bundle;
    }

    static QPushButton* button(QWidget* window, const char* name)
    {
        auto* found = window->findChild<QPushButton*>(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLineEdit* nameField(Controller& dialog)
    {
        return dialog.mAddApplicationWindow()->findChild<QLineEdit*>("mApplicationName");
    }
    // In the add window: browses, names the entry and presses OK; the alerts it caused.
    QList<DesktopServices::Alert> addNamed(Controller& dialog, const QString& name)
    {
        // Remembers how many alerts there were, so that only those caused by this addition are
        // returned.
        const qsizetype before = m_desktop.alerts.size();
        whenModal([&](QWidget* window) {
            button(window, "addWindowBrowseButton")->click();
            // Set after the browse, which fills in a name of its own and would overwrite this one.
            nameField(dialog)->setText(name);
            button(window, "addWindowOkButton")->click();
            // A refused entry leaves the window open. It has to be cancelled here, or
            // addApplication below would not return.
            if (window->isVisible())
                button(window, "addWindowCancelButton")->click();
        });
        dialog.addApplication(nullptr);
        return m_desktop.alerts.mid(before);
    }

    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
    QString m_bundle;
    QString m_chosenPath;
};

} // namespace

TEST_F(ApplicationManagementTest, EditingAndApplyingChangeTheStripAndSurviveARestart)
{
    TMXIconScrollerView strip(QSizeF(400, 50), nullptr);
    TMXAppLauncherController launcher(&strip);
    // Held by a pointer so that it can be replaced later in the test, which plays the part of a
    // restart.
    auto dialog = std::make_unique<Controller>();
    dialog->loadInitials();
    EXPECT_EQ(namesOf(dialog->mApplicationBoxArray()), QStringList({"Order Supplies", "Korvane Printer"}));
    EXPECT_TRUE(dialog->mApplicationListArray().isEmpty());

    // Add: the browse fills path, name and the icon chooser (pictures only); a picture click chooses it.
    whenModal([&](QWidget* window) {
        button(window, "addWindowBrowseButton")->click();
        EXPECT_EQ(window->findChild<QLineEdit*>("mApplicationPath")->text(), m_bundle);
        // The suffix ".app" is not part of the suggested name.
        EXPECT_EQ(nameField(*dialog)->text(), "Sketch Pad");
        TMXAddApplicationScrollView* chooser = dialog->fileIconClipView();
        EXPECT_EQ(chooser->selectedImageFilename(), m_bundle + "/Contents/Resources/Pad.icns");
        const auto choices = chooser->iconContainerView()->findChildren<TMXButton*>();
        // The folder holds three files and readme.txt is left out, so two choices remain.
        ASSERT_EQ(choices.size(), 2);
        saveScreenshot(window, "application-management-add.png");
        // The choices count from 0: Pad.icns is preselected, and this click changes the icon to
        // other.png, the path expected below.
        chooser->findChild<TMXButton*>("iconChoice1")->click();
        button(window, "addWindowOkButton")->click();
    });
    dialog->addApplication(nullptr);
    ASSERT_EQ(namesOf(dialog->mApplicationListArray()), QStringList({"Sketch Pad"}));
    EXPECT_EQ(dialog->mApplicationListArray().at(0)->mFilePath(), m_bundle);
    EXPECT_EQ(
        dialog->mApplicationListArray().at(0)->mIconImagePath(), m_bundle + "/Contents/Resources/other.png");

    // Into the box, one place up, and the printer entry out to the list.
    dialog->mApplicationListTable()->selectRow(0);
    button(dialog.get(), "mAddToBoxButton")->click();
    // An entry joins the box at its end, so "Sketch Pad" is at row 2 and one move up brings it to
    // row 1, between the two built-in entries.
    dialog->mApplicationBoxTable()->selectRow(2);
    button(dialog.get(), "moveUpButton")->click();
    EXPECT_EQ(namesOf(dialog->mApplicationBoxArray()),
        QStringList({"Order Supplies", "Sketch Pad", "Korvane Printer"}));
    // The selection moves along with the entry, so repeated clicks keep moving the same one.
    EXPECT_EQ(dialog->mApplicationBoxTable()->selectionModel()->selectedRows().value(0).row(), 1);
    // After the move the last row is the printer entry, which now goes out to the list.
    dialog->mApplicationBoxTable()->selectRow(2);
    button(dialog.get(), "mRemoveToBoxButton")->click();
    EXPECT_EQ(namesOf(dialog->mApplicationListArray()), QStringList({"Korvane Printer"}));

    button(dialog.get(), "applyButton")->click();
    // Apply turns itself off once there is nothing left to store.
    EXPECT_FALSE(button(dialog.get(), "applyButton")->isEnabled());
    EXPECT_EQ(storedNames("ApplicationBoxPreference"), QStringList({"Order Supplies", "Sketch Pad"}));
    EXPECT_EQ(storedNames("ApplicationListPreference"), QStringList({"Korvane Printer"}));
    EXPECT_EQ(stripTitles(strip), QStringList({"Order Supplies", "Sketch Pad"}));

    // A new controller reads the same lists back.
    dialog = std::make_unique<Controller>();
    // The names and the chosen icon can come only from the stored preference, since this dialog
    // has had no edits.
    dialog->loadInitials();
    EXPECT_EQ(namesOf(dialog->mApplicationBoxArray()), QStringList({"Order Supplies", "Sketch Pad"}));
    EXPECT_EQ(namesOf(dialog->mApplicationListArray()), QStringList({"Korvane Printer"}));
    EXPECT_EQ(
        dialog->mApplicationBoxArray().at(1)->mIconImagePath(), m_bundle + "/Contents/Resources/other.png");

    // The added entry can be deleted, the built-in one cannot.
    dialog->mApplicationBoxTable()->selectRow(1);
    // The removed entry goes to the end of the list, which becomes the printer entry at row 0 and
    // "Sketch Pad" at row 1. Row 1 is deleted first, then deleting row 0 is refused.
    button(dialog.get(), "mRemoveToBoxButton")->click();
    dialog->mApplicationListTable()->selectRow(1);
    button(dialog.get(), "deleteApplicationButton")->click();
    dialog->mApplicationListTable()->selectRow(0);
    button(dialog.get(), "deleteApplicationButton")->click();
    EXPECT_EQ(namesOf(dialog->mApplicationListArray()), QStringList({"Korvane Printer"}));
    // A single alert for two deletions: removing the added entry asks nothing, and only the
    // refusal speaks up.
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts.at(0).message, "Only externally added applications can be deleted!");
    EXPECT_EQ(m_desktop.alerts.at(0).title, "Printer Utility");
}

// The vendor's entry that each edition ships carries the name the built-in rules key on, so it cannot be
// deleted and the strips give it its own title and icon.
TEST(ApplicationManagementEditions, TheShippedVendorEntryIsABuiltInOne)
{
    // Maps a vendor to the exact name its shipped entry must have. A name that differs would make
    // the entry deletable like an added one.
    const QMap<QString, QString> builtIn {{"Korvane", "Korvane Printer"}, {"Vorn", "Vorn Support Page"}};
    const QDir editions(QStringLiteral(NEXOLT_SOURCE_DIR "/resources/Info"));
    const QStringList files = editions.entryList({"nexolt-*.plist.in"});
    // The fixed count makes a new edition fail here until it is considered, and keeps an empty
    // folder from passing unnoticed.
    ASSERT_EQ(files.size(), 3);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QVariantMap info = PropertyList::readDictionary(editions.filePath(file));
        const QString vendor = info.value("Vendor").toString();
        ASSERT_FALSE(vendor.isEmpty());
        // An edition that does not ship the entry must belong to a vendor without a built-in name,
        // and there is nothing more to try for it.
        if (info.value("Printer Application").toString() != "1") {
            EXPECT_FALSE(builtIn.contains(vendor)) << "an edition with a built-in entry offers it";
            continue;
        }
        ASSERT_TRUE(builtIn.contains(vendor));
        EXPECT_EQ(info.value("PrinterApplicationName").toString(), builtIn.value(vendor));

        // The environment takes the edition's own Info values, so the controller seeds the entry
        // that this edition ships. All of these objects end with the loop pass, and the next
        // edition starts afresh.
        ShellTestEnvironment environment(info);
        RecordingDesktopServices desktop;
        TMXAppController controller;
        controller.validateDefaultApplication();
        Controller dialog;
        dialog.loadInitials();
        // indexOf gives -1 for a name that is not there, which the next line catches before the
        // row is selected.
        const int row = int(namesOf(dialog.mApplicationBoxArray()).indexOf(builtIn.value(vendor)));
        ASSERT_GE(row, 0);
        dialog.mApplicationBoxTable()->selectRow(row);
        dialog.findChild<QPushButton*>("mRemoveToBoxButton")->click();
        // The list was empty until the entry was taken out of the box, so the entry is at row 0.
        dialog.mApplicationListTable()->selectRow(0);
        dialog.findChild<QPushButton*>("deleteApplicationButton")->click();
        EXPECT_EQ(namesOf(dialog.mApplicationListArray()), QStringList {builtIn.value(vendor)});
        ASSERT_EQ(desktop.alerts.size(), 1);
        EXPECT_EQ(desktop.alerts.at(0).message, "Only externally added applications can be deleted!");
    }
}

TEST_F(ApplicationManagementTest, OkAppliesAndClosesCancelLeavesEverythingAsItWas)
{
    TMXIconScrollerView strip(QSizeF(400, 50), nullptr);
    TMXAppLauncherController launcher(&strip);
    strip.awakeFromNib();
    const QStringList titlesBefore = stripTitles(strip);
    const QVariant storedBefore = TMXPreferenceFile::valueForKey("ApplicationManagement");

    whenModal([&](QWidget* window) {
        // The dialog is reached through the modal window, because the call that returns it is
        // still blocked while these steps run.
        auto* dialog = dynamic_cast<Controller*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->mApplicationBoxTable()->selectRow(1);
        button(window, "mRemoveToBoxButton")->click();
        // The change has really been made in the dialog's own list, so the unchanged preference
        // and strip below are the work of Cancel.
        EXPECT_EQ(dialog->mApplicationListArray().size(), 1);
        button(window, "cancelButton")->click();
    });
    // Returns only when the window has been closed. The dialog is then hidden but not destroyed,
    // and stays the shared instance.
    Controller* dialog = Controller::sharedApplicationManagementController();
    EXPECT_EQ(Controller::sharedInstance(), dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(TMXPreferenceFile::valueForKey("ApplicationManagement"), storedBefore);
    EXPECT_EQ(stripTitles(strip), titlesBefore);

    // The next opening shows the stored lists again; OK applies the change and closes.
    whenModal([&](QWidget* window) {
        EXPECT_EQ(
            namesOf(dialog->mApplicationBoxArray()), QStringList({"Order Supplies", "Korvane Printer"}));
        // The lists have just been read back, so there is no change to apply yet.
        EXPECT_FALSE(button(window, "applyButton")->isEnabled());
        saveScreenshot(window, "application-management.png");
        dialog->mApplicationBoxTable()->selectRow(0);
        // Moving row 0 down in a box of two swaps the entries, giving the order expected in the
        // preference and on the strip.
        button(window, "moveDownButton")->click();
        button(window, "okButton")->click();
    });
    Controller::sharedApplicationManagementController();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedNames("ApplicationBoxPreference"), QStringList({"Korvane Printer", "Order Supplies"}));
    EXPECT_EQ(stripTitles(strip), QStringList({"Korvane Printer", "Order Supplies"}));
    // The shared dialog would otherwise outlive this test. Its deletion also has to clear the
    // shared pointer, as the next line checks.
    delete dialog;
    EXPECT_EQ(Controller::sharedInstance(), nullptr);
}

TEST_F(ApplicationManagementTest, TheAddWindowRefusesBadInputWithItsMessage)
{
    const QString forbidden
        = QString("A profile name can not contain following characters") + "\n&*:\"|/\\<>?";
    // Each row has a single reason to be refused. "Anything" is a valid name, so only the path can
    // fail there, and "a:b" is long enough with its 3 characters, so only the colon can.
    const struct
    {
        QString chosenPath;
        QString name;
        QString message;
    } refused[] = {
        {QString(), "Anything", "Please select at least one application."},
        {"/no/such/Thing.app", "Anything", "Please select at least one application."},
        {m_bundle, "", "Application name should be more than 2 characters."},
        {m_bundle, "ab", "Application name should be more than 2 characters."},
        {m_bundle, "a:b", forbidden},
        {m_bundle, "Korvane Printer",
            "An application with this name already exists, Please choose a different name."},
        {m_bundle, "Order Supplies",
            "An application with this name already exists, Please choose a different name."},
    };
    for (const auto& row : refused) {
        // A new dialog for each row, so no text or entry from the previous refusal can influence
        // the next.
        Controller fresh;
        fresh.loadInitials();
        m_chosenPath = row.chosenPath;
        const QList<DesktopServices::Alert> alerts = addNamed(fresh, row.name);
        // Exactly one alert: the checks stop at the first one that fails.
        ASSERT_EQ(alerts.size(), 1) << row.name.toStdString();
        EXPECT_EQ(alerts.at(0).message, row.message);
        // Only the forbidden-characters alert comes without a title.
        EXPECT_EQ(alerts.at(0).title.isEmpty(), row.message == forbidden);
        EXPECT_TRUE(fresh.mApplicationListArray().isEmpty());
    }

    // Accepted: exactly 3 and 20 characters, and an existing name in other case.
    Controller dialog;
    dialog.loadInitials();
    m_chosenPath = m_bundle;
    // "Twenty characters ok" is 6 + 1 + 10 + 1 + 2 = 20 characters, the upper limit, and "abc" is
    // the lower one. The same dialog takes all three names, so each is also compared with those
    // added before it. "korvane printer" passes because the comparison respects case.
    for (const QString name : {"abc", "Twenty characters ok", "korvane printer"})
        EXPECT_TRUE(addNamed(dialog, name).isEmpty()) << name.toStdString();
    EXPECT_EQ(namesOf(dialog.mApplicationListArray()),
        QStringList({"abc", "Twenty characters ok", "korvane printer"}));

    // Typing past 20 characters cuts the field back.
    nameField(dialog)->setText("Twenty characters ok!");
    // The text set above has 21 characters, and the last one, "!", is dropped.
    EXPECT_EQ(nameField(dialog)->text(), "Twenty characters ok");
}

TEST_F(ApplicationManagementTest, ButtonsFollowTheSelection)
{
    Controller dialog;
    dialog.loadInitials();
    QPushButton* remove = button(&dialog, "mRemoveToBoxButton");
    QPushButton* up = button(&dialog, "moveUpButton");
    QPushButton* down = button(&dialog, "moveDownButton");
    EXPECT_TRUE(button(&dialog, "addApplicationButton")->isEnabled());
    // With no row selected, the buttons that act on a row have nothing to act on.
    EXPECT_FALSE(remove->isEnabled() || up->isEnabled() || down->isEnabled());

    dialog.mApplicationBoxTable()->selectRow(0); // "Order Supplies" stays in the box
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    // The last of two rows: it can go up but not down, and unlike the first entry it may leave the
    // box.
    dialog.mApplicationBoxTable()->selectRow(1);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());

    // A box of one entry: neither move button; an emptied list disables its buttons.
    remove->click();
    EXPECT_FALSE(remove->isEnabled());
    dialog.mApplicationBoxTable()->selectRow(0);
    EXPECT_FALSE(up->isEnabled() || down->isEnabled());
    dialog.mApplicationListTable()->selectRow(0);
    EXPECT_TRUE(button(&dialog, "mAddToBoxButton")->isEnabled());
    // Moves the only entry of the list back to the box. With the list empty, its two buttons lose
    // their target and turn off.
    button(&dialog, "mAddToBoxButton")->click();
    EXPECT_FALSE(button(&dialog, "mAddToBoxButton")->isEnabled());
    EXPECT_FALSE(button(&dialog, "deleteApplicationButton")->isEnabled());

    // Apply with nothing to apply stores nothing.
    const QVariant stored = TMXPreferenceFile::valueForKey("ApplicationManagement");
    // Brings the dialog into the state with nothing to apply. The handler is then called directly,
    // because a disabled button ignores click().
    dialog.disableAllButtons();
    dialog.applyChangesOnScrollerView(button(&dialog, "applyButton"));
    EXPECT_EQ(TMXPreferenceFile::valueForKey("ApplicationManagement"), stored);
}

TEST_F(ApplicationManagementTest, IconNamesComeFromTheApplicationsOwnResources)
{
    const QString plain = makeBundle("Plain.app", "");
    // The general icon name is the fallback whenever the bundle names no usable icon of its own.
    EXPECT_EQ(Controller::getApplicationIconName(plain), "app.icns");
    // The result joins the folder and the name as the Info.plist gives it, so the suffix .icns is
    // not there.
    EXPECT_EQ(Controller::getApplicationIconName(m_bundle), m_bundle + "/Contents/Resources/Pad");
    // From Contents/Resources three steps up lead out of the bundle, to apps/secret.icns.
    // makeBundle really writes a picture there, so the fallback below shows that the path is
    // refused and not merely that no file was found.
    const QString escaping = makeBundle("Escaping.app", "../../../secret");
    EXPECT_EQ(Controller::getApplicationIconName(escaping), "app.icns");

    const QString picture = m_bundle + "/Contents/Resources/other.png";
    const QString entry = m_environment.path("share/applications/org.example.Draw.desktop");
    // The first group also has an Icon line, so a reader that took the first match would return
    // "wrong". Only the [Desktop Entry] group counts, and an absolute path there is returned as it
    // is.
    ShellTestEnvironment::writeFile(entry,
        "[Desktop Action New]\nIcon=wrong\n[Desktop Entry]\nName=Draw\nIcon=" + picture.toUtf8()
            + "\nExec=draw %U\n");
    EXPECT_EQ(Controller::getApplicationIconName(entry), picture);
    // A theme name is found in the user's data folder; a name with a path in it is not looked up.
    const QString themed = m_environment.path("data/icons/hicolor/48x48/apps/draw.png");
    QDir().mkpath(QFileInfo(themed).path());
    // Puts a picture where the theme name "draw" should lead: the hicolor folder for 48x48
    // application icons.
    QFile::copy(picture, themed);
    // The first name resolves to the copied picture. The second contains a path and falls back to
    // the general icon.
    for (const auto& [icon, expected] :
        {std::pair<QString, QString> {"draw", themed}, {"../draw", "app.icns"}}) {
        ShellTestEnvironment::writeFile(entry, "[Desktop Entry]\nIcon=" + icon.toUtf8() + "\n");
        EXPECT_EQ(Controller::getApplicationIconName(entry), expected) << icon.toStdString();
    }
    ShellTestEnvironment::writeFile(entry, "[Desktop Entry]\nName=Draw\nIcon=" + picture.toUtf8() + "\n");

    // Choosing the desktop entry: its own name, its icon, the icon's folder in the chooser.
    Controller dialog;
    // The entry file names an absolute icon path again, so the dialog can take its icon straight
    // from it.
    dialog.loadInitials();
    m_chosenPath = entry;
    EXPECT_TRUE(addNamed(dialog, "Draw").isEmpty());
    ASSERT_EQ(dialog.mApplicationListArray().size(), 1);
    EXPECT_EQ(dialog.mApplicationListArray().at(0)->mFilePath(), entry);
    EXPECT_EQ(dialog.mApplicationListArray().at(0)->mIconImagePath(), picture);
    // The chooser shows the folder that holds the icon, here the bundle's Resources, and not the
    // folder of the desktop entry.
    EXPECT_EQ(dialog.fileIconClipView()->resourcePath(), m_bundle + "/Contents/Resources");
}
