#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXDeviceSetting.h"

#include "app/shell/TMXDeviceSettingsPane.h"
#include "platform/gui/WorkerSlot.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class TMXDependencyNotification;
class TMXEditBoxControl;
template <typename Sender>
struct Notification;

// The device-settings pane of the advanced window: one tab per page of the selected printer's settings
// document and, in the shown tab, a scrolling stack of its setting views over Save and Default. It keeps
// the dependent views consistent through the document's rules, validates and sends the page back to the
// device, and serves the storage dialogs. Main thread only; device work runs on workers: the document is
// read while the pane shows progress, the storage operations wait modally (cancellable, with a deadline).
class TMXDeviceSettingsView : public TMXDeviceSettingsPane
{
public:
    explicit TMXDeviceSettingsView(QWidget* parent = nullptr);
    ~TMXDeviceSettingsView() override;

    // The pane that the setting views report to; null while there is none.
    static TMXDeviceSettingsView* sharedSettingsView();

    // Loading and layout.
    // Reads the selected printer's settings document on a worker, with progress on the pane, and shows it
    // (a later reload supersedes an earlier one); then() runs after it is shown. Returns at once.
    void updatePage() override;
    void reloadPage(std::function<void()> then);
    bool isLoadingPage() const { return m_pageLoad.isBusy(); }
    void refreshAddressBook();
    // A null document removes the tabs, and shows the message pane when it was refused for a limit.
    void updatePageInformation(
        const TMXXMLElement& documentElement, TMXDocumentRefusal refusal = TMXDocumentRefusal::None);
    void createChildren();
    void childViewSizeChanged();
    void viewDidEndLiveResize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QScrollArea* controlsView() override { return m_controlsView; }
    QWidget* documentView() const { return m_documentView; }
    QTabBar* settingsTabView() const { return m_settingsTabView; }
    QPushButton* saveSettingsButton() const { return m_saveSettingsButton; }
    QPushButton* defaultSettingsButton() const { return m_defaultSettingsButton; }
    const QList<TMXView*>& childViews() const { return m_childViews; }
    const TMXValueMap& registerdControls() const { return m_registerdControls; }
    void setRegisterdControls(const TMXValueMap& controls) { m_registerdControls = controls; }
    const TMXValueMap& previousControlValues() const { return m_previousControlValues; }
    void setPreviousControlValues(const TMXValueMap& values) { m_previousControlValues = values; }
    void getAllChildViews(TMXViewMap& views) const;
    // Control name to view over the shown tab, nested views included. Made again only when the set of views
    // changes (childViewsChanged: a tab is built, a dialog opens or closes), never per lookup.
    const TMXViewMap& registry() const;
    void childViewsChanged();
    // The settings page that holds the view; null when none does.
    static TMXDeviceSettingsView* pageOf(const QWidget* view);
    void updateControlCurrentValues(TMXValueMap& values) const;
    static QString getControlNameForControl(const QWidget* notificationObject);
    // The page of the selected tab in the selected printer's model; null for none.
    std::shared_ptr<TMXPage> selectedPage() const;

    // Saving, defaults, the dependency engine and the device login.
    void saveSetting();
    void setDefaultValues();
    bool pageChangeShowAlert() override;
    void resetIsModified() override;
    void updateDependentControlsForSender(const QString& senderName, const QString& currentEvent);
    void preserveCurrentControlValues();
    void preserveCurrentControlValuesForSender(const QString& controlName);
    void revertValueForControlName(const QString& controlName);
    void showWindowForControlName(const QString& controlName, const QString& senderName);
    void sendPrintXMLForButtonControlName(const QString& controlName);
    bool checkForIPAddressChange();
    void updatePrinterIP();
    void revertSettings(bool saved);
    bool isDirty();
    bool isViolation();
    bool handleEventsForSender(const QString& controlName);
    void tmxControlValueChanged(const Notification<QWidget>& notification);
    void tmxUpdateDependentControlValue(const Notification<TMXDependencyNotification>& notification);

    // Validation.
    bool validateValues();
    bool validateAllIPAddressControls();
    bool validateIPaddressGatewaySubnetMask();
    static bool isValueWithinMaxLimit(TMXEditBoxControl* view);
    static QString isValueContainsUnallowedCharacters(TMXEditBoxControl* view, const QString& allowedSet);
    bool isValidStartDate(const QString& startName, const QString& endName);
    QString getCurrentValueOfControl(const QString& controlName) const;

    // Storage, fonts, forms, macros and uploads.
    void handleFontAndMacroInformationButton(const QString& sender);
    void handleFontAndFormInformationButton(const QString& sender);
    void handleStorageInformationButton();
    bool isDeviceReadyForWrite(const QByteArray& data);
    int getDeviceStatus();
    int getAvailableMemory();
    bool printList(const QString& kind);
    // The 50-byte print-list command for the kind.
    static QByteArray printListCommand(const QString& kind);
    // The upload-progress window; the dialogs call these around their upload worker, on the main thread.
    void showDownloadingWindow(const QString& fileName, qint64 fileSize);
    void updatePercentageBytesWritten(const Notification<void>& notification);
    void enableOKButton();
    void downloadingOK();
    QWidget* downloadingWindow() const { return m_downloadingWindow; }

private:
    bool isAddressBookPage(const std::shared_ptr<TMXPage>& page) const;
    static bool pageIs(const std::shared_ptr<TMXPage>& page, const QLatin1String& name);
    bool isTMXVersionSupported(const TMXDeviceSetting& setting) const;
    void currentValues(TMXValueMap& values, const QString& senderName = {}, const QString& event = {}) const;
    void tabSelected(int index);
    void removeAllTabs();
    // In place of the page, in the advanced window's message pane.
    void showMessage(const QString& message);
    // In the pane's place: the device gave no settings to show.
    void showNoSettingsMessage();
    void selectTab(int index);
    void layoutChildViews(int width, int height);
    static bool isPopupView(const TMXView* view);
    // The views of the shown tab that the page lays out, saves and checks: all but pass-code pop-ups.
    QList<TMXView*> placedViews() const;
    // Lays the current views out again for their heights and the pane's size.
    void relayout();
    void showPercentage(int percent);
    // Network printers without a stored login first obtain one with the empty document.
    bool obtainLoginIfNeeded();
    // Reads the selected printer's storage lists on a worker while the pane waits: over the network once
    // it has a login, or over USB. Empty lists for a USB printer without identifiers; nothing without a
    // printer, without a login or when the wait is cancelled.
    template <typename Lists, typename Network, typename USB>
    std::optional<Lists> readStorageLists(Network network, USB usb);
    void setUpDownloadingWindow();

    WorkerSlot m_pageLoad;
    QTabBar* m_settingsTabView = nullptr;
    QWidget* m_settingView = nullptr;
    QScrollArea* m_controlsView = nullptr;
    QWidget* m_documentView = nullptr;
    TMXView* m_addressBookView = nullptr;
    QList<TMXView*> m_childViews;
    QPushButton* m_defaultSettingsButton = nullptr;
    QPushButton* m_saveSettingsButton = nullptr;
    bool m_isSavingCancelled = false;
    int m_selectedTab = -1;
    bool m_selectingTab = false;
    bool m_inLayout = false;
    bool m_focusOrderPending = false;
    TMXValueMap m_registerdControls;
    TMXValueMap m_previousControlValues;
    mutable TMXViewMap m_registry;
    mutable bool m_registryValid = false;
    TMXValueMap m_firmwareValues;
    // The current values at the last evaluation, without its event.
    TMXValueMap m_evaluatedValues;

    QWidget* m_downloadingWindow = nullptr;
    QLabel* m_dwfileName = nullptr;
    QLabel* m_dwFileSize = nullptr;
    QLabel* m_percentage = nullptr;
    QProgressBar* m_indicator = nullptr;
    QPushButton* m_dwOk = nullptr;
};
