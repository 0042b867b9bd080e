#pragma once

#include "platform/core/NotificationName.h"

class TMXComboEntry;
class TMXDependencyNotification;

// The settings model's own in-process notices, by the type of the object that posts them. The setting views'
// "TMXControlValueChanged" is the shell's (TMXShellNotifications.h): its number fields post it too; the
// emulation view's "UpdateEmulationPage" is its own (TMXEmulationControl.h).
namespace TMXSettings {

// One per rule of the dependency engine; the object is the rule's action.
inline constexpr NotificationName<TMXDependencyNotification> kUpdateDependentControlValueNotification(
    "TMXUpdateDependentControlValue");
// A chosen combo entry carries optional attributes; the object is the entry.
inline constexpr NotificationName<TMXComboEntry> kComboControlOptionalAttributesNotification(
    "TMXComboControlOptionalAttributes");

} // namespace TMXSettings
