/*
 * Keeps in one place the strings by which rules are recognised in the document and the strings
 * their posted notices carry. Some texts occur under two names, one for reading an element or
 * attribute and one for a type or an action, so that code can name the role it means. They must
 * match the document and the receivers of the notices letter for letter, as comparison is
 * case-sensitive.
 */
#pragma once

#include <QLatin1String>

// The names of the dependency rules, their conditions and the actions they post.
namespace TMXDependencyConstants {

// Rule elements, in the order a control's children are compared with them.
inline constexpr QLatin1String kDisable("Disable");
inline constexpr QLatin1String kConstraint("Constraint");
inline constexpr QLatin1String kSwapRange("SwapRange");
inline constexpr QLatin1String kHide("Hide");
inline constexpr QLatin1String kEnable("Enable");
// Not a rule of its own: TMXDependency reads the children of this name as the alternatives of a
// rule.
inline constexpr QLatin1String kCondition("Condition");
inline constexpr QLatin1String kShowText("ShowText");
inline constexpr QLatin1String kShowWindow("ShowWindow");
inline constexpr QLatin1String kValue("Value");
inline constexpr QLatin1String kFrom("From");
inline constexpr QLatin1String kTo("To");
// Read as an attribute of a condition's child, where the child's own name is the control.
inline constexpr QLatin1String kEvent("Event");

// Condition types and rule labels.
inline constexpr QLatin1String kValueType("Value");
// Marks a condition as waiting for an event; registerForEvents passes over conditions of another
// type.
inline constexpr QLatin1String kEventType("Event");
inline constexpr QLatin1String kMessageBoxType("MessageBox");

// Actions.
inline constexpr QLatin1String kActionReset("Reset");
// Same text as the rule element, but used as the action name of a notice.
inline constexpr QLatin1String kActionDisable("Disable");
inline constexpr QLatin1String kActionEnable("Enable");
inline constexpr QLatin1String kActionHide("Hide");
// An action without a rule element of the same name, unlike Hide.
inline constexpr QLatin1String kActionUnHide("UnHide");
inline constexpr QLatin1String kActionShowText("ShowText");
inline constexpr QLatin1String kActionHideText("HideText");
inline constexpr QLatin1String kActionSetValues("SetValues");
inline constexpr QLatin1String kActionResetValues("ResetValues");
inline constexpr QLatin1String kActionDisplayMessageBox("DisplayMessageBox");
inline constexpr QLatin1String kActionRemoveMessageBox("RemoveMessageBox");
inline constexpr QLatin1String kActionShowWindow("ShowWindow");
inline constexpr QLatin1String kActionSwap("Swap");
inline constexpr QLatin1String kActionSwapInit("SwapInit");
inline constexpr QLatin1String kActionUnSwap("UnSwap");

// Keys of the actions' data.
inline constexpr QLatin1String kSenderName("SenderName");
// A data key in the plural, distinct from the element name kCondition.
inline constexpr QLatin1String kConditions("Conditions");
inline constexpr QLatin1String kTITLE("TITLE");
inline constexpr QLatin1String kCONTENTS("CONTENTS");
inline constexpr QLatin1String kButtonType("ButtonType");

} // namespace TMXDependencyConstants
