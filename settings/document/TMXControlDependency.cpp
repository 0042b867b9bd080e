/*
 * Builds the rules that act on one dependent control and passes events on to them.
 * createFromElement turns the control's child elements into rule objects, in document order.
 * registerForEvents then lets the rules add to a shared event map, and updateDependentControls
 * hands them the current and firmware values together with the control's name, leaving each rule
 * to decide what to post.
 */
#include "settings/document/TMXControlDependency.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXConstraintDependency.h"
#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXDisableDependency.h"
#include "settings/document/TMXEnableDependency.h"
#include "settings/document/TMXHideDependency.h"
#include "settings/document/TMXMessageBoxDependency.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXShowTextDependency.h"
#include "settings/document/TMXShowWindowDependency.h"
#include "settings/document/TMXSwapRangeDependency.h"

using namespace TMXDependencyConstants;

namespace {

// Picks the rule class by the element's name and returns it still empty; the caller must assign
// the element before the rule is used. A name that matches none gives null, which the caller
// skips. Condition elements are handled by the caller because they share one rule object.
std::shared_ptr<TMXDependency> ruleNamed(const TMXXMLElement& element)
{
    if (element.isNamed(kDisable))
        return TMXModelObjects::make<TMXDisableDependency>();
    if (element.isNamed(kConstraint))
        return TMXModelObjects::make<TMXConstraintDependency>();
    if (element.isNamed(kSwapRange))
        return TMXModelObjects::make<TMXSwapRangeDependency>();
    if (element.isNamed(kHide))
        return TMXModelObjects::make<TMXHideDependency>();
    if (element.isNamed(kEnable))
        return TMXModelObjects::make<TMXEnableDependency>();
    if (element.isNamed(kShowText))
        return TMXModelObjects::make<TMXShowTextDependency>();
    if (element.isNamed(kShowWindow))
        return TMXModelObjects::make<TMXShowWindowDependency>();
    return nullptr;
}

} // namespace

std::shared_ptr<TMXControlDependency> TMXControlDependency::createFromElement(const TMXXMLElement& element)
{
    auto control = TMXModelObjects::make<TMXControlDependency>();
    // The element's own name is the name of the control the rules act on.
    control->m_dependentControlName = element.name();
    TMXCollectedList<std::shared_ptr<TMXDependency>> rules;
    bool hasMessageBox = false;
    for (const TMXXMLElement& child : element.childElements()) {
        if (child.isNamed(kCondition)) {
            // One message box per control: it already holds every Condition child, and one per child
            // would show the same alert several times.
            if (hasMessageBox)
                continue;
            hasMessageBox = true;
            auto messageBox = TMXModelObjects::make<TMXMessageBoxDependency>();
            // Gets the control's element, where the other rules get their own child element.
            messageBox->assignXMLElement(element);
            rules.append(std::move(messageBox));
            continue;
        }
        // For the children Condition, Disable, Condition the result is two rules: the message box
        // at the first Condition's place, then the disable rule.
        if (auto rule = ruleNamed(child)) {
            rule->assignXMLElement(child);
            rules.append(std::move(rule));
        }
    }
    // The list stays unset when no child made a rule, and the two methods below test for that.
    // take() empties the collection, so it must be the last use of it.
    if (!rules.isEmpty())
        control->m_dependencies = rules.take();
    // A control without rules is still returned, so the result is not null for an element with no
    // known children.
    return control;
}

void TMXControlDependency::registerForEvents(TMXValueMap& events) const
{
    if (!m_dependencies)
        return;
    // The rules share one map, so each adds to what the earlier ones put there.
    for (const auto& rule : *m_dependencies)
        rule->registerForEvents(events);
}

void TMXControlDependency::updateDependentControls(
    const TMXValueMap& currentValues, const TMXValueMap& firmwareValues, const QString& senderName) const
{
    if (!m_dependencies)
        return;
    // Rules run in document order, and every one is called on each update, because a rule may also
    // have to undo its effect when its condition no longer holds, as the constraint rule does with
    // its reset.
    for (const auto& rule : *m_dependencies)
        rule->notifyDependentControlName(m_dependentControlName, currentValues, firmwareValues, senderName);
}
