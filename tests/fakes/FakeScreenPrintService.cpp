/*
 * Keeps the screen-print feature's single switch and answers the commands that read, set or test
 * it. FakeService calls answer() for each request that is not silenced and posts the result; under
 * --fail the switch keeps its position and the reply says FAIL.
 */
#include "tests/fakes/FakeScreenPrintService.h"

#include "app/shell/TMXShellConstants.h"

using namespace TMXShell;

FakeScreenPrintService::FakeScreenPrintService(FakeServiceOptions options)
    // The channels as the real service names them on the bus (see FakeScanFaxService).
    : FakeService(DistributedNotificationName(QStringLiteral("_ScrPrtMon_Notification_Center_")),
                  DistributedNotificationName(QStringLiteral("_ScrPrtMon_Notification_Client_")),
                  kScrPrtMonBusName, std::move(options))
    , m_enabled(this->options().enabled)
{
}

QVariantMap FakeScreenPrintService::answer(const QString& command, const QVariantMap&)
{
    if (command == kGetScrPrtSettingCommand) {
        QVariantMap reply = result(kResultSuccess);
        reply.insert(kScrPrtSettingKey, QVariantMap{{kEnabledKey, m_enabled}});
        return reply;
    }
    if (command == kEnableScrPrtCommand || command == kDisableScrPrtCommand) {
        // The command itself gives the new position: enable stores true, disable false.
        if (!options().fail)
            m_enabled = command == kEnableScrPrtCommand;
        return result(kResultSuccess);
    }
    if (command == kEnableStateCommand)
        return result(m_enabled ? kResultEnabled : kResultDisabled);
    return {{kResultKey, QString(kResultFail)}};
}
