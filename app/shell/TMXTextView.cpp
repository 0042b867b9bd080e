/*
 * Filters text typed, composed or pasted into an editor before the base class applies it. Three
 * overrides receive the key presses, input-method commits and inserted data, and pass the proposed
 * text with the current selection to one shared check; a refusal keeps the input from the base
 * class. They filter only once setLengthLimit() has been called, and hand everything on until
 * then. Changes that do happen come back through textChanged and go out as a notification.
 */
#include "app/shell/TMXTextView.h"

#include "app/shell/TMXRestrictedTextField.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSystemFont.h"
#include "model/TMXApplicationData.h"
#include "platform/core/NotificationCenter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {

constexpr int kSystemFontPointSize = 13;

// The text a key press would insert; null when it inserts nothing (navigation, shortcuts), "" for a
// deletion.
QString replacementOfKey(const QKeyEvent* event)
{
    // Matched first, because cut and the word deletions can carry Control or Command and the
    // modifier test below would return null for them.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Delete)
        || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord))
        return QStringLiteral("");
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\n");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return QStringLiteral("");
    }
    const QString text = event->text();
    // Null, unlike "", tells keyPressEvent() to hand the key to the base class without a check.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    // Escape, for instance, arrives as the control character U+001B and so counts as inserting
    // nothing.
    for (const QChar character : text)
        if (character.category() == QChar::Other_Control)
            return {};
    return text;
}

} // namespace

TMXTextView::TMXTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &TMXTextView::didChangeText);
}

bool TMXTextView::isViolation(const QString& text) const
{
    return TMXRestrictedTextField::violates(text, m_allowedCharacters, m_unallowedCharacters);
}

void TMXTextView::setLengthLimit(int limit)
{
    m_lengthLimit = limit;
    setFont(TMXSystemFont::systemFontOfSize(kSystemFontPointSize));
    // Turns the checks on. The limit is 0 before this call, so checking any earlier would refuse
    // all typing.
    m_isOwnDelegate = true;
    // The text refuses a tab, so Tab moves on to the next control as in a one-line field.
    setTabChangesFocus(true);
}

bool TMXTextView::shouldChangeTextInRange(qsizetype, qsizetype, const QString& replacement)
{
    // Only a replacement that is exactly one line feed or tab stops here; longer text goes on to
    // the checks below.
    if (replacement == QLatin1String("\n") || replacement == QLatin1String("\t"))
        return false;
    if (m_shouldHandleInputSource) {
        if (!TMXApplicationData::shouldAllowInputSource()) {
            TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral(
                "Current input language cannot be accepted for device. Please change input language"));
            return false;
        }
        // Counted in UTF-8 bytes, so a single "é" (2 bytes) is refused too, while a deletion (0
        // bytes) passes.
        if (getStringLength(replacement) > 1)
            return false;
    }
    // With a limit of 10 and 8 bytes present, "é" makes 10 and fits; the three-byte "€" makes 11
    // and is refused.
    const QString candidate = toPlainText() + replacement;
    return getStringLength(candidate) <= m_lengthLimit && !isViolation(candidate);
}

void TMXTextView::didChangeText()
{
    NotificationCenter::defaultCenter().postNotificationName(TMXShell::kTextViewDidChangeNotification, this);
}

bool TMXTextView::allowsReplacingSelection(const QString& replacement)
{
    const QTextCursor cursor = textCursor();
    return shouldChangeTextInRange(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                                   replacement);
}

void TMXTextView::keyPressEvent(QKeyEvent* event)
{
    if (m_isOwnDelegate) {
        const QString replacement = replacementOfKey(event);
        if (!replacement.isNull() && !allowsReplacingSelection(replacement)) {
            // A line feed the text cannot take is the dialog's Enter: its default button answers it.
            if (replacement == QLatin1String("\n"))
                event->ignore();
            else
                event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMXTextView::inputMethodEvent(QInputMethodEvent* event)
{
    // An event without a commit string only updates the text being composed, so it passes
    // unchecked and the composition stays visible.
    if (m_isOwnDelegate && !event->commitString().isEmpty()
        && !allowsReplacingSelection(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TMXTextView::insertFromMimeData(const QMimeData* source)
{
    // Text that does not pass is dropped whole, not shortened to the limit.
    if (m_isOwnDelegate && !allowsReplacingSelection(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
