#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// One record of the device's address book: an individual (name, fax number, e-mail address) or a group
// (name and one "1"/"0" member mark per individual). Absent texts are null strings.
class TMXAddressbookEntry
{
public:
    int32_t entryNumber() const { return m_entryNumber; }
    void setEntryNumber(int32_t number) { m_entryNumber = number; }
    uint8_t groupFlag() const { return m_groupFlag; }
    void setGroupFlag(uint8_t flag) { m_groupFlag = flag; }
    uint8_t busyFlag() const { return m_busyFlag; }
    void setBusyFlag(uint8_t flag) { m_busyFlag = flag; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString& number) { m_phoneNumber = number; }
    const QString& emailAddress() const { return m_emailAddress; }
    void setEmailAddress(const QString& address) { m_emailAddress = address; }
    // Null for an individual (and a group read without members).
    const std::shared_ptr<QStringList>& groupEntries() const { return m_groupEntries; }
    void setGroupEntries(std::shared_ptr<QStringList> entries) { m_groupEntries = std::move(entries); }

    // The number of "1" marks.
    int getGroupEntryCount() const;

private:
    int32_t m_entryNumber = 0;
    uint8_t m_groupFlag = 0;
    uint8_t m_busyFlag = 0;
    QString m_name;
    QString m_phoneNumber;
    QString m_emailAddress;
    std::shared_ptr<QStringList> m_groupEntries;
};

using TMXAddressbookEntryArray = QList<std::shared_ptr<TMXAddressbookEntry>>;

Q_DECLARE_METATYPE(std::shared_ptr<TMXAddressbookEntry>)
