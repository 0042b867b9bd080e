#pragma once

#include "app/TMXSettingsPane.h"

#include <QVariant>

// What the shell asks of the screen-print pane (TMXScreenPrintView of the features).
class TMXScreenPrintPane : public TMXSettingsPane
{
public:
    using TMXSettingsPane::TMXSettingsPane;

    // Posts the command to the screen-print service, keeps it as the pending command and starts the reply
    // time-out.
    virtual void notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                          const QVariant& infoDict)
    {
    }
};
