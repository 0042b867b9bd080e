#pragma once

#include <QString>
#include <QVariant>

// The object of "TMXUpdateDependentControlValue": the control a rule acts on, the action and its data (a
// QStringList of allowed values or a QVariantMap, by action; invalid for none).
class TMXDependencyNotification
{
public:
    const QString& dependentControlName() const { return m_dependentControlName; }
    void setDependentControlName(const QString& name) { m_dependentControlName = name; }
    const QString& actionName() const { return m_actionName; }
    void setActionName(const QString& name) { m_actionName = name; }
    const QVariant& actionUserData() const { return m_actionUserData; }
    void setActionUserData(const QVariant& data) { m_actionUserData = data; }

    // Posts this notice synchronously on the default centre.
    void post() const;

private:
    QString m_dependentControlName = QStringLiteral("");
    QString m_actionName = QStringLiteral("Reset");
    QVariant m_actionUserData;
};
