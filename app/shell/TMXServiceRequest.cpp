/*
 * Builds the request map for an outside service, posts it on the caller's channel and stores the
 * command in the user defaults for the reply handling to read back. Both services share that one
 * slot, so a later send replaces the command of an earlier one.
 */
#include "app/shell/TMXServiceRequest.h"

#include "app/shell/TMXShellConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterList.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/UserDefaults.h"

QVariantMap TMXServiceRequest::userInfo(const QString& command, const QString& settingName,
                                        const QVariant& infoDict)
{
    // With no printer selected the name goes out as an empty string, so the entry is present
    // either way.
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    QVariantMap data{{TMXShell::kPrinterNameKey, printer ? printer->printerName() : QStringLiteral("")}};
    // Only a null name drops the value; an empty, non-null one still gets an entry.
    if (infoDict.isValid() && !settingName.isNull())
        data.insert(settingName, infoDict);
    return {{TMXShell::kCommandKey, command}, {TMXShell::kDataKey, data}};
}

void TMXServiceRequest::send(const DistributedNotificationName& channel, const QString& command,
                             const QString& settingName, const QVariant& infoDict)
{
    DistributedNotificationCenter::defaultCenter().postNotificationName(
        channel, QString(), userInfo(command, settingName, infoDict));
    setKeptCommand(command);
}

QString TMXServiceRequest::keptCommand()
{
    return UserDefaults::standard().stringForKey(TMXShell::kNotificationCommandDefault);
}

void TMXServiceRequest::setKeptCommand(const QString& command)
{
    UserDefaults::standard().setObject(command, TMXShell::kNotificationCommandDefault);
}
