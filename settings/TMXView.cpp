/*
 * Gives setting views their change notices, their lower-left layout and a cleaning step for typed
 * text. Construction enters a view in a shared set of live addresses and destruction takes it out;
 * whoever receives a notice passes the posting widget to fromNotificationObject, which consults
 * that set before treating it as a setting view. Text cleaning restores the field's cursor and
 * modified flag after it rewrites the text.
 */
#include "settings/TMXView.h"

#include "settings/document/TMXSettingsConstants.h"

#include "settings/TMXFormatString.h"
#include "settings/document/TMXXMLElement.h"

#include "app/shell/TMXLimitTextField.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/LowerLeftFrame.h"

#include <QSet>

namespace {

// The live views, so that a notice's object can be told apart from the number fields that post the same
// notice. Main thread only.
QSet<const void*>& liveViews()
{
    static QSet<const void*> views;
    return views;
}

} // namespace

TMXView::TMXView(QWidget* parent) : QWidget(parent)
{
    liveViews().insert(notificationObject());
}

TMXView::~TMXView()
{
    liveViews().remove(notificationObject());
}

void TMXView::sendDefaultValueChangeNotification()
{
    NotificationCenter::defaultCenter().postNotificationName(TMXShell::kControlValueChangedNotification,
        notificationObject(), {{TMXSettings::kOperationKey, TMXSettings::kOperationDefault}});
}

void TMXView::postValueChanged()
{
    NotificationCenter::defaultCenter().postNotificationName(
        TMXShell::kControlValueChangedNotification, notificationObject());
}

TMXView* TMXView::fromNotificationObject(const QWidget* object)
{
    // The set is asked by address alone, so the object is not dereferenced before it is known to
    // be live; that is what makes the unchecked cast below valid.
    if (!object || !liveViews().contains(object))
        return nullptr;
    return const_cast<TMXView*>(static_cast<const TMXView*>(object));
}

void TMXView::setFrameSize(qreal width, qreal height)
{
    resize(int(width), int(height));
}

void TMXView::addSubview(QWidget* child, const QRectF& frame)
{
    child->setParent(this);
    LowerLeftFrame::setFrame(child, frame);
    child->show();
}

bool TMXView::refuseUnwritableCharacters(TMXLimitTextField* field, const QString& displayString)
{
    QString text = field->text();
    qsizetype at = TMXXMLElement::firstUnwritableCharacter(text);
    if (at < 0)
        return false;
    // The alert names just the first refused character, as at least four hex digits: code 1 shows
    // as U+0001.
    const QString refused
        = QStringLiteral("U+%1").arg(uint(text.at(at).unicode()), 4, 16, QLatin1Char('0')).toUpper();
    int cursor = field->cursorPosition();
    // Each removal in front of the cursor moves it back by one: with the cursor at 3 and refused
    // characters at 0 and 4, it ends at 2.
    while (at >= 0) {
        text.remove(at, 1);
        if (at < cursor)
            --cursor;
        at = TMXXMLElement::firstUnwritableCharacter(text);
    }
    const bool modified = field->isModified();
    // The cleaned text is also the one an undone change returns to.
    field->setStringValue(text);
    field->setIsModified(modified);
    field->setCursorPosition(cursor);
    TMXShellServices::runTMXAlertPanelWithMessage(TMXFormatString::translatedFill(
        QStringLiteral("The %@ field contains the following illegal character: %@"),
        {TMXShellServices::translated(displayString), refused}));
    return true;
}
