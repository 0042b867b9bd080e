/*
 * Finds a toolbar's selected action by comparing object names with an identifier held in a dynamic
 * property.
 */
#include "app/shell/ToolBarExtension.h"

#include <QAction>
#include <QToolBar>

namespace ToolBarExtension {

QAction* selectedItem(const QToolBar* toolbar)
{
    const QString selected = toolbar->property(kSelectedItemIdentifierProperty).toString();
    // An unset property reads as empty, which would otherwise match an action without a name.
    if (selected.isEmpty())
        return nullptr;
    for (QAction* action : toolbar->actions())
        if (action->isVisible() && action->objectName() == selected)
            return action;
    return nullptr;
}

} // namespace ToolBarExtension
