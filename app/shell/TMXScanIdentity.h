#pragma once

#include <QString>
#include <QVariantMap>

// The scan identity being edited in the scan pane and the last accepted pair (TMXScanIDController of the
// features). The password lives in memory only.
class TMXScanIdentity
{
public:
    virtual ~TMXScanIdentity() = default;

    QString userID() const { return m_userID; }
    void setUserID(const QString& id) { m_userID = id; }
    QString password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    // {"ID": ..., "password": ...}
    QVariantMap currentScanIDPassword() const { return m_current; }
    void setCurrentScanIDPassword(const QVariantMap& pair) { m_current = pair; }

private:
    QString m_userID;
    QString m_password;
    QVariantMap m_current;
};
