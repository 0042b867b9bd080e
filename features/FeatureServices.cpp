/*
 * Forwards the shell's requests to the concrete feature classes, so callers hold only abstract
 * panes and controllers. View requests build a new object on each call, while the daemon manager
 * and the job accounting controller are single shared instances. The remaining calls pass straight
 * to static functions and keep no state here.
 */
#include "features/FeatureServices.h"

#include "features/TMXDaemonManagerSettings.h"
#include "features/TMXJobAccountingController.h"
#include "features/TMXPCFaxSettingsView.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScreenPrintView.h"
#include "settings/TMXDeviceSettingsView.h"
#include "settings/document/TMXDeviceSetting.h"

TMXDaemonManagerControl& FeatureServices::sharedDaemonManager()
{
    return TMXDaemonManagerSettings::sharedDaemonManager();
}

TMXDeviceSettingsPane* FeatureServices::createDeviceSettingsView(QWidget* parent)
{
    // The parent goes to the view's constructor, so Qt's parent ownership applies; with a null
    // parent the caller has to delete the view.
    return new TMXDeviceSettingsView(parent);
}

QString FeatureServices::deviceSettingLocation()
{
    return TMXDeviceSetting::getLocation();
}

TMXScanPane* FeatureServices::createPCScanSettingsView(QWidget* parent)
{
    return new TMXPCScanSettingsView(parent);
}

TMXFaxPane* FeatureServices::createPCFaxSettingsView(QWidget* parent)
{
    return new TMXPCFaxSettingsView(parent);
}

TMXScreenPrintPane* FeatureServices::createScreenPrintView(QWidget* parent)
{
    return new TMXScreenPrintView(parent);
}

TMXJobAccountingPane& FeatureServices::jobAccountingController()
{
    // Made on first use and kept for the whole run.
    static TMXJobAccountingController* controller = new TMXJobAccountingController;
    // Callers share this one controller, so state left in it by one is seen by the next.
    return *controller;
}

bool FeatureServices::isJACEnabledUSBDevice(int vendorID, int productID, const QString& serialNumber)
{
    return TMXJobAccountingController::isJACEnabledUSBDevice(vendorID, productID, serialNumber);
}

bool FeatureServices::isJACEnabledNwDevice(const QString& ipAddress)
{
    return TMXJobAccountingController::isJACEnabledNwDevice(ipAddress);
}
