#include "app/TMXScreenPrintPane.h"

#include "app/TMXServiceReplyRouter.h"
#include "app/TMXShellServices.h"

void TMXScreenPrintPane::notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                                  const QVariant& infoDict)
{
    TMXShellServices::instance().serviceReplyRouter().notifyScreenPrintMonitor(command, settingName, infoDict,
                                                                               this);
}
