/*
 * Passes screen-print commands to the controller's reply router, and ends the shown progress
 * indicator when either kind of reply arrives; the reply data is not read here.
 */
#include "app/TMXScreenPrintPane.h"

#include "app/TMXAppController.h"
#include "app/TMXServiceReplyRouter.h"

void TMXScreenPrintPane::notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                                  const QVariant& infoDict)
{
    // Without a controller the command is dropped.
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        controller->serviceReplyRouter().notifyScreenPrintMonitor(command, settingName, infoDict);
}

void TMXScreenPrintPane::updateWithCurrentSettings(const QVariantMap&)
{
    TMXAppController::endShownProgressIndicator();
}

void TMXScreenPrintPane::checkNotificationState(const QVariantMap&)
{
    TMXAppController::endShownProgressIndicator();
}
