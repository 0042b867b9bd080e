#pragma once

#include "platform/core/DBusDistributedNotificationCenter.h"
#include "tests/fakes/FakeServiceOptions.h"

#include <QObject>
#include <QTimer>

// The daemon manager: owns its bundle identifier as bus name and listens to the notice of that name. On
// "EXIT" it answers "EXIT" (under --exit-answer the object given, under --fail "FAIL", under --silent
// nothing) and ends. Lines on the standard
// output: "ready", "notice OBJECT", "answer OBJECT".
class FakeDaemonManager : public QObject
{
public:
    // The bus name: the options', else "com.<vendor>.NXM.DaemonManager" by the vendor in the path it was
    // started by (".../Library/Printers/<vendor>/Daemon/..."), else the Korvane edition's.
    FakeDaemonManager(FakeServiceOptions options, const QString& startedAs);

    bool start();

private:
    void handleNotice(const DistributedNotification& notification);
    void answerAndExit(const QString& object);

    FakeServiceOptions m_options;
    DBusDistributedNotificationCenter m_center;
    QTimer m_busWatch;
    bool m_exiting = false;
};
