/*
 * Plays a user's key clicks and pastes into the shell's text fields and text view, then compares
 * the text they show with the expected one. The helpers deliver input as widget events, so the
 * widgets' own checks decide about it before the text is read back. Limits, bounds and character
 * sets are set before the typing they apply to. Observers and the keyboard layout variable belong
 * to the whole process, so the tests that set them take them back at the end.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXRestrictedSecureTextField.h"
#include "app/shell/TMXRestrictedTextField.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXTextView.h"
#include "app/shell/TMXUnicharStringRestrictedField.h"
#include "platform/core/NotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types the text into the widget, one key click per character, as a user does.
void type(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(widget, character.toLatin1() ? character.toLatin1() : 'x');
}

// Sends the character as the text of the event with no key code, so letters outside ASCII arrive
// as they are, where type() would put 'x' for one outside Latin-1. It goes by UTF-16 units: a
// character that needs two of them would arrive as two events.
void typeUnicode(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Replaces what the clipboard held. The text reaches the widget as one change, so it is accepted
// or refused as a whole, unlike the single keys of type().
void paste(QWidget* widget, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(widget, QKeySequence::Paste);
}

// Ends editing as the user does by leaving the field.
void leave(QLineEdit* field)
{
    // A line edit takes Return as the end of editing and keeps the focus, so no second widget is
    // needed to move to.
    QTest::keyClick(field, Qt::Key_Return);
}

// One row of the table below. The isInteger flag also picks the bounds and the length limit that
// the loop sets, so a row's expected texts depend on them too.
struct NumberFieldCase
{
    const char* name;
    bool isInteger;
    bool negativeAllowed;
    const char* typed;
    const char* shownWhileTyping;
    // Differs from the text before leaving where the end of editing corrects a number to a bound
    // or empties the field.
    const char* shownAfterLeaving;
};

} // namespace

TEST(NumberField, TypingAndLeavingTable)
{
    // The decimal rows without negatives run from 0.5 to 2.0: "5" becomes "2.00" and "0.1" becomes
    // "0.50", both written with two fraction digits. "1.234" lies within the bounds but has three
    // fraction digits, so it is emptied instead of rounded.
    const NumberFieldCase cases[] = {
        // Whole numbers 1 to 99, two characters: the third key goes back to the text from the beginning.
        {"limit undoes all typing", true, false, "123", "", ""},
        {"in range", true, false, "42", "42", "42"},
        {"below range puts the bound", true, false, "0", "0", "1"},
        {"minus refused without negatives", false, false, "-", "", ""},
        {"minus accepted while typing", false, true, "-", "-", ""},
        {"minus zero refused on leaving", false, true, "-0", "-0", ""},
        {"two points refused", false, false, "1.2.", "", ""},
        {"above range puts the bound", false, false, "5", "5", "2.00"},
        {"below decimal range puts the bound", false, false, "0.1", "0.1", "0.50"},
        {"too many fraction digits in range", false, false, "1.234", "1.234", ""},
    };
    for (const auto& c : cases) {
        // A new field for each row, so that no text or earlier accepted state carries over.
        TMXLimitNumberTextField field;
        field.setIsInteger(c.isInteger);
        field.setIsNegativeNumberAllowed(c.negativeAllowed);
        field.setMaxFractionDigits(2);
        field.setMaxIntegerDigits(3);
        field.setFloatMultiplier(100);
        if (c.isInteger) {
            field.setMinValue(1);
            field.setMaxValue(99);
            field.setLengthLimit(2);
        } else {
            // The lower bound must lie below zero for the negative rows; 0.5 leaves room for a
            // typed number that is positive and still too small.
            field.setMinValue(c.negativeAllowed ? -2.0 : 0.5);
            field.setMaxValue(2.0);
            field.setLengthLimit(8);
        }
        type(&field, c.typed);
        EXPECT_EQ(field.text(), c.shownWhileTyping) << c.name;
        leave(&field);
        EXPECT_EQ(field.text(), c.shownAfterLeaving) << c.name;
    }
}

TEST(NumberField, EveryEndOfEditingPostsTheChange)
{
    TMXLimitNumberTextField field;
    field.setIsInteger(true);
    field.setMinValue(1);
    field.setMaxValue(99);
    field.setLengthLimit(2);
    // The list's address also serves as the observer's key, so the observer has to be removed
    // before the list goes out of scope.
    QList<const void*> posted;
    NotificationCenter::defaultCenter().addObserver(
        &posted, TMXShell::kControlValueChangedNotification, nullptr,
        [&posted](const Notification<QWidget>& n) { posted.append(n.object); });
    type(&field, "7");
    // Already names this field after one key, before editing has ended.
    EXPECT_EQ(TMXLimitNumberTextField::getNotificationObject(), &field);
    leave(&field);
    // Without this the next key would be added to the "7" and make "70", which is in range and
    // needs no correction.
    field.clear();
    type(&field, "0");
    leave(&field); // corrected to the bound, and still posted
    NotificationCenter::defaultCenter().removeObserver(&posted);
    EXPECT_EQ(posted, (QList<const void*>{&field, &field}));
    EXPECT_EQ(field.text(), "1");
}

// The integers are hundredths here: 12345 gives "123.45". With -5 the whole part is zero, so the
// minus sign has to come from the number itself and not from its whole part.
TEST(NumberField, FormatsScaledNumbers)
{
    TMXLimitNumberTextField field;
    field.setMaxFractionDigits(2);
    field.setMaxIntegerDigits(3);
    field.setIsNegativeNumberAllowed(true);
    EXPECT_EQ(field.getFloatStringFrom(150), "1.50");
    EXPECT_EQ(field.getFloatStringFrom(-5), "-0.05");
    EXPECT_EQ(field.getFloatStringFrom(12345), "123.45");
    EXPECT_EQ(field.getFloatStringFrom(0), "0.00");
}

// None of the setters has been called, so even letters pass in a number field.
TEST(NumberField, AcceptsAnythingUntilItIsItsOwnDelegate)
{
    TMXLimitNumberTextField field;
    type(&field, "abc");
    EXPECT_EQ(field.text(), "abc");
}

TEST(RestrictedFields, CharacterSetsAndByteLimits)
{
    TMXRestrictedTextField field;
    field.setLengthLimit(4);
    field.setAllowedCharacters("abcde");
    field.setUnallowedCharacters("a");
    type(&field, "a"); // the allowed set wins
    EXPECT_EQ(field.text(), "a");
    type(&field, "z");
    EXPECT_EQ(field.text(), "a");

    TMXRestrictedTextField bytes;
    bytes.setLengthLimit(4);
    // The limit counts UTF-8 bytes: two letters fill the 4 bytes, and the third would make 6.
    typeUnicode(&bytes, QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9")); // three letters of 2 bytes
    EXPECT_EQ(bytes.text(), QString::fromUtf8("\xC3\xA9\xC3\xA9"));

    TMXRestrictedSecureTextField secure;
    secure.setLengthLimit(4);
    typeUnicode(&secure, QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(secure.text(), QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")); // counts characters

    TMXRestrictedTextField refused;
    refused.setLengthLimit(20);
    refused.setUnallowedCharacters("<>");
    refused.setStringValue("ok");
    // One refused character refuses the whole paste: the "b" between the brackets is not kept
    // either.
    paste(&refused, "<b>");
    EXPECT_EQ(refused.text(), "ok");
    paste(&refused, "fine");
    EXPECT_EQ(refused.text(), "okfine");
    // The accepted paste has become the text that the field would go back to.
    EXPECT_EQ(refused.previousString(), "okfine");

    TMXUnicharStringRestrictedField never;
    never.setLengthLimit(0); // a limit that was never set refuses everything
    type(&never, "a");
    EXPECT_EQ(never.text(), "");
}

TEST(RestrictedFields, ADeviceTextPastTheLimitCanBeShortenedButNotLengthened)
{
    // A device may hold a text longer than the limit it states: the user must be able to delete from it.
    TMXRestrictedTextField field;
    TMXRestrictedSecureTextField secure;
    for (TMXLimitTextField* f : std::initializer_list<TMXLimitTextField*>{&field, &secure}) {
        f->setLengthLimit(4);
        // Setting a value from the program is not cut to the limit, which is how the field comes
        // to hold 6 characters under a limit of 4.
        f->setStringValue("abcdef");
        // The 5 characters left are still too many, yet the change passes because it makes the
        // text shorter.
        QTest::keyClick(f, Qt::Key_Backspace);
        EXPECT_EQ(f->text(), "abcde");
        type(f, "x");
        EXPECT_EQ(f->text(), "abcde");
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClick(f, Qt::Key_Backspace);
        // Two more deletions have left "abc", so "y" fills the fourth place and "z" is refused.
        type(f, "yz");
        EXPECT_EQ(f->text(), "abcy");
    }
}

TEST(LimitTextField, SetStringValueAndModifiedMark)
{
    TMXLimitTextField field;
    field.setLengthLimit(3);
    field.setStringValue("ab");
    EXPECT_FALSE(field.isModified());
    // The "c" fills the limit of 3 and the "d" is refused. Typing sets the modified mark, which
    // the value set above did not.
    type(&field, "cd");
    EXPECT_EQ(field.text(), "abc");
    EXPECT_TRUE(field.isModified());
    field.setStringValue(QString());
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.previousString(), "abc"); // a null value is shown as "" and not kept
}

TEST(TextView, DecidesEveryChange)
{
    ShellTestEnvironment environment;
    RecordingDesktopServices desktop;
    // Read from the environment in place of the real layout, so the result does not depend on the
    // machine that runs the test.
    setenv("NEXOLT_KEYBOARD_LAYOUT", "U.S.", 1);

    TMXTextView view;
    view.setLengthLimit(10);
    QList<const void*> changes;
    NotificationCenter::defaultCenter().addObserver(
        &changes, TMXShell::kTextViewDidChangeNotification, &view,
        [&changes](const Notification<TMXTextView>& n) { changes.append(n.object); });
    type(&view, "ab");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.toPlainText(), "ab");
    paste(&view, "cd");
    EXPECT_EQ(view.toPlainText(), "abcd");
    // One for "a", one for "b" and one for the paste; the refused Return and Tab post nothing.
    EXPECT_EQ(changes.size(), 3);

    view.setShouldHandleInputSource(true);
    paste(&view, "ef"); // only single keystrokes pass
    EXPECT_EQ(view.toPlainText(), "abcd");
    type(&view, "e");
    EXPECT_EQ(view.toPlainText(), "abcde");
    paste(&view, "123456"); // too long anyway
    EXPECT_EQ(view.toPlainText(), "abcde");

    setenv("NEXOLT_KEYBOARD_LAYOUT", "French", 1);
    type(&view, "f");
    EXPECT_EQ(view.toPlainText(), "abcde");
    // The pastes refused above raised no alert, so the single one belongs to the key typed under
    // the French layout.
    ASSERT_EQ(desktop.alerts.size(), 1);
    EXPECT_EQ(desktop.alerts[0].message,
              "Current input language cannot be accepted for device. Please change input language");
    unsetenv("NEXOLT_KEYBOARD_LAYOUT");
    NotificationCenter::defaultCenter().removeObserver(&changes);
}
