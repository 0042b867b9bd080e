#pragma once

#include "app/TMXFeatureServices.h"

// The features' answers to the shell (TMXFeatureServices), installed once at start. The device-settings pane
// is not built here and keeps the shell's least behaviour.
class FeatureServices : public TMXFeatureServices
{
public:
    TMXDaemonManagerControl& sharedDaemonManager() override;
    TMXScanPane* createPCScanSettingsView(QWidget* parent) override;
    TMXFaxPane* createPCFaxSettingsView(QWidget* parent) override;
    TMXScreenPrintPane* createScreenPrintView(QWidget* parent) override;
    TMXJobAccountingPane& jobAccountingController() override;
    bool isJACEnabledUSBDevice(int vendorID, int productID) override;
    bool isJACEnabledNwDevice(const QString& ipAddress) override;
};
