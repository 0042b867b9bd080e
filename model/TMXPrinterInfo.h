#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TMXPaperInfo;
class TMXTonerInfo;

// The device facts of one printer. No lock: the facts of a printer in the list are read and written on the
// main thread only; a worker refreshes a copy of its own (TMXPrinter::copyForRefresh).
class TMXPrinterInfo
{
public:
    // Printer states.
    static constexpr int kInactive = 0;
    static constexpr int kWarning = 1;
    static constexpr int kError = 2;
    static constexpr int kReady = 3;

    const QString& modelName() const { return m_modelName; }
    void setModelName(const QString& name) { m_modelName = name; }
    const QString& hostName() const { return m_hostName; }
    void setHostName(const QString& name) { m_hostName = name; }
    const QString& serialNumber() const { return m_serialNumber; }
    void setSerialNumber(const QString& serial) { m_serialNumber = serial; }
    // Element 0 is the primary address; a USB printer holds "PORT:USB", an unresolved network one "Unknown".
    const QStringList& ipAddressArray() const { return m_ipAddressArray; }
    void setIpAddressArray(const QStringList& addresses) { m_ipAddressArray = addresses; }
    void appendIpAddress(const QString& address) { m_ipAddressArray.append(address); }
    const QString& hardwareAddress() const { return m_hardwareAddress; }
    void setHardwareAddress(const QString& address) { m_hardwareAddress = address; }
    const QString& printerImagePath() const { return m_printerImagePath; }
    void setPrinterImagePath(const QString& path) { m_printerImagePath = path; }
    const QString& location() const { return m_location; }
    void setLocation(const QString& location) { m_location = location; }
    int printerStatus() const { return m_printerStatus; }
    void setPrinterStatus(int status) { m_printerStatus = status; }
    const QString& detailStatus() const { return m_detailStatus; }
    void setDetailStatus(const QString& status) { m_detailStatus = status; }
    const QList<std::shared_ptr<TMXTonerInfo>>& tonerInfo() const { return m_tonerInfo; }
    void setTonerInfo(const QList<std::shared_ptr<TMXTonerInfo>>& rows) { m_tonerInfo = rows; }
    const QList<std::shared_ptr<TMXPaperInfo>>& paperInfo() const { return m_paperInfo; }
    void setPaperInfo(const QList<std::shared_ptr<TMXPaperInfo>>& rows) { m_paperInfo = rows; }
    const QByteArray& gxXMLData() const { return m_gxXMLData; }
    void setGxXMLData(const QByteArray& data) { m_gxXMLData = data; }
    const QByteArray& capXMLData() const { return m_capXMLData; }
    void setCapXMLData(const QByteArray& data) { m_capXMLData = data; }
    bool traySensorAvailable() const { return m_traySensorAvailable; }
    void setTraySensorAvailable(bool available) { m_traySensorAvailable = available; }
    // The facts were refreshed and the capability document read for a choice of the printer: the window
    // switched to right after shows them without asking the device again.
    bool isReadForChoice() const { return m_isReadForChoice; }
    void setReadForChoice(bool read) { m_isReadForChoice = read; }
    bool isJobAccountPresent() const { return m_isJobAccountPresent; }
    void setJobAccountPresent(bool present) { m_isJobAccountPresent = present; }
    // USB vendor and product id: -1 when the discovery gave none, 0 before any USB identity refresh.
    int VID() const { return m_VID; }
    void setVID(int vid) { m_VID = vid; }
    int PID() const { return m_PID; }
    void setPID(int pid) { m_PID = pid; }

    bool isPrinterActive() const { return m_printerStatus != kInactive; }
    QString primaryIPAddress() const;
    // The first toner row named exactly so (case counts); null when there is none.
    std::shared_ptr<TMXTonerInfo> getTonerInfoForColor(const QString& colorName) const;

private:
    QString m_modelName;
    QString m_hostName;
    QString m_serialNumber;
    QStringList m_ipAddressArray;
    QString m_hardwareAddress;
    QString m_printerImagePath;
    QString m_location;
    int m_printerStatus = kInactive;
    QString m_detailStatus;
    QList<std::shared_ptr<TMXTonerInfo>> m_tonerInfo;
    QList<std::shared_ptr<TMXPaperInfo>> m_paperInfo;
    QByteArray m_gxXMLData;
    QByteArray m_capXMLData;
    bool m_traySensorAvailable = false;
    bool m_isReadForChoice = false;
    bool m_isJobAccountPresent = false;
    int m_VID = 0;
    int m_PID = 0;
};
