#include "settings/document/TMXDependencyNotification.h"

#include "settings/document/TMXSettingsConstants.h"

#include "platform/core/NotificationCenter.h"

void TMXDependencyNotification::post() const
{
    NotificationCenter::defaultCenter().postNotificationName(
        TMXSettings::kUpdateDependentControlValueNotification, this);
}

const TMXDependencyNotification* TMXDependencyNotification::fromObject(const void* object)
{
    return static_cast<const TMXDependencyNotification*>(object);
}
