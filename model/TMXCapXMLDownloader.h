#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Fetches a network printer's capability document, but only from a device whose extended command string
// announces it ("TMX"). Blocking; worker threads only.
class TMXCapXMLDownloader
{
public:
    static constexpr int kMaximumAttempts = 4;
    static constexpr std::chrono::seconds kPassLength {1};
    static constexpr int kExtCommandTimeoutMs = 100;

    // The document; null on every failure.
    static QByteArray getCapXml(const QString& address);
    QByteArray downloadCAPXmlViaNetworkPort();
    QString getExtCommandViaNetworkPort();
    // The extended command string up to its first zero byte; null when the device gives none.
    QString getEXTcommand();
    // The HTTP fetch, up to four attempts.
    QByteArray getCapabilityXML();

    const QString& sDevNetAddress() const { return m_sDevNetAddress; }
    void setSDevNetAddress(const QString& address) { m_sDevNetAddress = address; }
    const QString& sDevUSBSerialNo() const { return m_sDevUSBSerialNo; }
    void setSDevUSBSerialNo(const QString& serialNumber) { m_sDevUSBSerialNo = serialNumber; }

private:
    QString m_sDevNetAddress;
    QString m_sDevUSBSerialNo;
};
