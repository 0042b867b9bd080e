#pragma once

#include "platform/core/NotificationName.h"

class QWidget;
class TMXHoverButton;
class TMXTextView;

// The shell's notices: in-process ones, by the type of the object that posts them, and the distributed ones
// that the outside services speak, whose wire names never change. The printer list's notices to the
// advanced window are the windows' own (TMXTreeViewController.h).
namespace TMXShell {

// A setting view or number field ended a change: the settings page re-evaluates its rules.
inline constexpr NotificationName<QWidget> kControlValueChangedNotification("TMXControlValueChanged");
inline constexpr NotificationName<TMXTextView> kTextViewDidChangeNotification("TMXTextViewDidChange");
// The pointer entered one of the few buttons with a hover area.
inline constexpr NotificationName<TMXHoverButton> kButtonHoverNotification("ButtonHoverNotification");

// The outside services' channels, one per direction and service.
inline const DistributedNotificationName kDev2PCNotificationCenter{
    QStringLiteral("_Dev2PC_Notification_Center_")};
inline const DistributedNotificationName kDev2PCNotificationClient{
    QStringLiteral("_Dev2PC_Notification_Client_")};
inline const DistributedNotificationName kScrPrtMonNotificationCenter{
    QStringLiteral("_ScrPrtMon_Notification_Center_")};
inline const DistributedNotificationName kScrPrtMonNotificationClient{
    QStringLiteral("_ScrPrtMon_Notification_Client_")};
// The notice of a refresh, named by vendor.
inline constexpr QLatin1String kRefreshNotificationFormat("com.%1.NXMRefresh");
inline DistributedNotificationName refreshNotification(const QString& vendor)
{
    return DistributedNotificationName(QString(kRefreshNotificationFormat).arg(vendor));
}

} // namespace TMXShell
