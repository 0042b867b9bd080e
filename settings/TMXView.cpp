#include "settings/TMXView.h"

#include "settings/TMXSettingsConstants.h"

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
    NotificationCenter::defaultCenter().postNotificationName(TMXSettings::kControlValueChangedNotification,
        notificationObject(), {{TMXSettings::kOperationKey, TMXSettings::kOperationDefault}});
}

void TMXView::postValueChanged()
{
    NotificationCenter::defaultCenter().postNotificationName(
        TMXSettings::kControlValueChangedNotification, notificationObject());
}

TMXView* TMXView::fromNotificationObject(const void* object)
{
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
