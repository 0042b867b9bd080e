#pragma once

#include "platform/core/NotificationName.h"

class TMXComboEntry;
class TMXDependencyNotification;
class TMXView;

// The settings page's own in-process notices, by the type of the object that posts them. The setting views'
// "TMXControlValueChanged" is the shell's (TMXShellNotifications.h): its number fields post it too.
namespace TMXSettings {

// One per rule of the dependency engine; the object is the rule's action.
inline constexpr NotificationName<TMXDependencyNotification> kUpdateDependentControlValueNotification(
    "TMXUpdateDependentControlValue");
// A chosen combo entry carries optional attributes; the object is the entry.
inline constexpr NotificationName<TMXComboEntry> kComboControlOptionalAttributesNotification(
    "TMXComboControlOptionalAttributes");
// An emulation view changed its page; the object is the view.
inline constexpr NotificationName<TMXView> kUpdateEmulationPageNotification("UpdateEmulationPage");

} // namespace TMXSettings
