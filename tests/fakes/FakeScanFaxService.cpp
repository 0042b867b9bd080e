/*
 * Answers the scan and fax commands from a few fields kept in memory. Each request reaches
 * answer() through FakeService, which posts the returned map; a command that changes a setting is
 * seen by the get and state commands that follow it. Under --fail the changes are skipped and the
 * result reads FAIL, so the stored state stays as it was.
 */
#include "tests/fakes/FakeScanFaxService.h"

#include "app/shell/TMXShellConstants.h"

using namespace TMXShell;

namespace {

// A scan settings record, as the service keeps one per registered user: the choices by the identifiers of
// the device's capability document.
QVariantMap scanRecord()
{
    return {{"ProfileName", "Default"}, {"ScanSize", "SIZE_A4"}, {"Color", "COLOR_FULLCOLOR"},
            {"Resolution", "RESOLUTION_300"}, {"FileFormat", "FORMAT_PDF"}};
}

} // namespace

// The options are read back through the base because the parameter has been moved into it by then;
// this-> is needed since the parameter hides the method.
FakeScanFaxService::FakeScanFaxService(FakeServiceOptions options)
    // The channels as the real service names them on the bus, not by the application's constants: a changed
    // wire name fails the tests that talk to this fake.
    : FakeService(DistributedNotificationName(QStringLiteral("_Dev2PC_Notification_Center_")),
                  DistributedNotificationName(QStringLiteral("_Dev2PC_Notification_Client_")),
                  kDev2PCBusName, std::move(options))
    , m_scanEnabled(this->options().enabled)
{
}

QVariantMap FakeScanFaxService::answer(const QString& command, const QVariantMap& data)
{
    const bool fail = options().fail;
    if (command == kGetScanSettingCommand) {
        QVariantMap reply = result(kResultSuccess);
        reply.insert(kScanSettingKey,
                     QVariantMap{{kEnabledKey, m_scanEnabled},
                                 {kIDKey, m_scanID},
                                 {kPasswordKey, m_scanPassword},
                                 {"SettingList", QVariantList{scanRecord()}},
                                 {kDisableStateKey, QVariantMap{{kValueKey, false}, {kIDKey, ""}}}});
        return reply;
    }
    if (command == kEnableScan2PCCommand || command == kOverwriteScan2PCCommand) {
        QVariantMap reply = result(kResultSuccess);
        // A refusal names a reason and the other user who holds the registration. Overwriting is
        // refused in the same way as enabling.
        if (fail)
            reply.insert({{kReasonKey, QString(kReasonRegisteredBy)}, {kRegiByKey, "another-user"}});
        else
            m_scanEnabled = true;
        return reply;
    }
    if (command == kChangeIDPWCommand) {
        QVariantMap reply = result(kResultSuccess);
        if (fail) {
            reply.insert(kReasonKey, QString(kReasonDuplicatedID));
        } else {
            // A key left out of the request reads as an empty string and clears the stored value.
            m_scanID = data.value(kIDKey).toString();
            m_scanPassword = data.value(kPasswordKey).toString();
        }
        return reply;
    }
    if (command == kDisableScan2PCCommand) {
        if (!fail)
            m_scanEnabled = false;
        return result(kResultSuccess);
    }
    if (command == kGetFaxSettingCommand) {
        QVariantMap reply = result(kResultSuccess);
        reply.insert(kFaxSettingKey,
                     QVariantMap{{kEnabledKey, m_faxEnabled}, {kFaxSettingKey, m_faxSetting}});
        return reply;
    }
    if (command == kChangeFaxSettingCommand) {
        // The key is used twice: the outer map has the shape the get command answers with, and its
        // inner entry is the setting itself. An enabled flag sent along is ignored.
        if (!fail)
            m_faxSetting = data.value(kFaxSettingKey).toMap().value(kFaxSettingKey).toMap();
        return result(kResultSuccess);
    }
    if (command == kEnableFax2PCCommand || command == kDisableFax2PCCommand) {
        if (!fail)
            m_faxEnabled = command == kEnableFax2PCCommand;
        return result(kResultSuccess);
    }
    if (command == kEnableStateCommand)
        return result(m_scanEnabled || m_faxEnabled ? kResultEnabled : kResultDisabled);
    // An unknown command fails with or without --fail.
    return {{kResultKey, QString(kResultFail)}};
}
