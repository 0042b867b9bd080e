#pragma once

#include <QString>

// How one printer is reached, and the device login the user typed for it. The login lives in memory only.
class TMXDeviceConfig
{
public:
    // The device accepts the settings document (its extended command holds "TMX").
    bool isTMXSupported() const { return m_isTMXSupported; }
    void setIsTMXSupported(bool supported) { m_isTMXSupported = supported; }
    bool isUSB() const { return m_isUSB; }
    void setIsUSB(bool usb) { m_isUSB = usb; }
    const QString& userID() const { return m_userID; }
    void setUserID(const QString& id) { m_userID = id; }
    // Never write it to a file or a log.
    const QString& userPassword() const { return m_userPassword; }
    void setUserPassword(const QString& password) { m_userPassword = password; }
    bool isLoginCancelled() const { return m_isLoginCancelled; }
    void setIsLoginCancelled(bool cancelled) { m_isLoginCancelled = cancelled; }
    // The colour-management application can be offered for this device.
    bool isCHXSupported() const { return m_isCHXSupported; }
    void setIsCHXSupported(bool supported) { m_isCHXSupported = supported; }

private:
    bool m_isTMXSupported = false;
    bool m_isUSB = false;
    QString m_userID;
    QString m_userPassword;
    bool m_isLoginCancelled = false;
    bool m_isCHXSupported = false;
};
