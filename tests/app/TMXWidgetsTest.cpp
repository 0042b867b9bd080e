/*
 * Checks the shell's buttons, pop-ups, check box, window and text translation by sending them
 * events and reading their state, signals and notifications. The check box tests put a delegate
 * behind the box and count how often it is asked, so a change that goes round it or asks twice
 * shows up. Several tests need a shown or active window, because focus decides where keys,
 * releases and wheel turns go. The translation test first builds a controller and loads a language
 * file, from which the translated texts come.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXHoverButton.h"
#include "app/shell/TMXInterceptCheckBox.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXTransparentWindow.h"
#include "app/windows/TMXAppController.h"
#include "platform/core/NotificationCenter.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sends the event straight to the widget, so the real pointer stays where it is and the widget
// need not lie under it.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &event);
}

// Gives a fixed answer and counts the questions, so a test can tell a refused change from one that
// was never asked about.
class Veto : public TMXInterceptCheckBoxDelegate
{
public:
    bool buttonShouldChangeState(TMXInterceptCheckBox*) override
    {
        ++asked;
        return answer;
    }
    int asked = 0;
    bool answer = false;
};

} // namespace

TEST(HoverButton, OnlyFiveHoverAreasExist)
{
    QWidget window;
    QList<const void*> hovered;
    NotificationCenter::defaultCenter().addObserver(
        &hovered, TMXShell::kButtonHoverNotification, nullptr,
        [&hovered](const Notification<TMXHoverButton>& n) { hovered.append(n.object); });
    // Each button belongs to its pointer here and, once it has a parent, to the window as well.
    std::vector<std::unique_ptr<TMXHoverButton>> buttons;
    for (int i = 0; i < 6; ++i) {
        buttons.push_back(std::make_unique<TMXHoverButton>());
        buttons.back()->setParent(&window);
    }
    window.show();
    EXPECT_EQ(TMXHoverButton::installedHoverAreas(), 5);
    // All six are entered, but a button without a hover area posts nothing, so five notifications
    // arrive.
    for (const auto& button : buttons)
        enter(button.get());
    NotificationCenter::defaultCenter().removeObserver(&hovered);
    ASSERT_EQ(hovered.size(), 5);
    EXPECT_EQ(hovered.front(), buttons.front().get());
    EXPECT_FALSE(buttons.back()->hasHoverArea());
    // Takes the buttons from the window again, which leaves the pointers as their one owner
    // whatever goes first.
    for (auto& button : buttons)
        button->setParent(nullptr);
}

// Two counts are kept apart: numberOfItems() counts the entries added with an identifier, count()
// the rows shown. Equal titles share one row, so three entries can stand behind two rows.
TEST(PopUpButton, ItemsAreKeyedByTitle)
{
    TMXPopUpButton popUp;
    EXPECT_TRUE(popUp.identifierOfSelectedItem().isNull());
    popUp.addItemWithIdentifier("a4", "A4");
    popUp.addItemWithIdentifier("letter", "Letter");
    popUp.addItemWithIdentifier("a4-copy", "A4"); // the title exists: the item moves to the end
    EXPECT_EQ(popUp.numberOfItems(), 3);
    EXPECT_EQ(popUp.count(), 2);
    // "Letter" has moved up to row 0, since adding "A4" again took the old row away and put the
    // new one last.
    EXPECT_EQ(popUp.itemText(1), "A4");
    popUp.selectItemWithIdentifier("a4-copy");
    EXPECT_EQ(popUp.identifierOfSelectedItem(), "a4"); // the first entry with that title
    EXPECT_EQ(popUp.getIndexOfIdentifier("none"), -1);
    // An unknown identifier is ignored both in selecting and in removing: the rows stay as they
    // are.
    popUp.selectItemWithIdentifier("none");
    popUp.removeItemWithIdentifier("none");
    EXPECT_EQ(popUp.count(), 2);
    popUp.removeItemWithIdentifier("a4-copy");
    EXPECT_EQ(popUp.count(), 1);
    // One entry and one row have gone, so the other entry titled "A4" may be left without a row of
    // its own.
    EXPECT_EQ(popUp.numberOfItems(), 2);
    popUp.removeAllItems();
    EXPECT_EQ(popUp.numberOfItems(), 0);
    EXPECT_EQ(popUp.count(), 0);
}

TEST(InterceptCheckBox, TheDelegateVetoesClicksOnlyWhenAdminIsRequired)
{
    Veto veto;
    TMXInterceptCheckBox box;
    // Gives the box a size that contains the point clicked below.
    box.resize(100, 20);
    box.setDelegate(&veto);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(veto.asked, 0);

    box.setAdminRequired(true);
    int clicks = 0;
    QObject::connect(&box, &QCheckBox::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    // Still checked from the first click: the refusal left the state alone and sent no clicked
    // signal.
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 0);
    veto.answer = true;
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(box.isChecked());
    // Asked once for the refused click and once for the allowed one; the click before admin was
    // required did not count.
    EXPECT_EQ(veto.asked, 2);

    box.setDelegate(nullptr); // without a delegate it is a plain check box
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(box.isChecked());
}

TEST(InterceptCheckBox, EveryWayOfChangingItAsksTheDelegate)
{
    Veto veto;
    TMXInterceptCheckBox box("Lock");
    box.resize(100, 20);
    box.setDelegate(&veto);
    box.setAdminRequired(true);
    QSignalSpy clicked(&box, &QCheckBox::clicked);
    QSignalSpy toggled(&box, &QCheckBox::toggled);
    // Acts as a screen reader does, through the accessibility interface instead of events. It
    // returns nothing because the ASSERT macros leave a function with a plain return.
    const auto accessibleAction = [&box](const QString& name) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(name));
        accessible->actionInterface()->doAction(name);
    };
    // Ways into the button that do not all pass through the same handler. Qt's toggle() is not
    // virtual, so calling it directly and calling it by name through the meta-object are tried
    // separately.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"mouse", [&box] { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10)); }},
        {"Space", [&box] { QTest::keyClick(&box, Qt::Key_Space); }},
        {"Select", [&box] { QTest::keyClick(&box, Qt::Key_Select); }},
        {"click()", [&box] { box.click(); }},
        {"toggle()", [&box] { box.toggle(); }},
        {"toggle by name", [&box] { QMetaObject::invokeMethod(&box, "toggle"); }},
        {"screen reader Toggle", [&] { accessibleAction(QAccessibleActionInterface::toggleAction()); }},
        {"screen reader Press", [&] { accessibleAction(QAccessibleActionInterface::pressAction()); }},
    };
    for (const auto& [way, change] : ways) {
        SCOPED_TRACE(way);
        // Cleared for each way, so the counts below cover one refused and one allowed change. The
        // box itself is unchecked here: it starts so, and the end of the loop puts it back.
        veto.asked = 0;
        veto.answer = false;
        clicked.clear();
        toggled.clear();
        change();
        // Lets work that was put off to the event loop happen before the counts are read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(box.isChecked());
        EXPECT_EQ(clicked.size() + toggled.size(), 0) << "a refused change sends nothing";
        EXPECT_EQ(veto.asked, 1);

        veto.answer = true;
        change();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isChecked());
        // The spies were not cleared after the refused try, so one signal here also means that the
        // refusal sent none late.
        EXPECT_EQ(clicked.size(), 1);
        EXPECT_EQ(toggled.size(), 1);
        EXPECT_EQ(veto.asked, 2) << "a change is asked about once";
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(&box)->state().checked);
        // Also brings the box back to unchecked for the next way. The toggled signal that this may
        // send is cleared at the top of the loop.
        box.setChecked(false); // showing a value is no click
        EXPECT_EQ(veto.asked, 2);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name), "Lock");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&box)->role(), QAccessible::CheckBox);
}

TEST(InterceptCheckBox, ADelegateThatAsksInADialogLeavesNoPressBehind)
{
    // The user's key or button goes up a moment after it went down, on whatever has the focus then: a
    // dialog that the delegate opened takes it.
    std::function<void()> held;
    // Empties held before calling it, so the release is delivered once, even when it makes the
    // delegate ask and so leads back here.
    const auto releaseHeld = [&held] {
        if (held)
            std::exchange(held, nullptr)();
    };
    // Asks in a modal dialog, which runs its own event loop while the box is still in the middle
    // of its press or release.
    class LoginDelegate : public TMXInterceptCheckBoxDelegate
    {
    public:
        explicit LoginDelegate(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) { }
        bool buttonShouldChangeState(TMXInterceptCheckBox*) override
        {
            ++asked;
            QDialog login;
            auto* field = new QLineEdit(&login);
            login.show();
            login.activateWindow();
            field->setFocus();
            // Runs once exec() has started its loop, when the dialog's field should have the
            // focus. The held release therefore goes to the dialog and not to the box, and then
            // the dialog is accepted.
            QTimer::singleShot(0, &login, [this, &login] {
                m_meanwhile();
                login.accept();
            });
            return login.exec() == QDialog::Accepted;
        }
        int asked = 0;

    private:
        std::function<void()> m_meanwhile;
    } delegate(releaseHeld);

    QWidget window;
    auto* box = new TMXInterceptCheckBox("Quiet", &window);
    box->resize(100, 20);
    box->setDelegate(&delegate);
    box->setAdminRequired(true);
    window.show();
    struct Way
    {
        const char* name;
        std::function<void(QWidget*)> press;
        std::function<void(QWidget*)> release;
    };
    const Way ways[] = {
        {"Space", [](QWidget* w) { QTest::keyPress(w, Qt::Key_Space); },
            [](QWidget* w) { QTest::keyRelease(w, Qt::Key_Space); }},
        {"mouse", [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 10)); },
            [](QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 10)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The dialog of the round before took the activation, and without an active window the box
        // would not get the focus.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        delegate.asked = 0;
        const bool before = box->isChecked();
        // Set before the press, since the delegate may be asked during it. The receiver is looked
        // up at the moment of release, not now.
        held = [&way] { way.release(QApplication::focusWidget()); };
        way.press(box);
        // Does the release if the press did not open the dialog; otherwise held is already empty
        // and nothing happens.
        releaseHeld();
        QCoreApplication::processEvents();
        EXPECT_EQ(delegate.asked, 1);
        // Compared with the state before, because the first round leaves the box checked and the
        // second has to uncheck it.
        EXPECT_NE(box->isChecked(), before);
        // A box that missed its release must not stay drawn as pressed.
        EXPECT_FALSE(box->isDown());
    }
}

TEST(PopUpButton, TheWheelPassesOverItUnlessItHasFocus)
{
    // Scrolling a form whose pop-up passes under the pointer must not change the pop-up's value: the wheel
    // is left to the scroll area (a real wheel event goes on to the parent when ignored).
    QWidget form;
    auto* field = new QLineEdit(&form);
    auto* popUp = new TMXPopUpButton(&form);
    // Keeps the pop-up clear of the line edit, which lies at the top of the form.
    popUp->move(0, 40);
    popUp->addItemWithIdentifier("15", "15 Minutes");
    popUp->addItemWithIdentifier("60", "60 Minutes");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Puts the focus elsewhere, so that the first turn meets a pop-up without it.
    field->setFocus();

    // Turns the wheel down by one notch, 120 eighths of a degree, over the middle of the pop-up.
    // The result tells whether the pop-up kept the event or left it to its parent.
    const auto wheelDown = [&] {
        const QPointF at(popUp->width() / 2.0, popUp->height() / 2.0);
        QWheelEvent wheel(at, popUp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(popUp, &wheel);
        return wheel.isAccepted();
    };
    EXPECT_FALSE(wheelDown());
    EXPECT_EQ(popUp->currentIndex(), 0);
    EXPECT_FALSE(popUp->hasFocus());

    popUp->setFocus();
    EXPECT_TRUE(wheelDown());
    // With the focus, the same turn moves the selection one row on, from 0 to 1.
    EXPECT_EQ(popUp->currentIndex(), 1);
}

TEST(TransparentWindow, IsBorderlessWhateverIsAsked)
{
    // The flags ask for a title and leave out the frameless hint, so the window has to add that
    // itself.
    TMXTransparentWindow window(nullptr, Qt::Window | Qt::WindowTitleHint);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(LocalizedStrings, ActsByExactClass)
{
    ShellTestEnvironment environment;
    TMXAppController controller;
    // The file must exist before it is loaded. Each line holds the text to look for, an equals
    // sign and its translation.
    ShellTestEnvironment::writeFile(environment.applicationFolder() + "/LANG/PSU/STR_EN.DAT",
                                    "Paper=Papier\r\nToner=Toner und Trommel und noch viel mehr Text\r\n");
    controller.languageTranslator().loadLanguageFile("EN", environment.applicationFolder() + "/LANG");

    QComboBox popUp;
    popUp.addItems({"Toner", "Paper"});
    popUp.setCurrentIndex(1);
    NSObjectLocalizationExtension::localizedStrings(&popUp);
    EXPECT_EQ(popUp.itemText(1), "Papier");
    EXPECT_EQ(popUp.currentIndex(), 0); // the selection is not restored

    TMXPopUpButton ours; // a subclass is left alone
    ours.addItem("Paper");
    NSObjectLocalizationExtension::localizedStrings(&ours);
    EXPECT_EQ(ours.itemText(0), "Paper");

    QLabel label("Toner");
    // Too narrow for the long translation of "Toner" on one line, so the label has to wrap, shrink
    // its font and grow in height.
    label.resize(100, 17);
    NSObjectLocalizationExtension::localizedStrings(&label);
    EXPECT_TRUE(label.wordWrap());
    EXPECT_EQ(label.font().pixelSize(), 12);
    // As wide as it was, high enough for two lines of its smaller font.
    EXPECT_EQ(label.width(), 100);
    EXPECT_GE(label.height(), 2 * QFontMetrics(label.font()).height());
    // As plain text, a translation that contains markup is shown letter by letter.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}
