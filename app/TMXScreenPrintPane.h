#pragma once

#include "app/TMXSettingsPane.h"

#include <QVariant>
#include <QVariantMap>

// What the shell asks of the screen-print pane (TMXScreenPrintView of the features).
class TMXScreenPrintPane : public TMXSettingsPane
{
public:
    using TMXSettingsPane::TMXSettingsPane;

    // Posts the command to the screen-print service, keeps it as the pending command and starts the reply
    // time-out (the controller's reply router).
    virtual void notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                          const QVariant& infoDict);
    // The service's reply data to "GET_SCRPRTSETTING", and to "ENABLE_SCRPRT" or "DISABLE_SCRPRT"; each
    // ends the progress indicator.
    virtual void updateWithCurrentSettings(const QVariantMap& data);
    virtual void checkNotificationState(const QVariantMap& data);
};
