#pragma once

#include "model/TMXPrinter.h"
#include "ordering/LanguageTranslator.h"
#include "ordering/LaunchArguments.h"
#include "ordering/LocalizationDetails.h"
#include "ordering/PrinterChoice.h"
#include "ordering/TonerKeyValue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

class OrdalisInterface;
class QLabel;

// The controller of the supplies-ordering window: one printer's order links, the order phone number of a
// chosen country, its service tag and the gauge of its black toner, and the preferences window that
// switches the online link to the premier order address. The device is read once, at start, on a worker
// thread; everything else runs on the main thread.
class VornTonerApp : public QObject
{
public:
    // Loads the language table and takes the printer that the arguments name (init); the interface is made
    // but not filled.
    explicit VornTonerApp(const LaunchArguments& arguments, QObject* parent = nullptr);
    // Waits for the device reading to end (each of its requests has a time-out).
    ~VornTonerApp() override;

    // Fills the window from the data file and the language table and starts reading the device, after
    // choosing the printer from the scheduler's queues when the arguments name none. Without the data file
    // the window stays as the interface made it and nothing is read.
    void awakeFromNib();
    // Shows the window in front of the others.
    void showWindow();

    // Actions of the interface.
    void preferences();
    void ok();
    void cancel();
    void close();
    void valueChanged();
    // False while the supplies window or the preferences window is visible.
    bool applicationShouldTerminateAfterLastWindowClosed() const;

    // The link markup of a text: the text, escaped, linking to itself when it begins with "http://" or
    // "https://" and to "http://" followed by it otherwise.
    static QString hyperLinkFromString(const QString& text);
    // Opens an address that a link holds, when it is http or https with a host.
    static bool openLink(const QString& address);
    // The gauge picture for the black toner's status byte; null above 100 (no toner, or no level).
    static QString gaugeImageForLevel(uint8_t level);
    // The table's translation, trimmed of blanks; the empty text for an empty key.
    QString fetchLocalizedStringForKey(const QString& key) const;
    // The translation of "ordalis".
    QString applicationName() const;

    const OrdalisInterface& interface() const { return *m_interface; }
    const PrinterChoice& printer() const { return m_printer; }
    const QList<TonerKeyValue>& keyValueArray() const { return m_keyValueArray; }
    bool checkBoxState() const { return m_checkBoxState; }
    // The gauge picture shown; null while the interface's own is.
    const QString& gaugeImage() const { return m_gaugeImage; }
    // The device has been read, or there was nothing to read.
    bool isDeviceReadFinished() const { return m_deviceReadFinished; }
    // Runs the call on the main thread once the device has been read (soon, when it already has).
    void whenDeviceReadFinished(std::function<void()> call);

private:
    struct DeviceReading
    {
        PrinterChoice printer;
        QString serviceTag;
        std::optional<TMXPrinter::StatusBytes> status;
    };

    void localizeWindow();
    void updateWebLinks();
    void updatePopButton();
    void updatePhoneNumber();
    void startDeviceReading();
    void finishDeviceReading(const DeviceReading& reading);
    void updateServiceTag(const QString& tag);
    void getTonerStatus(const std::optional<TMXPrinter::StatusBytes>& status);
    void setHyperLinkToTextField(QLabel* field, const std::optional<QString>& link);
    std::optional<QString> webLink(const QString& key) const;
    QString windowTitle() const;

    LaunchArguments m_arguments;
    std::unique_ptr<OrdalisInterface> m_interface;
    bool m_checkBoxState = false;
    std::optional<LocalizationDetails> m_tonerDetail;
    LanguageTranslator m_translator;
    QList<TonerKeyValue> m_keyValueArray;
    PrinterChoice m_printer;
    QString m_gaugeImage;
    bool m_deviceReadFinished = false;
    std::function<void()> m_whenDeviceReadFinished;
    std::thread m_reader;
};
