#pragma once

#include "app/TMXFeatureServices.h"

// The features' answers to the shell (TMXFeatureServices), installed once at start. The panes that are not
// built yet keep the shell's least behaviour.
class FeatureServices : public TMXFeatureServices
{
public:
    TMXDaemonManagerControl& sharedDaemonManager() override;
    TMXDeviceSettingsPane* createDeviceSettingsView(QWidget* parent) override;
    QString deviceSettingLocation() override;
};
