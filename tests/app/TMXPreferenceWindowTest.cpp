/*
 * Drives the modal preferences window through its own buttons and checks what reaches the
 * preference file. Each openAndChoose call notes the mode shown on opening, picks another and
 * presses Save or Cancel; the test then compares the stored "TMXViewMode", so its steps build on
 * each other.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXPreferenceWindowController.h"
#include "tests/support/WindowReviewChecks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class PreferenceWindowTest : public ::testing::Test
{
protected:
    // Opens the window as the Preferences item does; while it runs modally, chooses the mode and presses
    // the button.
    void openAndChoose(int mode, QPushButton* (TMXPreferenceWindowController::*button)() const)
    {
        // Queued before showPreferences, which blocks while the window is open: the timer fires
        // inside the modal loop, and the locals captured by reference are still alive then.
        QTimer::singleShot(0, [&] {
            auto* window = dynamic_cast<TMXPreferenceWindowController*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            WindowReview::reviewWidgets(window);
            // Read before the click below, which would replace the mode the window opened with.
            shownMode = window->viewModeMatrix()->checkedId();
            window->viewModeMatrix()->button(mode)->click();
            (window->*button)()->click();
        });
        m_controller.showPreferences(nullptr);
    }

    ShellTestEnvironment m_environment;
    TMXAppController m_controller;
    int shownMode = -1;
};

} // namespace

TEST_F(PreferenceWindowTest, SaveStoresTheChosenModeAndCancelNothing)
{
    openAndChoose(1, &TMXPreferenceWindowController::cancelButton);
    EXPECT_EQ(shownMode, 0); // no "TMXViewMode" yet
    EXPECT_FALSE(TMXPreferenceFile::valueForKey("TMXViewMode").isValid());

    openAndChoose(1, &TMXPreferenceWindowController::saveButton);
    EXPECT_EQ(TMXPreferenceFile::valueForKey("TMXViewMode"), QVariant(qint64(1)));

    openAndChoose(2, &TMXPreferenceWindowController::cancelButton);
    EXPECT_EQ(shownMode, 1);
    EXPECT_EQ(TMXPreferenceFile::valueForKey("TMXViewMode"), QVariant(qint64(1)));
}
