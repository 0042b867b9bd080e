#pragma once

#include <QByteArray>
#include <QString>

// What the storage dialogs (fonts, forms, macros, memory) need of the device-settings page: the readiness
// test before a file is sent, the upload-progress window, the device's list printing, the re-reading of the
// lists and the device login. The settings page implements it; main thread. The dialogs send files
// themselves (TMXFileSender, on a worker).
class TMXStoragePage
{
public:
    virtual ~TMXStoragePage() = default;

    // True when the device can take the data now; tells the user itself when not.
    virtual bool isDeviceReadyForWrite(const QByteArray& data) = 0;
    // Runs the upload-progress window modally until the user closes it.
    virtual void showDownloadingWindow(const QString& filePath, qint64 fileSize) = 0;
    // The upload ended; the progress window's OK may be pressed.
    virtual void enableOKButton() = 0;
    // Has the device print its list of that kind ("Font", "Macro", "PSFont").
    virtual bool printList(const QString& kind) = 0;
    // Reads the lists again ("Refresh") and refills the open dialog.
    virtual void handleFontAndFormInformationButton(const QString& sender) = 0;
    virtual void handleFontAndMacroInformationButton(const QString& sender) = 0;
    // Sends the empty settings document through the settings upload, which asks for the device login
    // when the device refuses it; false when no login was obtained.
    virtual bool authenticateWithEmptySettingsDocument() = 0;
};
