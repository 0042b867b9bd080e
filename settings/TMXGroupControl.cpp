/*
 * Turns a group's entries into child views, lays them out under an optional title and hands calls
 * on to them. An entry that is itself a group becomes another TMXGroupControl, so a call handed
 * down reaches the inner views too. Pass-code pop-ups sit in the same list but take no room.
 * Methods therefore walk either the full list, as for enabling, marking and the registry, or
 * placedViews, as for height, defaults, saving and validation.
 */
#include "settings/TMXGroupControl.h"

#include "settings/TMXButtonControl.h"
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXIpAddressControl.h"
#include "settings/TMXLabelControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXPopupViewControl.h"
#include "settings/TMXStaticControl.h"
#include "settings/TMXStepperControl.h"
#include "settings/TMXViewRegistry.h"

#include <algorithm>

TMXGroupControl* TMXGroupControl::createControl(
    const std::shared_ptr<TMXGroup>& group, bool shortSeperatorLine)
{
    // Null is an ordinary answer here: createChildView passes it on and the constructor then skips
    // the entry.
    if (!group || !group->isSupported())
        return nullptr;
    return new TMXGroupControl(group, shortSeperatorLine);
}

TMXView* TMXGroupControl::createChildView(const std::shared_ptr<TMXControl>& entry, bool shortSeperatorLine)
{
    // Nested groups, static texts and pop-ups are not given this indent; a nested group with a
    // title shifts its own children instead.
    constexpr int indent = 25;
    if (const auto number = std::dynamic_pointer_cast<TMXNumber>(entry))
        return TMXStepperControl::createControl(number, indent, false);
    if (const auto comboBox = std::dynamic_pointer_cast<TMXComboBox>(entry))
        return TMXComboBoxControl::createControl(comboBox, indent);
    if (const auto group = std::dynamic_pointer_cast<TMXGroup>(entry))
        return createControl(group, shortSeperatorLine);
    if (const auto editBox = std::dynamic_pointer_cast<TMXEditBox>(entry))
        return TMXEditBoxControl::createControl(editBox, indent);
    if (const auto dateTime = std::dynamic_pointer_cast<TMXDateTime>(entry))
        return TMXDateTimeControl::createControl(dateTime, indent);
    if (const auto staticText = std::dynamic_pointer_cast<TMXStaticText>(entry))
        return TMXStaticControl::createControl(staticText);
    if (const auto ipAddress = std::dynamic_pointer_cast<TMXIpAddress>(entry))
        return TMXIpAddressControl::createControl(ipAddress, indent);
    if (const auto checkBox = std::dynamic_pointer_cast<TMXCheckBox>(entry))
        return TMXCheckBoxControl::createControl(checkBox, indent);
    if (const auto button = std::dynamic_pointer_cast<TMXButtonType>(entry))
        return TMXButtonControl::createControl(button, indent);
    if (const auto password = std::dynamic_pointer_cast<TMXPasswordEditBox>(entry))
        return TMXPasswordEditBoxControl::createControl(password, indent);
    if (const auto popup = std::dynamic_pointer_cast<TMXPasswordPopup>(entry))
        return TMXPopupViewControl::createControl(popup, 0);
    return nullptr;
}

TMXGroupControl::TMXGroupControl(const std::shared_ptr<TMXGroup>& group, bool shortSeperatorLine)
    : m_group(group)
{
    setFrameSize(850, 35);
    // The title must come first in the list, because the layout below shifts only the views that
    // follow a label.
    if (group->needsDisplay())
        m_viewArray.append(
            TMXLabelControl::createControl(group->displayString(), group->isBold(), shortSeperatorLine));
    // A group without an entry list counts as an empty one and shows at most its title.
    for (const auto& entry : group->groupEntries().value_or(TMXControlList())) {
        if (TMXView* view = createChildView(entry, shortSeperatorLine))
            m_viewArray.append(view);
    }
    // The full height has to be known before the first view is placed, since y counts up from the
    // bottom edge.
    const int height = getHeightOfView();
    setFrameSize(850, height);
    int x = 0;
    int used = 0;
    for (TMXView* view : m_viewArray) {
        if (dynamic_cast<TMXPopupViewControl*>(view)) {
            // Shown in a window of its own; kept here only for the page's registry.
            view->setParent(this);
            view->hide();
            // Skipping the rest leaves x and the used height alone, so a pop-up opens no gap
            // between its neighbours.
            continue;
        }
        // A title and two children, each 35 high, make 105: the title goes to (0, 70) and the
        // children to (25, 35) and (25, 0).
        addSubview(view, QRectF(x, height - used - view->height(), view->width(), view->height()));
        // The shift comes after the placing, which keeps the title itself at the left edge.
        if (dynamic_cast<TMXLabelControl*>(view))
            x += 25;
        used += view->height();
    }
}

int TMXGroupControl::getHeightOfView() const
{
    int height = 0;
    // This must leave out the same views as the constructor's layout, or the stack would end above
    // an empty strip.
    for (const TMXView* view : placedViews())
        height += view->height();
    return height;
}

QList<TMXView*> TMXGroupControl::placedViews() const
{
    QList<TMXView*> views;
    for (TMXView* view : m_viewArray) {
        if (!dynamic_cast<TMXPopupViewControl*>(view))
            views.append(view);
    }
    return views;
}

void TMXGroupControl::setEnabled(bool enabled)
{
    for (TMXView* view : m_viewArray)
        view->setEnabled(enabled);
}

bool TMXGroupControl::isModified()
{
    // A pop-up can make the group modified but not dirty, because isDirty asks only the placed
    // views.
    return std::ranges::any_of(m_viewArray, &TMXView::isModified);
}

void TMXGroupControl::setIsModified(bool modified)
{
    for (TMXView* view : m_viewArray)
        view->setIsModified(modified);
}

void TMXGroupControl::setValuesForControlName(const QString& controlName, const QVariant& values)
{
    // An invalid variant carries no values, so the children keep what they show.
    if (!values.isValid())
        return;
    for (TMXView* view : m_viewArray)
        view->setValuesForControlName(controlName, values);
}

void TMXGroupControl::resetValues()
{
    for (TMXView* view : m_viewArray)
        view->resetValues();
}

void TMXGroupControl::notifyChange()
{
    for (TMXView* view : m_viewArray)
        view->notifyChange();
}

void TMXGroupControl::setDefaultValues()
{
    for (TMXView* view : placedViews())
        view->setDefaultValues();
    // The mark reaches the pop-ups as well, although they were given no default above.
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

void TMXGroupControl::saveValue()
{
    std::ranges::for_each(placedViews(), &TMXView::saveValue);
}

void TMXGroupControl::populateData()
{
    std::ranges::for_each(placedViews(), &TMXView::populateData);
}

bool TMXGroupControl::isDirty()
{
    return std::ranges::any_of(placedViews(), &TMXView::isDirty);
}

bool TMXGroupControl::validateValues()
{
    bool answer = false;
    for (TMXView* view : placedViews()) {
        // The first refusal ends the walk and becomes the answer. The title is asked too, and as
        // TMXLabelControl does not override this method, the answer it inherits from TMXView
        // counts.
        answer = view->validateValues();
        if (!answer)
            break;
    }
    return answer;
}

bool TMXGroupControl::isViolation()
{
    for (TMXView* view : m_viewArray) {
        // Addresses are left to validateAllIPAddressControls. A nested group answers through this
        // same method, so the addresses inside it are passed over too.
        if (!dynamic_cast<TMXIpAddressControl*>(view) && view->isViolation())
            return true;
    }
    return false;
}

void TMXGroupControl::getAllChildViews(TMXViewMap& views)
{
    for (TMXView* view : m_viewArray)
        TMXViewRegistry::addView(view, views);
}

void TMXGroupControl::updateControlCurrentValue(TMXValueMap& values)
{
    for (TMXView* view : m_viewArray)
        TMXViewRegistry::addCurrentValue(view, values);
}

bool TMXGroupControl::validateAllIPAddressControls()
{
    for (TMXView* view : m_viewArray) {
        // Inner groups are searched at their place in the order, and the first refused address
        // ends the whole search, so later ones are not checked in that run.
        if (auto* group = dynamic_cast<TMXGroupControl*>(view)) {
            if (!group->validateAllIPAddressControls())
                return false;
        } else if (auto* address = dynamic_cast<TMXIpAddressControl*>(view)) {
            if (!TMXViewRegistry::checkAddressOf(address))
                return false;
        }
    }
    return true;
}
