/*
 * Carries settings documents between a device and the program. getTMXXMLForPrinter takes the bytes
 * from a local file, USB or HTTP and parses them. saveTMXXMLForPrinter sends a document over USB,
 * or hands it to authenticateAndSendXMLData, which repeats the upload while the device refuses the
 * login. Sending works on the data model's selected printer and runs the transfer on a worker
 * during a modal wait, so what the worker uses is copied or shared.
 */
#include "settings/TMXSettingXML.h"

#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/TMXAdvanceWindowControl.h"
#include "app/shell/TMXShellServices.h"
#include "model/HTTPUpload.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXDownloader.h"
#include "model/TMXLoginPrompt.h"
#include "model/TMXModelInfo.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Bundle.h"
#include "platform/core/FolderCleaner.h"
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFile>

using namespace TMXSettings;

namespace {

// Not owned and shared by all uploads: it has to be set back to null before the prompt is deleted.
TMXLoginPrompt* gLoginPrompt = nullptr;

bool infoFlagIsOne(const QLatin1String& key)
{
    // Only the exact text "1" switches an option on; "true" or "YES" leaves it off.
    return Bundle::main().objectForInfoDictionaryKey(key).toString() == QLatin1String("1");
}

// Replaces the file atomically; a copy for the user's inspection, so a failure is not the caller's.
void writeCopy(const QString& name, const QByteArray& bytes)
{
    // The folder is empty when the application name cannot serve as a path component; no copy is
    // written then.
    const QString folder = TMXSettingXML::settingsFileFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // The documents carry the device's passwords as typed: readable by the user alone.
    AtomicFile::write(folder + QLatin1Char('/') + name, bytes, AtomicFile::Access::OwnerOnly);
}

// Where a modal wait of the settings page shows: over the advanced window.
QWidget* waitingWindow()
{
    TMXAdvanceWindowControl* window = TMXShellServices::instance().advanceWindow();
    return window ? window->mWindow() : nullptr;
}

// A wait that was cancelled or ran out leaves the upload to its worker: it counts as failed.
int runUpload(const std::shared_ptr<HTTPUpload>& upload)
{
    const std::optional<int> state = TMXShellServices::waitModal(waitingWindow(), [upload] {
        upload->checkLogin([] {});
        return upload->nHttpState();
    });
    // kFailed differs from kAuthorizationError, so a cancelled wait also ends the login loop.
    return state.value_or(HTTPUpload::kFailed);
}

} // namespace

QString TMXSettingXML::saveDocument(const QString& fragments)
{
    // The fragments go in as they are, so they must already be well-formed, escaped XML.
    return QString(kXMLDeclaration) + kSaveDocumentStart + fragments + kSaveDocumentEnd;
}

QString TMXSettingXML::emptyDocument()
{
    return saveDocument(QString());
}

QString TMXSettingXML::buttonPressDocument(const QString& controlName)
{
    // The name becomes an element name directly, so it must be a valid one.
    return QString(kXMLDeclaration) + kButtonDocumentStart + QLatin1Char('<') + controlName
        + kButtonPressedValue + kButtonDocumentEnd;
}

QString TMXSettingXML::settingsFileFolder()
{
    const QString application = TMXApplicationData::getApplicationName();
    if (!FolderCleaner::isSafeComponent(application))
        return {};
    return UserFolders::applicationSupport() + QLatin1Char('/') + application;
}

QString TMXSettingXML::localSettingsFilePath()
{
    // No slash is added: the application path is taken to end in one.
    return TMXModelInfo::getApplicationPath() + kSettingsFileName;
}

TMXXMLElement TMXSettingXML::getTMXXMLForPrinter(
    const std::shared_ptr<TMXPrinter>& printer, TMXDocumentRefusal* refusal)
{
    // Set first, so that each early return below reports that no document came; parsing may then
    // replace it.
    if (refusal)
        *refusal = TMXDocumentRefusal::NoDocument;
    QByteArray bytes;
    // In this mode the printer is not looked at and may be null, and no copy is written.
    if (infoFlagIsOne(kUseSettingsFileKey)) {
        QFile file(localSettingsFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One byte past the limit is enough to refuse the file.
        bytes = file.read(TMXDocumentLimits::kMaximumDocumentSize + 1);
    } else {
        if (!printer || !printer->deviceConfig() || !printer->printerInfo())
            return {};
        const TMXPrinterInfo& info = *printer->printerInfo();
        if (printer->deviceConfig()->isUSB()) {
            // -1 marks an id that is not known; no transfer is tried with it.
            if (info.VID() == -1 || info.PID() == -1)
                return {};
            bytes = TMXUSBIOManager::getTMXXml(info.VID(), info.PID(), info.serialNumber());
        } else {
            const QString address = info.primaryIPAddress();
            if (!TMXNetAddress::isNetworkAddress(address))
                return {};
            bytes = TMXDownloader::downloadURL(TMXNetAddress::httpURL(address, TMX::kTMXXMLPath));
        }
        // Checked before the copy is written, so a failed fetch does not replace the last good
        // copy with an empty file.
        if (bytes.isEmpty())
            return {};
        if (infoFlagIsOne(TMX::kInfoWriteSettingsFile))
            writeCopy(kSettingsFileName, bytes);
    }
    return TMXXMLElement::parseDocument(bytes, refusal);
}

bool TMXSettingXML::saveTMXXMLForPrinter(const std::shared_ptr<TMXPrinter>& printer, const QString& document)
{
    // Only a null string is refused; an empty one that is not null goes on.
    if (document.isNull())
        return false;
    // Written before any check of the device, so the copy exists even when sending fails.
    if (infoFlagIsOne(TMX::kInfoWriteSettingsFile))
        writeCopy(kUpdatedSettingsFileName, document.toUtf8());
    // The document goes to the selected printer; the printer passed in only decides below which
    // USB call is used.
    const auto selected = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!selected || !selected->deviceConfig() || !selected->printerInfo())
        return false;
    if (!selected->deviceConfig()->isUSB())
        return authenticateAndSendXMLData(document);

    // Copied out on the main thread, because the worker may still run after a cancelled wait and
    // must not read the printer then.
    const int vid = selected->printerInfo()->VID();
    const int pid = selected->printerInfo()->PID();
    const QString serial = selected->printerInfo()->serialNumber();
    if (vid == -1 || pid == -1)
        return false;
    // A null printer or configuration counts as not supported and leads to setPSUXml.
    const bool tmxSupported
        = printer && printer->deviceConfig() && printer->deviceConfig()->isTMXSupported();
    return TMXShellServices::waitModal(waitingWindow(), [vid, pid, serial, document, tmxSupported] {
        return tmxSupported ? TMXUSBIOManager::setTMXXml(vid, pid, document, serial)
                            : TMXUSBIOManager::setPSUXml(vid, pid, document, serial);
    }).value_or(false);
}

bool TMXSettingXML::authenticateAndSendXMLData(const QString& document)
{
    const auto printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!printer || !printer->deviceConfig() || !printer->printerInfo())
        return false;
    // The login lives in the device configuration, so a name or password changed below is still
    // changed after this call.
    TMXDeviceConfig& config = *printer->deviceConfig();
    const QString address = printer->printerInfo()->primaryIPAddress();
    if (!TMXNetAddress::isNetworkAddress(address))
        return false;

    // Shared with the worker of each attempt, which may outlive a wait the user cancelled.
    const auto upload
        = std::make_shared<HTTPUpload>(TMXNetAddress::httpURL(address, TMX::kStoreTMXPath), printer);
    // The first attempt carries the login only when both parts are known.
    upload->setBAuthorization(!config.userID().isEmpty() && !config.userPassword().isEmpty());
    upload->setDataToSend(document);
    int state = runUpload(upload);
    // Only a refused login asks for one; any other failure is final.
    for (int pass = 0; state == HTTPUpload::kAuthorizationError; ++pass) {
        // With a stored login that was refused, pass 0 sends it once more without asking. If that
        // is refused too, the name is emptied at the end of the pass, so pass 1 drops the password
        // and opens the prompt. Without a stored name, pass 0 already asks.
        if (pass == 0)
            upload->setBAuthorization(true);
        else
            config.setUserPassword(QString());
        // A cancel left over from an earlier prompt would otherwise end the loop at once.
        config.setIsLoginCancelled(false);
        if (config.userID().isEmpty()) {
            if (gLoginPrompt)
                gLoginPrompt->loadLoginWindow(*printer);
            else
                config.setIsLoginCancelled(true);
        }
        if (config.isLoginCancelled())
            return false;
        // A prompt that closes with neither a name nor a cancel sends nothing; the state stays
        // refused and the next pass asks again.
        if (!config.userID().isEmpty()) {
            // The same upload object is used again, so the last refusal has to be cleared first.
            upload->setHttpState(HTTPUpload::kRunning);
            state = runUpload(upload);
            if (state == HTTPUpload::kComplete)
                return true;
        }
        // An empty name is what makes the next pass open the prompt.
        config.setUserID(QString());
    }
    return state == HTTPUpload::kComplete;
}

void TMXSettingXML::setLoginPrompt(TMXLoginPrompt* prompt)
{
    gLoginPrompt = prompt;
}
