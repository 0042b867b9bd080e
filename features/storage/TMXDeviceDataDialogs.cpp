/*
 * Gives the settings page its storage dialogs and gives those dialogs a way back to the page. A
 * call that shows a dialog creates its controller on first use, handing it this object as its
 * page, while an update call reaches a controller that already exists. In the other direction,
 * requests from a dialog go to the shared settings pane, which is looked up anew at each call. One
 * shared instance is registered through installShared() and deleted when the application is about
 * to quit.
 */
#include "features/storage/TMXDeviceDataDialogs.h"

#include "features/TMXFeatureConstants.h"
#include "features/storage/TMXFontAndFormController.h"
#include "features/storage/TMXFontAndMacroController.h"
#include "features/storage/TMXMemoryDetails.h"
#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXSettingXML.h"

#include <QApplication>

using namespace TMXFeature;

TMXDeviceDataDialogs::TMXDeviceDataDialogs() = default;

TMXDeviceDataDialogs::~TMXDeviceDataDialogs()
{
    // Another instance may have been installed since; its registration is left alone.
    if (TMXStorageDialogs::instance() == this)
        TMXStorageDialogs::install(nullptr);
}

namespace {
TMXDeviceDataDialogs* gSharedDialogs = nullptr;
} // namespace

void TMXDeviceDataDialogs::installShared()
{
    // A repeated call reuses the instance and just registers it again. The QApplication must exist
    // by the first call, since the connection below is made to qApp.
    if (!gSharedDialogs) {
        gSharedDialogs = new TMXDeviceDataDialogs;
        // The dialogs are windows: they go when the application quits, while it still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete gSharedDialogs;
            // The destructor has already withdrawn the registration; clearing the pointer keeps a
            // later installShared() from registering a deleted object.
            gSharedDialogs = nullptr;
        });
    }
    TMXStorageDialogs::install(gSharedDialogs);
}

// Turns the optional lists into the map the controller reads. A list that is not set leaves its
// key out, whereas a list that is set but empty still adds its key, so the map is empty just when
// neither list was given.
QVariantMap TMXDeviceDataDialogs::fontAndMacroDictionary(const FontAndMacroData& data)
{
    QVariantMap dictionary;
    if (data.fonts)
        dictionary.insert(kFont, QVariant::fromValue(*data.fonts));
    if (data.macros)
        dictionary.insert(kMacro, QVariant::fromValue(*data.macros));
    return dictionary;
}

void TMXDeviceDataDialogs::showFontAndMacroInfo(const FontAndMacroData& data)
{
    if (!m_fontAndMacro)
        m_fontAndMacro = std::make_unique<TMXFontAndMacroController>(this);
    m_fontAndMacro->showFontAndMacroInfo(fontAndMacroDictionary(data));
}

void TMXDeviceDataDialogs::updateFontAndMacroDataSource(const FontAndMacroData& data)
{
    // With no controller yet there is nothing on screen to refresh, so the data is dropped;
    // showFontAndMacroInfo() brings its own.
    if (m_fontAndMacro)
        m_fontAndMacro->updateDataSource(fontAndMacroDictionary(data));
}

void TMXDeviceDataDialogs::loadTableWithFormArray(
    const std::optional<QStringList>& forms, const std::optional<QStringList>& fonts)
{
    if (!m_fontAndForm)
        m_fontAndForm = std::make_unique<TMXFontAndFormController>(this);
    // A list that is not set and an empty one look the same from here on: both show no rows of
    // that kind.
    m_fontAndForm->loadTableWithFormArray(forms.value_or(QStringList()), fonts.value_or(QStringList()));
}

void TMXDeviceDataDialogs::updateFormArray(
    const std::optional<QStringList>& forms, const std::optional<QStringList>& fonts)
{
    if (m_fontAndForm)
        m_fontAndForm->updateFormArray(forms.value_or(QStringList()), fonts.value_or(QStringList()));
}

void TMXDeviceDataDialogs::showDetailWindow(const QVariantMap& storageInformation)
{
    if (!m_memoryDetails)
        m_memoryDetails = std::make_unique<TMXMemoryDetails>(this);
    // An empty map is passed as a null pointer, so the window can tell "no information" from a
    // filled map. Otherwise the pointer refers to the caller's map.
    m_memoryDetails->showDetailWindow(storageInformation.isEmpty() ? nullptr : &storageInformation);
}

bool TMXDeviceDataDialogs::isDeviceReadyForWrite(const QByteArray& data)
{
    // The pane can be null, so this and the forwarding methods below test it each time: actions
    // then do nothing, and questions answer false, which makes the dialogs give up the upload.
    TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView();
    return page && page->isDeviceReadyForWrite(data);
}

void TMXDeviceDataDialogs::showDownloadingWindow(const QString& filePath, qint64 fileSize)
{
    if (TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView())
        page->showDownloadingWindow(filePath, fileSize);
}

void TMXDeviceDataDialogs::enableOKButton()
{
    if (TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView())
        page->enableOKButton();
}

bool TMXDeviceDataDialogs::printList(const QString& kind)
{
    TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView();
    return page && page->printList(kind);
}

void TMXDeviceDataDialogs::handleFontAndFormInformationButton(const QString& sender)
{
    if (TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView())
        page->handleFontAndFormInformationButton(sender);
}

void TMXDeviceDataDialogs::handleFontAndMacroInformationButton(const QString& sender)
{
    if (TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView())
        page->handleFontAndMacroInformationButton(sender);
}

bool TMXDeviceDataDialogs::authenticateWithEmptySettingsDocument()
{
    return TMXSettingXML::authenticateAndSendXMLData(TMXSettingXML::emptyDocument());
}
