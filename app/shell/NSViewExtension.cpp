/*
 * Empties a container widget, detaching each direct child at once and leaving its destruction to
 * the event loop, so a child whose own signal led here is not destroyed in mid-call.
 */
#include "app/shell/NSViewExtension.h"

#include <QWidget>

namespace NSViewExtension {

void removeAllSubviews(QWidget* view)
{
    const auto children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
}

} // namespace NSViewExtension
