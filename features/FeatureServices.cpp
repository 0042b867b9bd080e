#include "features/FeatureServices.h"

#include "features/TMXDaemonManagerSettings.h"
#include "settings/TMXDeviceSetting.h"
#include "settings/TMXDeviceSettingsView.h"

TMXDaemonManagerControl& FeatureServices::sharedDaemonManager()
{
    return TMXDaemonManagerSettings::sharedDaemonManager();
}

TMXDeviceSettingsPane* FeatureServices::createDeviceSettingsView(QWidget* parent)
{
    return new TMXDeviceSettingsView(parent);
}

QString FeatureServices::deviceSettingLocation()
{
    return TMXDeviceSetting::getLocation();
}
