/*
 * Posts the address of this object, not a copy; TMXDependency posts a local one, so receivers must
 * copy what they keep.
 */
#include "settings/document/TMXDependencyNotification.h"

#include "settings/document/TMXSettingsNotifications.h"

#include "platform/core/NotificationCenter.h"

void TMXDependencyNotification::post() const
{
    NotificationCenter::defaultCenter().postNotificationName(
        TMXSettings::kUpdateDependentControlValueNotification, this);
}
