/*
 * Hands the pane's commands to the shared reply router, with the pane itself as the widget that
 * waits for the reply.
 */
#include "app/shell/TMXScreenPrintPane.h"

#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXShellServices.h"

void TMXScreenPrintPane::notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                                  const QVariant& infoDict)
{
    TMXShellServices::instance().serviceReplyRouter().notifyScreenPrintMonitor(command, settingName, infoDict,
                                                                               this);
}
