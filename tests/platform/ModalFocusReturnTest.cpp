#include "platform/gui/ModalFocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

bool becomesActive(QWidget& window)
{
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 10000);
}

} // namespace

// On a display with no window manager, as a kiosk session or a virtual display runs.
TEST(ModalFocusReturn, KeysReachTheWindowAModalOneWasOpenedOverOnceItCloses)
{
    ModalFocusReturn::install();
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(becomesActive(window));
    field->setFocus();

    // A dialog of the window's, and over it an alert of no parent, as the shell's alerts are.
    QDialog dialog(&window);
    QMessageBox alert;
    bool dialogHadTheKeyboard = false;
    QTimer::singleShot(0, &dialog, [&] {
        if (!becomesActive(dialog))
            return dialog.reject();
        QTimer::singleShot(0, &alert, [&] {
            if (becomesActive(alert))
                alert.reject();
        });
        alert.exec();
        dialogHadTheKeyboard = becomesActive(dialog);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(dialogHadTheKeyboard);
    ASSERT_TRUE(becomesActive(window));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kept"));
    EXPECT_EQ(field->text(), QStringLiteral("kept"));
}
