// The warning pane in a wizard as the installer shows it.
#include "installer/cautela/CautelaPane.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

namespace {

// Puts the pane between two plain pages, so a test can enter it forward from page 0 or backward
// from the last page. The wizard is already shown when a test body starts.
class CautelaPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_wizard.addPage(new QWizardPage);
        // Created without a parent: addPage() hands the pane to the wizard, which deletes it, so
        // m_pane only borrows it.
        m_pane = new CautelaPane(nullptr, QStringLiteral(CAUTELA_BUNDLE));
        m_paneId = m_wizard.addPage(m_pane);
        m_lastId = m_wizard.addPage(new QWizardPage);
        m_wizard.resize(620, 440);
        m_wizard.show();
    }

    void settle()
    {
        // The second pass is for work that handlers of the first pass queue in their turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    bool sheetShown() const { return m_pane->warningWindow->isVisible(); }

    QWizard m_wizard;
    CautelaPane* m_pane = nullptr;
    int m_paneId = -1;
    int m_lastId = -1;
};

} // namespace

TEST_F(CautelaPaneTest, ForwardShowsTheWarningAndContinueOpensTheWayOn)
{
    m_wizard.next();
    settle();
    EXPECT_EQ(m_wizard.currentId(), m_paneId) << "Next stays closed while the sheet is up";
    ASSERT_TRUE(sheetShown());
    EXPECT_FALSE(m_pane->isComplete());
    EXPECT_EQ(m_pane->warningMsgTextField->text(),
        "No other applications can be running during this installation. Click Continue to automatically "
        "quit all other running applications. Click Cancel to leave your disks untouched.");
    EXPECT_EQ(m_pane->continueButton->text(), "Continue");
    EXPECT_EQ(m_pane->cancelButton->text(), "Cancel");
    EXPECT_EQ(m_pane->title(), "Important Information");
    // A window manager shows the sheet as a window of its own: titled as the pane, not by the host's name.
    EXPECT_EQ(m_pane->warningWindow->windowTitle(), "Important Information");

    QDir().mkpath(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));
    QPixmap picture = m_wizard.grab();
    // The sheet is a window of its own, so the wizard's grab() lacks it. Both positions are on the
    // screen: a sheet at (400, 300) over a wizard at (300, 200) is painted at (100, 100). The
    // temporary painter ends with this statement, before the picture is saved.
    QPainter(&picture).drawPixmap(
        m_pane->warningWindow->geometry().topLeft() - m_wizard.geometry().topLeft(),
        m_pane->warningWindow->grab());
    EXPECT_TRUE(picture.save(QStringLiteral(NEXOLT_SCREENSHOTS_DIR "/cautela-pane.png")));

    // A direct call passes by the Next button and its disabled state, so the pane itself has to
    // hold the wizard back.
    m_wizard.next();
    EXPECT_EQ(m_wizard.currentId(), m_paneId);
    m_pane->continueButton->click();
    EXPECT_FALSE(sheetShown());
    EXPECT_TRUE(m_pane->isComplete());
    m_wizard.next();
    EXPECT_EQ(m_wizard.currentId(), m_lastId);
}

TEST_F(CautelaPaneTest, TheKeyboardAloneContinuesAndGoesOn)
{
    m_wizard.activateWindow();
    m_wizard.next();
    settle();
    ASSERT_TRUE(sheetShown());
    // The key goes to the sheet as a whole, not to a button, so the sheet has to turn Return into
    // Continue.
    QTest::keyClick(m_pane->warningWindow, Qt::Key_Return);
    ASSERT_FALSE(sheetShown());
    ASSERT_TRUE(m_pane->isComplete());
    // Return goes where the wizard's keyboard focus is: on the way forward, not back to the previous pane.
    QWidget* focus = m_wizard.focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(m_wizard.currentId(), m_lastId) << focus->objectName().toStdString();
}

TEST_F(CautelaPaneTest, CancelKeepsTheWayClosedAndEachForwardEntryWarnsAgain)
{
    m_wizard.next();
    settle();
    m_pane->cancelButton->click();
    EXPECT_FALSE(sheetShown());
    EXPECT_FALSE(m_pane->isComplete());
    m_wizard.back();
    settle();
    EXPECT_EQ(m_wizard.currentId(), 0);
    // Coming in from page 0 again must bring the sheet back, although it was already answered
    // once.
    m_wizard.next();
    settle();
    EXPECT_TRUE(sheetShown());
    EXPECT_FALSE(m_pane->isComplete());
}

TEST_F(CautelaPaneTest, EnteredBackwardItMovesOnToThePreviousPaneWithoutTheSheet)
{
    m_wizard.next();
    settle();
    m_pane->continueButton->click();
    m_wizard.next();
    ASSERT_EQ(m_wizard.currentId(), m_lastId);
    // One step back enters the pane, yet page 0 is expected after settle(): the pane moves on by
    // itself.
    m_wizard.back();
    settle();
    EXPECT_EQ(m_wizard.currentId(), 0);
    EXPECT_FALSE(sheetShown());
}

TEST(CautelaPaneTexts, AMissingTitleShowsItsKey)
{
    nexolt::testsupport::TempFolder bundle("cautela-bundle");
    const QString path = QString::fromStdString(bundle.path().string());
    // The table has an entry for Continue and none for PaneTitle, so the two lookups show a found
    // key and a missing one.
    installer::test::writeFile(path + "/Contents/Resources/en.lproj/Localizable.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Continue</key>"
        "<string>Weiter</string></dict></plist>");
    CautelaPane pane(nullptr, path);
    EXPECT_EQ(pane.title(), "PaneTitle");
    // The title is there right after construction; the button's text is checked after this call.
    pane.localizeStrings();
    EXPECT_EQ(pane.continueButton->text(), "Weiter");
}
