#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class TMXDeviceConfig;
class TMXPrinterInfo;

// One print queue of the maker's devices. Records are held by std::shared_ptr; the printer list owns them and
// the selections point into it. The records in the list are the main thread's: a worker reads and refreshes
// a copy (copyForRefresh) and the main thread takes the result in (takeRefreshedFacts), so no view ever
// reads a record that a worker writes.
class TMXPrinter
{
public:
    using StatusBytes = std::array<uint8_t, 8>;

    // The parsed settings document that the settings page keeps on the record; the record only holds it,
    // and the settings layer defines it (TMXDeviceSetting derives from this).
    class SettingsDocument
    {
    public:
        virtual ~SettingsDocument() = default;
    };

    // Driver types of getDriverType.
    static constexpr int kPostScriptDriver = 1;
    static constexpr int kOtherDriver = 3;

    // The queue's printer-info.
    const QString& printerName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }
    const QString& printerDeviceURL() const { return m_printerDeviceURL; }
    void setPrinterDeviceURL(const QString& uri) { m_printerDeviceURL = uri; }
    // The queue name: the key by which a queue is matched.
    const QString& printerID() const { return m_printerID; }
    void setPrinterID(const QString& id) { m_printerID = id; }
    // The queue's printer-make-and-model.
    const QString& printerKind() const { return m_printerKind; }
    void setPrinterKind(const QString& kind) { m_printerKind = kind; }
    const StatusBytes& statusByte() const { return m_statusByte; }
    void setStatusByte(const uint8_t* bytes);
    void setStatusByte(const StatusBytes& bytes) { m_statusByte = bytes; }
    const std::shared_ptr<TMXPrinterInfo>& printerInfo() const { return m_printerInfo; }
    void setPrinterInfo(std::shared_ptr<TMXPrinterInfo> info) { m_printerInfo = std::move(info); }
    const std::shared_ptr<TMXDeviceConfig>& deviceConfig() const { return m_deviceConfig; }
    void setDeviceConfig(std::shared_ptr<TMXDeviceConfig> config) { m_deviceConfig = std::move(config); }
    // The parsed settings document as the settings layer's type (deviceSetting<TMXDeviceSetting>()); null
    // until the settings page has read one.
    template <typename Document> std::shared_ptr<Document> deviceSetting() const
    {
        return std::dynamic_pointer_cast<Document>(m_deviceSetting);
    }
    void setDeviceSetting(std::shared_ptr<SettingsDocument> setting) { m_deviceSetting = std::move(setting); }

    // A copy for a worker to read and refresh: its facts (printerInfo) are its own copy; the other records
    // are shared, as no worker writes them. Main thread.
    std::shared_ptr<TMXPrinter> copyForRefresh() const;
    // Takes in the facts and the state bytes of a copy that a worker refreshed. The facts are swapped whole:
    // a view still holding the old ones never sees them change. Main thread.
    void takeRefreshedFacts(const TMXPrinter& copy);
    // Takes in only the state of a copy whose state a worker read again (its state bytes and printer state);
    // the other facts stay as they are, swapped whole all the same. Main thread.
    void takeState(const TMXPrinter& copy);

    // The extended-command string announces the settings document.
    static bool isTMXSupported(const QString& extendedCommand);
    // 1 (PostScript) when a blank-separated piece of the make and model is "PS", else 3.
    static int getDriverType(const QString& makeAndModel);
    // The colour-management application suits the device.
    static bool isCHXSupported(const QString& extendedCommand, const QString& printerKind);

private:
    QString m_printerName;
    QString m_printerDeviceURL;
    QString m_printerID;
    QString m_printerKind;
    StatusBytes m_statusByte{};
    std::shared_ptr<TMXPrinterInfo> m_printerInfo;
    std::shared_ptr<TMXDeviceConfig> m_deviceConfig;
    std::shared_ptr<SettingsDocument> m_deviceSetting;
};

using TMXPrinterArray = QList<std::shared_ptr<TMXPrinter>>;
