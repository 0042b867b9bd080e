#pragma once

#include "app/shell/TMXScanIdentity.h"
#include "app/shell/TMXSettingsPane.h"

#include <QByteArray>
#include <QVariantMap>

// What the shell asks of the scan-to-computer pane (TMXPCScanSettingsView of the features).
class TMXScanPane : public TMXSettingsPane
{
public:
    using TMXSettingsPane::TMXSettingsPane;

    // {"ID", "Password"}, or empty.
    virtual QVariantMap loginDetailsDict() { return {}; }
    virtual void updateWithCurrentSettings(const QVariantMap& settings) { }
    // The capability document declares scanning to the computer for this connection (or a version the
    // application does not support, which shows the guide).
    virtual bool isScanPresent(const QByteArray& capXMLData, bool withIP) { return false; }
    virtual bool shouldShowGuideScreen() { return false; }
    virtual void setCapXMLData(const QByteArray& capXMLData) { }
    virtual void loadAllScanSettings() { }
    // The outside service's reply data, possibly empty (the reply router ended the reply's wait).
    virtual void updateCurrentSettings(const QVariantMap& data) { }
    virtual TMXScanIdentity& scanIDController() { return m_scanIdentity; }
    virtual void updateScanIDInformation(const QVariantMap& settings, const QString& changedID) { }
    // The service's answer to a scan-ID change has been handled and routed.
    virtual void scanIDChangeAnswered() { }

private:
    TMXScanIdentity m_scanIdentity;
};
