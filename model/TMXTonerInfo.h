#pragma once

#include <QString>
#include <QStringList>

// One toner of a printer, as the status document describes it.
class TMXTonerInfo
{
public:
    const QString& sTonerName() const { return m_sTonerName; }
    void setSTonerName(const QString& name) { m_sTonerName = name; }
    // Remaining toner in percent, 0 to 100; 0 when the toner is not installed.
    int sTonerPercentage() const { return m_sTonerPercentage; }
    void setSTonerPercentage(int percentage) { m_sTonerPercentage = percentage; }
    const QString& sTonerID() const { return m_sTonerID; }
    void setSTonerID(const QString& id) { m_sTonerID = id; }
    bool isTonerInstalled() const { return m_isTonerInstalled; }
    void setIsTonerInstalled(bool installed) { m_isTonerInstalled = installed; }
    // The device names several order codes, held in tonerArray, instead of sTonerID.
    bool isMultipleTonerID() const { return m_isMultipleTonerID; }
    void setIsMultipleTonerID(bool multiple) { m_isMultipleTonerID = multiple; }
    const QStringList& tonerArray() const { return m_tonerArray; }
    void setMultipleTonerArray(const QStringList& codes) { m_tonerArray = codes; }

private:
    QString m_sTonerName;
    int m_sTonerPercentage = 0;
    QString m_sTonerID;
    bool m_isTonerInstalled = false;
    bool m_isMultipleTonerID = false;
    QStringList m_tonerArray;
};
