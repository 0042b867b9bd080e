#pragma once

#include "app/shell/TMXSettingsPane.h"

#include <QVariant>
#include <QVariantMap>

// What the shell asks of the screen-print pane (TMXScreenPrintView of the features).
class TMXScreenPrintPane : public TMXSettingsPane
{
public:
    using TMXSettingsPane::TMXSettingsPane;

    // Posts the command to the screen-print service, keeps it as the pending command and starts the reply
    // watch (the shell's reply router), with progress on this pane.
    virtual void notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                          const QVariant& infoDict);
    // The service's reply data to "GET_SCRPRTSETTING", and to "ENABLE_SCRPRT" or "DISABLE_SCRPRT" (the
    // reply router ended the reply's wait).
    virtual void updateWithCurrentSettings(const QVariantMap& data) { }
    virtual void checkNotificationState(const QVariantMap& data) { }
};
