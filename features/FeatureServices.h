/*
 * Declares the overrides through which code that knows only the abstract types reaches the
 * features, as shared objects, new views or plain answers.
 */
#pragma once

#include "app/shell/TMXFeatureServices.h"

// The features' answers to the shell (TMXFeatureServices), installed once at start.
class FeatureServices : public TMXFeatureServices
{
public:
    // The functions returning references hand out shared objects that callers must not delete; the
    // create functions return a new one per call.
    TMXDaemonManagerControl& sharedDaemonManager() override;
    TMXDeviceSettingsPane* createDeviceSettingsView(QWidget* parent) override;
    QString deviceSettingLocation() override;
    TMXScanPane* createPCScanSettingsView(QWidget* parent) override;
    TMXFaxPane* createPCFaxSettingsView(QWidget* parent) override;
    TMXScreenPrintPane* createScreenPrintView(QWidget* parent) override;
    TMXJobAccountingPane& jobAccountingController() override;
    bool isJACEnabledUSBDevice(int vendorID, int productID, const QString& serialNumber) override;
    bool isJACEnabledNwDevice(const QString& ipAddress) override;
};
