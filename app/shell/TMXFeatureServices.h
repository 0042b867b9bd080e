#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <atomic>

class QWidget;
class TMXDaemonManagerControl;
class TMXDeviceSettingsPane;
class TMXFaxPane;
class TMXJobAccountingPane;
class TMXScanPane;
class TMXScreenPrintPane;

// The settings forms and the features build on the shell, so the shell reaches them through this one
// object, which they install at start. Until they do, every answer is the least behaviour: empty panes, no
// daemon manager, no job accounting, and the shipped scan defaults.
class TMXFeatureServices
{
public:
    virtual ~TMXFeatureServices() = default;

    // The panes of the advanced window, made once by the window that shows them (owned by parent).
    virtual TMXDeviceSettingsPane* createDeviceSettingsView(QWidget* parent);
    virtual TMXScanPane* createPCScanSettingsView(QWidget* parent);
    virtual TMXFaxPane* createPCFaxSettingsView(QWidget* parent);
    virtual TMXScreenPrintPane* createScreenPrintView(QWidget* parent);
    // Created on first use, kept for the whole run.
    virtual TMXJobAccountingPane& jobAccountingController();
    virtual TMXDaemonManagerControl& sharedDaemonManager();

    // The default scan settings record: the first record of "SettingList" in "defaultScanSettings.plist"
    // (the per-user copy first, else the shipped one) with "SaveTo" set to the Documents folder; empty when
    // neither file holds one.
    virtual QVariantMap defaultScanSettings();
    // Job accounting is enabled on the device (read by USB vendor request or SNMP); blocking.
    virtual bool isJACEnabledUSBDevice(int vendorID, int productID, const QString& serialNumber)
    {
        return false;
    }
    virtual bool isJACEnabledNwDevice(const QString& ipAddress) { return false; }
    // The selected printer's location from its settings document; null without one.
    virtual QString deviceSettingLocation() { return {}; }

    static TMXFeatureServices& instance();
    // Installs the services for the whole process (not owned); nullptr restores the least behaviour.
    static void install(TMXFeatureServices* services);
};

// Set by the scan-ID dialog just before it sends "CHANGE_IDPW"; the reply handling clears it.
extern std::atomic<bool> gChangeScanIDNotify;
