/*
 * Carries out application-wide actions for the other windows: translated texts and alerts, a modal
 * progress display, starting companion programs, help pages, termination, and the default entries
 * in the preferences. One controller at a time is reachable through a shared pointer, which the
 * static helpers use and can do without. Actions on a printer first fetch the current selection
 * and quietly do nothing when there is none. Preference updates read a whole dictionary, change a
 * copy and save it again under the same key, so the neighbouring entries survive.
 */
#include "app/TMXAppController.h"

#include "app/StringReplaceExtension.h"
#include "app/TMXDaemonManagerControl.h"
#include "app/TMXDeviceURL.h"
#include "app/TMXFeatureServices.h"
#include "app/TMXPreferenceFile.h"
#include "app/TMXServiceReplyRouter.h"
#include "app/TMXServiceRequest.h"
#include "app/TMXShellConstants.h"
#include "app/TMXShellSelection.h"
#include "app/TMXTransparentWindow.h"
#include "app/TMXUserResources.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXModelInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBStatus.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemRoot.h"
#include "platform/core/UserFolders.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/SpinningIndicator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// Set by the constructor and cleared by the destructor, so it is null before the first controller
// exists and after the current one is gone.
std::atomic<TMXAppController*> gSharedController{nullptr};

// The wide colon used in East Asian text; a translation that ends with it must not get a second
// colon.
constexpr QChar kFullWidthColon(0xFF1A);
constexpr int kIndicatorSide = 25;

// The translation steps around a lookup: trim, choose the appended character, look up, append, trim.
QString localize(const QString& key, const QString& appendCharacter,
                 const std::function<QString(const QString&)>& lookup)
{
    if (key.isEmpty())
        return QStringLiteral("");
    const QString trimmed = StringReplaceExtension::trimStartAndEndWhiteSpaces(key);
    QString character = appendCharacter;
    // Only a null character is chosen from the key; an empty but non-null one stays empty. For
    // "Status:" the character becomes ":", and if the lookup gives "Status" without a colon, the
    // result is "Status :".
    if (character.isNull() && trimmed.endsWith(QLatin1Char(':')))
        character = QStringLiteral(":");
    QString text = lookup(trimmed);
    // An empty translation stays empty, so a missing text does not show up as a lone colon.
    if (!character.isNull() && !text.isEmpty() && !text.endsWith(QLatin1Char(':'))
        && !text.endsWith(kFullWidthColon))
        text += QLatin1Char(' ') + character;
    // When the character is empty but not null, the step above adds just a space, which this trim
    // takes off again.
    return StringReplaceExtension::trimStartAndEndWhiteSpaces(text);
}

// A USB printer is recognised by a fixed marker stored in place of its network address. A printer
// without its info object counts as not USB.
bool isUSB(const TMXPrinter& printer)
{
    return printer.printerInfo() && printer.printerInfo()->primaryIPAddress() == TMX::kUSBPortAddress;
}

bool isInstalled(const QString& executable)
{
    const QFileInfo info(executable);
    // Both tests are needed, because a folder that can be entered also passes as executable.
    return info.isFile() && info.isExecutable();
}

void launchIfInstalled(const QString& absolutePath, const QStringList& arguments)
{
    // A companion that is not installed is not started, and nothing is said.
    const QString executable = SystemRoot::resolve(absolutePath);
    // The check and the launch use the same resolved path, so the program tested is the program
    // started.
    if (isInstalled(executable))
        DesktopServices::instance().launchProgram(executable, arguments);
}

QVariantMap directApplicationEntry(const QString& name, const QString& image)
{
    return {{TMXShell::kDirectApplicationNameKey, name},
            {TMXShell::kDirectApplicationImageKey, image},
            {TMXShell::kDirectApplicationPathKey, QString(TMXShell::kKorvanePictoraBundle)}};
}

} // namespace

TMXAppController::TMXAppController(QObject* parent)
    : QObject(parent)
    , m_serviceReplyRouter(std::make_unique<TMXServiceReplyRouter>())
    , m_exitHandler([] { QCoreApplication::exit(0); })
{
    // The controller built last becomes the shared one, even if an earlier one still exists.
    gSharedController = this;
}

TMXAppController::~TMXAppController()
{
    TMXAppController* self = this;
    // Clears the shared pointer only if it still names this object, so destroying an older
    // controller does not unregister a newer one. The local copy is needed because a failed
    // exchange writes the current value into it.
    gSharedController.compare_exchange_strong(self, nullptr);
}

TMXAppController* TMXAppController::sharedAppController()
{
    return gSharedController.load();
}

QString TMXAppController::fetchLocalizedString(const QString& key, const QString& appendCharacter) const
{
    return localize(key, appendCharacter,
                    [this](const QString& text) { return m_languageTranslator.getLocalizedString(text); });
}

QString TMXAppController::translated(const QString& key, const QString& appendCharacter)
{
    if (const TMXAppController* controller = sharedAppController())
        return controller->fetchLocalizedString(key, appendCharacter);
    // Without a controller the key serves as its own translation, but trimming and appending still
    // apply: " Ready: " becomes "Ready:", and "Ready" with ":" becomes "Ready :".
    return localize(key, appendCharacter, [](const QString& text) { return text; });
}

int TMXAppController::runTMXAlertPanelWithMessage(const QString& message)
{
    DesktopServices::Alert alert;
    // The title is used as it is; runTMXAlertPanelWithTitle() translates the application name as
    // well.
    alert.title = TMXApplicationData::getApplicationName();
    alert.message = translated(message);
    return DesktopServices::instance().runAlert(alert);
}

int TMXAppController::runTMXAlertPanelWithTitle(const QString& title, const QString& message,
                                                const QString& defaultButtonName,
                                                const QString& alternateButtonName,
                                                const QString& otherButtonName,
                                                const QString& appendCharacters)
{
    // A null name has to stay null. translated() turns it into an empty, non-null string, and an
    // omitted button could then no longer be told from one with an empty name.
    const auto button = [](const QString& name) { return name.isNull() ? QString() : translated(name); };
    DesktopServices::Alert alert;
    alert.title = translated(title.isNull() ? TMXApplicationData::getApplicationName() : title);
    alert.message = message.isNull() ? QStringLiteral("") : translated(message, appendCharacters);
    alert.defaultButton = button(defaultButtonName);
    alert.alternateButton = button(alternateButtonName);
    alert.otherButton = button(otherButtonName);
    return DesktopServices::instance().runAlert(alert);
}

// Shows the indicator for as long as m_progressRun runs. Without a window there is no spinning
// indicator, but the modal stage is shown and the run started all the same.
void TMXAppController::showProgressIndicatorOnWindow(QWidget* window)
{
    if (window) {
        auto* indicator = new SpinningIndicator(window);
        LowerLeftFrame::setFrame(
            indicator,
            QRectF(window->width() / 2.0, window->height() / 2.0, kIndicatorSide, kIndicatorSide));
        indicator->startAnimation();
        m_loadInfoIndicator = indicator;
    }
    // The modal stage: a borderless, see-through window that keeps the user out of the other windows.
    if (!m_progressIndicatorWindow)
        m_progressIndicatorWindow = std::make_unique<TMXTransparentWindow>();
    // Qt applies a change of modality only when a window is shown, so this has to come before
    // show(). The size of one pixel does not matter, since an application-modal window blocks
    // input to the other windows whatever its size.
    m_progressIndicatorWindow->setWindowModality(Qt::ApplicationModal);
    m_progressIndicatorWindow->resize(1, 1);
    if (window)
        m_progressIndicatorWindow->move(window->mapToGlobal(window->rect().center()));
    m_progressIndicatorWindow->show();

    // The display is taken down as soon as run() returns, so this call is what keeps it on screen.
    // removeProgressIndicator() calls end() on the same run.
    m_progressRun.run();
    tearDownProgressIndicator();
}

void TMXAppController::removeProgressIndicator()
{
    m_progressRun.end();
    // The showing call tears down too once its run is over. Whichever comes second finds the
    // indicator pointer cleared and has nothing left to delete.
    tearDownProgressIndicator();
    if (m_normalWindow && m_normalWindow->isVisible())
        m_normalWindow->activateWindow();
}

void TMXAppController::endShownProgressIndicator()
{
    TMXAppController* controller = sharedAppController();
    // Without this test, a call with nothing on display would still bring the normal window to the
    // front.
    if (controller && controller->isProgressIndicatorShown())
        controller->removeProgressIndicator();
}

// Can be called repeatedly. The stage window is only hidden, so the next display reuses it, while
// the indicator is created anew each time.
void TMXAppController::tearDownProgressIndicator()
{
    if (m_progressIndicatorWindow)
        m_progressIndicatorWindow->hide();
    if (m_loadInfoIndicator) {
        m_loadInfoIndicator->stopAnimation();
        m_loadInfoIndicator->hide();
        // Deletion waits for the event loop, so events of the indicator that are still being
        // handled can finish first. Clearing the pointer afterwards keeps a second teardown from
        // touching it.
        m_loadInfoIndicator->deleteLater();
        m_loadInfoIndicator.clear();
    }
}

void TMXAppController::notifyDeamon(const QString& command, const QString& settingName,
                                    const QVariant& infoDict)
{
    TMXServiceRequest::send(TMXShell::kDev2PCNotificationCenter, command, settingName, infoDict);
}

TMXAppController::TerminateReply TMXAppController::applicationShouldTerminate()
{
    TMXDaemonManagerControl& daemonManager = TMXFeatureServices::instance().sharedDaemonManager();
    // The quit may go ahead once the query is complete or when no daemon is running. The completed
    // query is tested first, which spares the check for a running daemon.
    if (daemonManager.isQueryComplete() || !daemonManager.checkIfDaemonRunning())
        return TerminateReply::TerminateNow;
    // Asks the daemon in quit mode and leaves the application running. The exit handler is not
    // called from here; terminate() has to be called again and goes through once isQueryComplete()
    // holds.
    daemonManager.queryDaemon(TMXDaemonManagerControl::kModeQuit);
    return TerminateReply::TerminateLater;
}

void TMXAppController::terminate()
{
    // The flag is tested first, so that a repeated call during termination neither queries the
    // daemon again nor runs the exit handler twice.
    if (m_isTerminating || applicationShouldTerminate() != TerminateReply::TerminateNow)
        return;
    // Set before the handler runs, because the handler may lead back into terminate().
    m_isTerminating = true;
    m_exitHandler();
}

// Maps a menu tag to a companion program or to the printer's web page. An unknown tag, or a
// missing printer where one is needed, does nothing.
void TMXAppController::launchDirectMenuApp(int tag)
{
    const std::shared_ptr<TMXPrinter> printer = TMXShellSelection::printerListSelection();
    switch (tag) {
    case TMXShell::kPictoraTag:
        launchPictora(nullptr);
        break;
    case TMXShell::kKorvanePictoraTag:
        launchIfInstalled(TMXShell::kKorvanePictoraExecutable, {});
        break;
    case TMXShell::kWebServiceTag:
        if (printer && printer->printerInfo()) {
            // The address comes from the device: only a host name or an address makes a URL.
            const QUrl url = TMXDeviceURL::httpURL(printer->printerInfo()->primaryIPAddress());
            if (url.isValid())
                DesktopServices::instance().openUrl(url);
        }
        break;
    case TMXShell::kChromiraTag:
        launchChromira(printer);
        break;
    default:
        break;
    }
}

void TMXAppController::launchPictora(QObject*)
{
    const std::shared_ptr<TMXPrinter> printer = TMXShellSelection::printerListSelection();
    if (!printer || !printer->printerInfo())
        return;
    const TMXPrinterInfo& info = *printer->printerInfo();
    QStringList arguments{QStringLiteral("-MODE:KJIP")};
    // For a USB printer the address field holds only the marker, which locates nothing, so the
    // device is named by vendor ID, product ID and serial number instead.
    if (isUSB(*printer))
        arguments << QStringLiteral("-PORT:USB") << QStringLiteral("-VID:%1").arg(info.VID())
                  << QStringLiteral("-PID:%1").arg(info.PID())
                  << QStringLiteral("-SERIAL:") + info.serialNumber();
    else
        arguments << QStringLiteral("-PORT:NW") << QStringLiteral("-IP:") + info.primaryIPAddress();
    // Every argument is a list element of its own, so a model name with spaces still arrives as
    // one argument.
    arguments << QStringLiteral("-MODEL:") + info.modelName();
    launchIfInstalled(QString(TMXShell::kPictoraExecutableFormat).arg(TMXApplicationData::getVendorName()),
                      arguments);
}

void TMXAppController::launchChromira(const std::shared_ptr<TMXPrinter>& printer)
{
    if (printer)
        launchIfInstalled(TMXShell::kChromiraExecutable, {QStringLiteral("-p:") + printer->printerName()});
}

bool TMXAppController::isPictoraAppPresent() const
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor != TMX::kVendorVorn && vendor != TMX::kVendorKorvane)
        return false;
    // The bundle is a folder, hence the test for a directory and not for a file. Other vendors
    // have already been turned away without a look at the disk.
    return QFileInfo(SystemRoot::resolve(QString(TMXShell::kPictoraBundleFormat).arg(vendor))).isDir();
}

void TMXAppController::updatePrinterStatus()
{
    const std::shared_ptr<TMXPrinter> printer = TMXShellSelection::dataModelSelection();
    if (!printer || !printer->printerInfo())
        return;
    // The marker in the address field also decides how the status is asked for: over USB for a
    // local device, over SNMP for the rest.
    const int status = isUSB(*printer) ? TMXUSBStatus::getUSBPrinterStatus(*printer)
                                       : TMXSNMPDeviceInfo::getPrinterStatus(*printer);
    printer->printerInfo()->setPrinterStatus(status);
}

// Opens the manual for the selected model in the current language. Every condition has to hold: an
// active printer, the one vendor handled here, a known manual path and an existing file; otherwise
// the click has no effect.
void TMXAppController::guideButtonClicked(QObject*)
{
    const std::shared_ptr<TMXPrinter> printer = TMXShellSelection::dataModelSelection();
    if (!printer || !printer->printerInfo() || !printer->printerInfo()->isPrinterActive())
        return;
    if (TMXApplicationData::getVendorName() != TMX::kVendorVorn)
        return;
    const QString manual = TMXModelInfo::getManualPath(printer->printerInfo()->modelName());
    if (manual.isEmpty())
        return;
    // The three texts are filled in by a single arg() call, so a percent sign inside the manual
    // path is not taken for a placeholder.
    const QString guide = QString(TMXShell::kVornGuideFormat)
                              .arg(manual, m_languageTranslator.getExpandedLauguage(),
                                   m_languageTranslator.getLauguageSetting());
    if (QFileInfo(guide).isFile())
        DesktopServices::instance().openFile(guide);
}

QString TMXAppController::getGuideButtonTitleForPrinterError() const
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor == TMX::kVendorKorvane)
        return fetchLocalizedString(QStringLiteral("Troubleshooting Guide"));
    if (vendor == TMX::kVendorVorn)
        return fetchLocalizedString(QStringLiteral("User's Guide"));
    return QStringLiteral("");
}

void TMXAppController::openHelpString(const QString& helpString)
{
    // The first hash sign splits file and anchor: in "page.html#setup" it is at 9, so left(9)
    // gives "page.html" and mid(10) gives "setup". Any further hash signs stay in the anchor.
    const qsizetype hash = helpString.indexOf(QLatin1Char('#'));
    if (hash < 0)
        DesktopServices::instance().openFile(helpString);
    else
        DesktopServices::instance().openFileAtAnchor(helpString.left(hash), helpString.mid(hash + 1));
}

void TMXAppController::showAboutPanel(QObject*)
{
    DesktopServices::instance().showAboutPanel(
        TMXApplicationData::getApplicationName(),
        Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString());
}

void TMXAppController::showHelpGuide(QObject*)
{
    const QString folder = TMXModelInfo::getApplicationPath();
    // The folder and the page name are joined without a separator, so one of the two has to bring
    // it along.
    QString page
        = folder + QString(TMXShell::kHelpStartPageFormat).arg(m_languageTranslator.getLauguageSetting());
    // When there is no page in the current language, the English one is tried; the alert appears
    // only if that is missing too.
    if (!QFileInfo(page).isFile())
        page = folder + QString(TMXShell::kHelpStartPageFormat).arg(QStringLiteral("EN"));
    if (!QFileInfo(page).isFile()) {
        runTMXAlertPanelWithMessage(QStringLiteral("Help guide is unavailable."));
        return;
    }
    DesktopServices::instance().openFile(page);
}

QVariant TMXAppController::getValueFromPreferencesforKey(const QString& key) const
{
    return TMXPreferenceFile::valueForKey(key);
}

void TMXAppController::saveToPreferences(const QVariant& value, const QString& key)
{
    TMXPreferenceFile::saveValue(value, key);
}

TMXAppInfoArray TMXAppController::getObjectArrayFromPreferences(const QVariantList& entries)
{
    TMXAppInfoArray applications;
    for (const QVariant& entry : entries) {
        // An entry that is not a dictionary becomes an empty map and is still added, as an
        // application without name and path.
        const QVariantMap fields = entry.toMap();
        auto application = std::make_shared<TMXUserDirectMenuAppInfo>();
        application->setFilePath(fields.value(TMXShell::kAppPathKey).toString());
        application->setApplicationName(fields.value(TMXShell::kAppNameKey).toString());
        const QString icon = fields.value(TMXShell::kAppIconPathKey).toString();
        // A missing icon key gives a null string, which is kept as null; a stored but empty path
        // gets the default icon. Saving the list again then writes the default path in place of
        // the empty one.
        application->setIconImagePath(icon.isEmpty() && !icon.isNull() ? QString(TMXShell::kDefaultAppIcon)
                                                                       : icon);
        applications.append(application);
    }
    return applications;
}

// The reverse of getObjectArrayFromPreferences(), using the same three keys; a field added to one
// has to be added to the other.
QVariantList TMXAppController::getDataToSaveForApplicationManagement(const TMXAppInfoArray& applications)
{
    QVariantList entries;
    for (const auto& application : applications)
        entries.append(QVariantMap{{TMXShell::kAppPathKey, application->mFilePath()},
                                   {TMXShell::kAppIconPathKey, application->mIconImagePath()},
                                   {TMXShell::kAppNameKey, application->mApplicationName()}});
    return entries;
}

bool TMXAppController::containsApplicationWithName(const QString& name, const TMXAppInfoArray& applications)
{
    // The comparison is exact and case-sensitive, so a name that differs only in case counts as
    // another application.
    return std::any_of(applications.cbegin(), applications.cend(),
                       [&name](const auto& application) { return application->mApplicationName() == name; });
}

void TMXAppController::removeOldVornPrinter()
{
    QVariantMap management = getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey).toMap();
    if (management.isEmpty())
        return;
    // Works on its own copy of the list and removes the first match only; a second entry of the
    // same name would stay.
    const auto withoutOldEntry = [](QVariantList entries) {
        const auto old = std::find_if(entries.begin(), entries.end(), [](const QVariant& entry) {
            return entry.toMap().value(TMXShell::kAppNameKey).toString() == TMXShell::kOldVornPrinterName;
        });
        if (old != entries.end())
            entries.erase(old);
        return entries;
    };
    const QVariantList box
        = withoutOldEntry(management.value(TMXShell::kApplicationBoxPreferenceKey).toList());
    const QVariantList list
        = withoutOldEntry(management.value(TMXShell::kApplicationListPreferenceKey).toList());
    // An array left empty is not stored: the dictionary keeps the one it had.
    if (!box.isEmpty())
        management.insert(TMXShell::kApplicationBoxPreferenceKey, box);
    if (!list.isEmpty())
        management.insert(TMXShell::kApplicationListPreferenceKey, list);
    // Saved even when neither list held the old entry.
    saveToPreferences(management, TMXShell::kApplicationManagementKey);
}

// Sees to it that the default applications are in the stored box, and saves only if something was
// added. With both applications wanted, a stored box [A] that lacks them becomes [supplies, A] and
// then [vendor, supplies, A], because each is put in front.
void TMXAppController::validateDefaultApplication()
{
    QVariantMap management = getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey).toMap();
    const QVariant storedBox = management.value(TMXShell::kApplicationBoxPreferenceKey);
    const bool orderSupplies = TMXApplicationData::shouldIncludeOrderSupplies();
    const bool printerApplication = TMXApplicationData::shouldIncludePrinterApplication();
    TMXAppInfoArray box;
    bool changed = false;
    // Tests the type and not the contents, so a stored empty box is not taken for a missing one.
    // Only a box that was never stored, or is no list, is built from scratch.
    if (storedBox.typeId() == QMetaType::QVariantList) {
        box = getObjectArrayFromPreferences(storedBox.toList());
        if (orderSupplies && !containsApplicationWithName(TMX::kOrderSuppliesName, box)) {
            box.prepend(TMXApplicationData::getOrderSuppliesApp());
            changed = true;
        }
    } else {
        if (orderSupplies)
            box.append(TMXApplicationData::getOrderSuppliesApp());
        if (printerApplication)
            box.append(TMXApplicationData::getVendorPrinterApp());
        // Set even if neither application is wanted, so that an empty box is stored as well.
        changed = true;
    }

    const QString vendorEntryName = TMXApplicationData::getPrinterApplicationName();
    const QVariant storedList = management.value(TMXShell::kApplicationListPreferenceKey);
    // The vendor's application may be in the list instead of the box. Either place counts as
    // present, which prevents a second entry.
    const bool inList = storedList.typeId() == QMetaType::QVariantList
        && containsApplicationWithName(vendorEntryName, getObjectArrayFromPreferences(storedList.toList()));
    if (printerApplication && !inList && !containsApplicationWithName(vendorEntryName, box)) {
        box.prepend(TMXApplicationData::getVendorPrinterApp());
        changed = true;
    }

    if (!changed)
        return;
    management.insert(TMXShell::kApplicationBoxPreferenceKey, getDataToSaveForApplicationManagement(box));
    saveToPreferences(management, TMXShell::kApplicationManagementKey);
}

void TMXAppController::saveDefaultProfileToPreferences()
{
    // One stored profile is enough to leave the preference alone, whatever that profile holds.
    if (!getValueFromPreferencesforKey(TMXShell::kProfileDetailsKey).toList().isEmpty())
        return;
    QVariantMap profile = TMXFeatureServices::instance().defaultScanSettings();
    // Without shipped defaults there is no profile to store; the next launch tries again.
    if (profile.isEmpty())
        return;
    // Replaces a save folder that came with the shipped defaults by the user's own documents
    // folder.
    profile.insert(TMXShell::kSaveToKey, QFileInfo(UserFolders::documents()).filePath());
    // The profile is wrapped in a list because the check above reads the value with toList(). A
    // bare dictionary would read as an empty list there, and the stored profile would be
    // overwritten.
    saveToPreferences(QVariantList{profile}, TMXShell::kProfileDetailsKey);
}

void TMXAppController::loadInitailApplications()
{
    // A null path means that no such file was found; an existing one is left as it is, so the two
    // starting entries below are written only when there is none.
    if (!TMXUserResources::pathForReading(TMXShell::kDirectApplicationFile).isNull())
        return;
    // A failed write leaves the file missing; the companion strip then uses what it has.
    if (!TMXUserResources::makeWritableFolder())
        return;
    PropertyList::writeFile(
        TMXUserResources::writablePath(TMXShell::kDirectApplicationFile),
        QVariantMap{
            {TMXShell::kPictoraName,
             directApplicationEntry(TMXShell::kPictoraName, TMXShell::kPictoraImage)},
            {TMXShell::kMeridoxWebServiceName,
             directApplicationEntry(TMXShell::kMeridoxWebServiceName, TMXShell::kMeridoxWebServiceImage)}});
}
