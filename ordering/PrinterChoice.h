#pragma once

#include "model/TMXPrinter.h"

#include <QString>

class LaunchArguments;

// The one printer whose supplies the program shows, named by the launch arguments (a USB printer by vendor
// and product id, a network printer by address) or else taken from the scheduler's queues; and its two
// device reads.
class PrinterChoice
{
public:
    bool isUSB() const { return m_isUSB; }
    const QString& ipAddress() const { return m_ipAddress; }
    // -1 while unresolved.
    int VID() const { return m_VID; }
    int PID() const { return m_PID; }
    const QString& modelName() const { return m_modelName; }
    // The window title; null for the application name alone.
    const QString& applicationTitle() const { return m_applicationTitle; }

    // "-port" says "USB" or "Network".
    static bool isNamedByArguments(const LaunchArguments& arguments);
    static PrinterChoice fromArguments(const LaunchArguments& arguments, const QString& applicationName);
    // The first USB printer among the scheduler's queues, else the first other one, with its facts read
    // from the device. Blocking; worker threads only.
    static PrinterChoice fromQueues(const QString& applicationName);

    // The device's service tag; null when it has none or does not answer. Blocking.
    QString serviceTag() const;
    // The 8-byte device status; false when the device does not answer. Blocking.
    bool readStatus(TMXPrinter::StatusBytes& status) const;

private:
    // A network printer with an address that can be asked.
    bool hasNetworkAddress() const;
    // A USB printer with identifiers to look for.
    bool hasUSBIdentifiers() const { return m_VID != -1 || m_PID != -1; }
    void setUSB(const QString& modelName, int VID, int PID, const QString& applicationName);
    void setNetwork(const QString& modelName, const QString& ipAddress, const QString& applicationName);

    bool m_isUSB = false;
    QString m_ipAddress;
    int m_VID = -1;
    int m_PID = -1;
    QString m_modelName;
    QString m_applicationTitle;
};
