/*
 * Shows the selected printer's settings document as one tab per page and carries the user's edits
 * back to the device. A load reads the document on a worker, stores the parsed model in the
 * printer, fills the tabs and builds the views of the chosen page. A changed control runs the
 * dependency rules, whose notifications come back here to enable, hide or refill other views.
 * Saving validates the page, lets the views store into the model and sends the result. Flags guard
 * tab changes and layouts, because each can trigger itself again while it runs.
 */
#include "settings/TMXDeviceSettingsView.h"

#include "settings/TMXAddressBookPageView.h"
#include "settings/TMXButtonControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXDialogButtonControl.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXFormatString.h"
#include "settings/TMXGroupControl.h"
#include "settings/TMXIpAddressControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXPopupViewControl.h"
#include "settings/TMXPopupWindow.h"
#include "settings/TMXSettingViewFactory.h"
#include "settings/TMXSettingXML.h"
#include "settings/TMXStorageDialogs.h"
#include "settings/TMXViewRegistry.h"
#include "settings/document/TMXDependencyManager.h"
#include "settings/document/TMXDependencyNotification.h"
#include "settings/document/TMXDialogButton.h"
#include "settings/document/TMXSettingsConstants.h"
#include "settings/document/TMXSettingsNotifications.h"

#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXAdvanceWindowControl.h"
#include "app/shell/TMXIPv4Validation.h"
#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXModelNotifications.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/MainThread.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/PaletteColors.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace TMXSettings;

namespace {

// The view constructed last, not owned here. The destructor clears it only while it still points
// to the view being destroyed, so a newer view keeps its place.
TMXDeviceSettingsView* gSharedSettingsView = nullptr;

constexpr int kTopMargin = 15;
constexpr int kLeftMargin = 20;
// Lower limit for the width of the address book view. With a scroll area 1000 wide the view takes
// 1000 - 50 = 950; with one 900 wide it stays at 895.
constexpr int kAddressBookMinimumWidth = 895;

const QString kVersionNotSupportedMessage
    = QStringLiteral("Current version of Nexolt you installed does not "
                     "support device setting of this device properly. "
                     "Please install Nexolt of this device.");
const QString kNoSettingsMessage = QStringLiteral(
    "This device sent no settings to show. It may not offer them to this program, or it did not answer.");
const QString kRefusedDocumentMessage = QStringLiteral(
    "The settings of this device cannot be shown: the device describes them in a document that is too large "
    "or too deeply nested.");

std::shared_ptr<TMXPrinter> selectedPrinter()
{
    return TMXDataModel::sharedDataModel().selectedPrinter();
}

// The selected printer's settings document; null without one.
std::shared_ptr<TMXDeviceSetting> selectedDeviceSetting()
{
    const std::shared_ptr<TMXPrinter> printer = selectedPrinter();
    return printer ? printer->deviceSetting<TMXDeviceSetting>() : nullptr;
}

// A printer without a device configuration counts as not USB, and the callers then take the
// network route for it.
bool isUSBPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    return printer && printer->deviceConfig() && printer->deviceConfig()->isUSB();
}

// The USB identifiers of the printer and the serial number that tells it from another of its model; false
// when either identifier is unknown.
bool usbIdentifiers(const std::shared_ptr<TMXPrinter>& printer, int& vid, int& pid, QString& serial)
{
    if (!printer || !printer->printerInfo())
        return false;
    vid = printer->printerInfo()->VID();
    pid = printer->printerInfo()->PID();
    serial = printer->printerInfo()->serialNumber();
    // -1 stands for an unknown identifier. The outputs may already be written when the result is
    // false, so callers use them only after true.
    return vid != -1 && pid != -1;
}

QString primaryAddress(const std::shared_ptr<TMXPrinter>& printer)
{
    return printer && printer->printerInfo() ? printer->printerInfo()->primaryIPAddress() : QString();
}

// The question and the closing sentence are translated separately and joined by a full stop, so
// the question is passed without one. No is the default button and Yes the alternate one, which is
// why callers compare the result with kAlternateButton.
int askYesNo(const QString& question)
{
    const QString message = TMXShellServices::translated(question) + QStringLiteral(". ")
        + TMXShellServices::translated(QStringLiteral("Do you want to continue?"));
    return TMXShellServices::runTMXAlertPanelWithTitle(
        QString(), message, QStringLiteral("No"), QStringLiteral("Yes"), QString(), QString());
}

// The file is still going to the device until its worker has ended and enabled OK: neither Escape nor the
// window's close button may end the window before, or the user could start another job meanwhile.
class UploadProgressWindow : public QDialog
{
public:
    using QDialog::QDialog;
    void setOKButton(QPushButton* ok) { m_ok = ok; }
    void reject() override
    {
        // Before setOKButton() has been called there is nothing to ask, and the window refuses to
        // close as well. accept(), which downloadingOK() uses, does not pass through here.
        if (m_ok && m_ok->isEnabled())
            QDialog::reject();
    }

private:
    // Belongs to the window through its layout; this class only looks at its enabled state.
    QPushButton* m_ok = nullptr;
};

} // namespace

// Creation.

TMXDeviceSettingsView::TMXDeviceSettingsView(QWidget* parent) : TMXDeviceSettingsPane(parent)
{
    setObjectName(QStringLiteral("TMXDeviceSettingsView"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, PaletteColors::contentBackground());
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    m_settingsTabView = new QTabBar;
    m_settingsTabView->setObjectName(QStringLiteral("settingsTabView"));
    m_settingsTabView->setExpanding(false);
    m_settingsTabView->setUsesScrollButtons(true);
    layout->addWidget(m_settingsTabView);

    m_settingView = new QWidget;
    m_settingView->setObjectName(QStringLiteral("settingView"));
    auto* settingLayout = new QVBoxLayout(m_settingView);
    settingLayout->setContentsMargins(0, 0, 0, 0);
    m_controlsView = new QScrollArea;
    m_controlsView->setObjectName(QStringLiteral("controlsView"));
    // The page's size is set by layoutChildViews() and relayout(). With a resizable widget the
    // scroll area would set that size itself.
    m_controlsView->setWidgetResizable(false);
    // Tab goes from the tabs to the page's controls, and the page scrolls to the one that takes it.
    m_controlsView->setFocusPolicy(Qt::NoFocus);
    m_documentView = new QWidget;
    m_documentView->setObjectName(QStringLiteral("documentView"));
    m_documentView->setAutoFillBackground(true);
    QPalette document = m_documentView->palette();
    // The device-CMYK grey (0, 0, 0, 0.03) of the original forms: 3 % of the ink on the page, which on a
    // white page with black text is that grey, and under a dark palette a page as dark as the content.
    const QColor page = PaletteColors::contentBackground();
    const QColor ink = PaletteColors::contentText();
    // On a white page with black text each channel becomes 1 + (0 - 1) * 0.03 = 0.97.
    constexpr float kInk = 0.03f;
    document.setColor(QPalette::Window,
                      QColor::fromRgbF(page.redF() + (ink.redF() - page.redF()) * kInk,
                                       page.greenF() + (ink.greenF() - page.greenF()) * kInk,
                                       page.blueF() + (ink.blueF() - page.blueF()) * kInk));
    m_documentView->setPalette(document);
    m_documentView->resize(100, 100);
    m_controlsView->setWidget(m_documentView);
    // It is the viewport that shrinks when a scroll bar appears, so eventFilter() watches it and
    // not the scroll area.
    m_controlsView->viewport()->installEventFilter(this);
    settingLayout->addWidget(m_controlsView);
    layout->addWidget(m_settingView, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_defaultSettingsButton = new QPushButton(TMXShellServices::translated(QStringLiteral("Default")));
    m_defaultSettingsButton->setObjectName(QStringLiteral("defaultSettingsButton"));
    m_saveSettingsButton = new QPushButton(TMXShellServices::translated(QStringLiteral("Save")));
    m_saveSettingsButton->setObjectName(QStringLiteral("saveSettingsButton"));
    // Stays disabled until tmxControlValueChanged() finds a changed page without a violation.
    m_saveSettingsButton->setEnabled(false);
    buttons->addWidget(m_defaultSettingsButton);
    buttons->addWidget(m_saveSettingsButton);
    layout->addLayout(buttons);
    connect(m_saveSettingsButton, &QPushButton::clicked, this, [this] { saveSetting(); });
    connect(m_defaultSettingsButton, &QPushButton::clicked, this, [this] { setDefaultValues(); });
    // This signal also comes for changes made in code. Those that must not build a page run with
    // m_selectingTab set.
    connect(m_settingsTabView, &QTabBar::currentChanged, this, [this](int index) { tabSelected(index); });

    // Has to come before the percentage observer below, whose handler writes into this window's
    // label and bar without checking that they exist.
    setUpDownloadingWindow();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, TMXShell::kControlValueChangedNotification, nullptr,
        [this](const Notification<QWidget>& notice) { tmxControlValueChanged(notice); });
    center.addObserver(this, kUpdateDependentControlValueNotification, nullptr,
        [this](const Notification<TMXDependencyNotification>& notice) {
            tmxUpdateDependentControlValue(notice);
        });
    // Posted on the upload worker: only the figure crosses to the main thread.
    QPointer<TMXDeviceSettingsView> self(this);
    center.addObserver(this, TMX::kBytesWrittenNotification, nullptr,
        [self](const Notification<void>& notice) {
            const int percent = notice.userInfo.value(TMX::kPercentageKey).toInt();
            // The number is copied into the posted call and wrapped in a new notification there,
            // so nothing of the worker's notification is used after its post has ended.
            MainThread::post(self, [self, percent] {
                self->updatePercentageBytesWritten(Notification<void> {
                    TMX::kBytesWrittenNotification, nullptr, {{TMX::kPercentageKey, percent}}});
            });
        });
    gSharedSettingsView = this;
}

TMXDeviceSettingsView::~TMXDeviceSettingsView()
{
    // The observers call back into this object, so they have to go before it does.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (gSharedSettingsView == this)
        gSharedSettingsView = nullptr;
}

TMXDeviceSettingsView* TMXDeviceSettingsView::sharedSettingsView()
{
    return gSharedSettingsView;
}

// Loading and layout.

void TMXDeviceSettingsView::updatePage()
{
    reloadPage(nullptr);
}

// Hides the page, reads the document in the background and rebuilds the tabs once it has arrived.
// The rebuilt page starts on the first tab; "then" runs after that, which lets a caller go back to
// another one.
void TMXDeviceSettingsView::reloadPage(std::function<void()> then)
{
    // Anything typed during the load would be lost when the views are replaced, so the page cannot
    // be reached until the load has ended.
    m_controlsView->hide();
    // The worker reads a copy: the printer's facts may be swapped for fresh ones meanwhile.
    const auto selected = selectedPrinter();
    const auto printer = selected ? selected->copyForRefresh() : nullptr;
    m_pageLoad.start(
        this,
        [printer] {
            TMXDocumentRefusal refusal = TMXDocumentRefusal::NoDocument;
            TMXXMLElement document = TMXSettingXML::getTMXXMLForPrinter(printer, &refusal);
            return std::make_pair(std::move(document), refusal);
        },
        [this, then](const std::pair<TMXXMLElement, TMXDocumentRefusal>& loaded) {
            updatePageInformation(loaded.first, loaded.second);
            m_controlsView->show();
            if (then)
                then();
        });
}

void TMXDeviceSettingsView::refreshAddressBook()
{
    // Read before the load, which removes the tabs and starts again on the first one.
    const int index = m_settingsTabView->currentIndex();
    reloadPage([this, index] { selectTab(index); });
}

void TMXDeviceSettingsView::removeAllTabs()
{
    // Removing a tab can move the current index each time. The flag keeps tabSelected() from
    // building a page for every step.
    m_selectingTab = true;
    while (m_settingsTabView->count() > 0)
        m_settingsTabView->removeTab(0);
    m_selectingTab = false;
    // With no page marked as selected, the next selection asks no question about unsaved changes.
    m_selectedTab = -1;
}

// Takes a loaded document through its refusals before a tab is made: no document, a model refused
// while it was built, and a version that is not supported. Each of them leaves the pane without
// tabs and shows a message in the advance window instead.
void TMXDeviceSettingsView::updatePageInformation(
    const TMXXMLElement& documentElement, TMXDocumentRefusal refusal)
{
    if (documentElement.isNull()) {
        // Nothing else changes: the printer keeps its model. The pane says why it shows no settings.
        removeAllTabs();
        if (refusal != TMXDocumentRefusal::None && refusal != TMXDocumentRefusal::NoDocument)
            showMessage(kRefusedDocumentMessage);
        else
            showNoSettingsMessage();
        return;
    }
    const auto printer = selectedPrinter();
    auto setting = TMXDeviceSetting::createFromElement(documentElement, kTMXInfo, &refusal);
    if (refusal != TMXDocumentRefusal::None) {
        removeAllTabs();
        showMessage(kRefusedDocumentMessage);
        return;
    }
    if (setting)
        setting->setSettingsXMLDocument(documentElement);
    // The printer receives the model before the version is checked, so it keeps the model even
    // when the message about the version is shown.
    if (printer)
        printer->setDeviceSetting(setting);

    if (setting && !isTMXVersionSupported(*setting)) {
        removeAllTabs();
        showMessage(kVersionNotSupportedMessage);
        return;
    }

    removeAllTabs();
    if (!setting || setting->pageArray().isEmpty()) {
        // The views of the page shown before go, as after any load.
        createChildren();
        showNoSettingsMessage();
        return;
    }
    if (TMXAdvanceWindowControl* window = TMXShellServices::instance().advanceWindow())
        window->displayView(this);
    // The first tab added to an empty bar becomes current and is signalled before its page number
    // is stored. The flag holds tabSelected() back until all tabs are complete.
    m_selectingTab = true;
    const auto& pages = setting->pageArray();
    for (int page = 0; page < pages.size(); ++page) {
        const int index
            = m_settingsTabView->addTab(TMXShellServices::translated(pages[page]->displayString()));
        // The tab knows its own page: two pages may carry the same label.
        m_settingsTabView->setTabData(index, page);
    }
    m_selectingTab = false;
    // The bar already stands on its first tab, so this takes the direct call in selectTab() and
    // builds the page.
    selectTab(0);
}

void TMXDeviceSettingsView::showMessage(const QString& message)
{
    if (TMXAdvanceWindowControl* window = TMXShellServices::instance().advanceWindow())
        window->addTMXNotSupportedView(false, selectedPrinter(), TMXShell::kLinkToProgramImage, QString(),
            TMXShellServices::translated(message), QString(), nullptr);
}

void TMXDeviceSettingsView::showNoSettingsMessage()
{
    // A network device may offer its settings on its own web page: the button opens it.
    if (TMXAdvanceWindowControl* window = TMXShellServices::instance().advanceWindow())
        window->addTMXNotSupportedView(false, selectedPrinter(), TMXShell::kInfoImage,
            TMXShell::kMeridoxWebServiceButton, TMXShellServices::translated(kNoSettingsMessage),
            TMXShell::kMeridoxWebServiceLinkMessage, nullptr);
}

// A document passes unless the bundle asks for the check. With the check on, its version must be
// literally one of the listed ones: a list of 1.0 and 1.1 accepts 1.1 but not 1.10. A missing list
// or a document without a version is refused.
bool TMXDeviceSettingsView::isTMXVersionSupported(const TMXDeviceSetting& setting) const
{
    const QVariant check = Bundle::main().objectForInfoDictionaryKey(kCheckTMXXMLVersionKey);
    if (check.toInt() != 1)
        return true;
    const QVariant supported = Bundle::main().objectForInfoDictionaryKey(kTMXXMLVersionsSupportedKey);
    if (!supported.isValid() || setting.xmlVersion().isNull())
        return false;
    return supported.toStringList().contains(setting.xmlVersion());
}

void TMXDeviceSettingsView::selectTab(int index)
{
    // A reloaded document may have fewer pages than the one the index was taken from. The tab that
    // the load selected then stays.
    if (index >= m_settingsTabView->count())
        return;
    if (m_settingsTabView->currentIndex() == index) {
        // setCurrentIndex() sends no signal when the index does not change, so the page is built
        // by a direct call.
        tabSelected(index);
        return;
    }
    m_settingsTabView->setCurrentIndex(index);
}

// Reached from the bar's signal, when the bar has already moved, and from selectTab(). When the
// user goes from tab 1 to tab 3 with unsaved changes, the bar is put back to 1 and the question is
// asked; after Yes the bar moves to 3 and the views of that page replace the old ones.
void TMXDeviceSettingsView::tabSelected(int index)
{
    if (m_selectingTab)
        return;
    // The first selection after a load and a rebuild of the same page go ahead without a question.
    if (index != m_selectedTab && m_selectedTab >= 0 && index >= 0) {
        // The tab bar keeps showing the page the user is on until the move is accepted.
        const auto showTab = [this](int tab) {
            m_selectingTab = true;
            m_settingsTabView->setCurrentIndex(tab);
            m_selectingTab = false;
        };
        const int shown = m_selectedTab;
        showTab(shown);
        // The question runs the event loop: a page rebuilt meanwhile has tabs of its own.
        if (!pageChangeShowAlert() || m_selectedTab != shown || index >= m_settingsTabView->count())
            return;
        showTab(index);
    }
    m_selectedTab = index;
    createChildren();
    // Runs every rule once without a sender, so that the new views start in the state that the
    // rules ask for.
    updateDependentControlsForSender(QString(), QString());
}

std::shared_ptr<TMXPage> TMXDeviceSettingsView::selectedPage() const
{
    const auto setting = selectedDeviceSetting();
    const int index = m_settingsTabView->currentIndex();
    if (!setting || index < 0)
        return nullptr;
    // A tab without a stored page number, or with a number outside the current model, gives no
    // page.
    bool known = false;
    const int page = m_settingsTabView->tabData(index).toInt(&known);
    const auto& pages = setting->pageArray();
    return known && page >= 0 && page < pages.size() ? pages[page] : nullptr;
}

bool TMXDeviceSettingsView::pageIs(const std::shared_ptr<TMXPage>& page, const QLatin1String& name)
{
    // The label and the control name count equally, so a page is recognized even when only one of
    // them matches.
    return page && (page->displayString() == name || page->controlName() == name);
}

bool TMXDeviceSettingsView::isAddressBookPage(const std::shared_ptr<TMXPage>& page) const
{
    return page
        && (page->displayString() == kDirectory || page->displayString() == kAddressBook
            || page->controlName() == kDirectory);
}

// Replaces the views by those of the selected page and starts afresh what is derived from them:
// the registry, the firmware values, the registered events and the values recorded for comparison.
// Input that was not stored in the model goes with the old views.
void TMXDeviceSettingsView::createChildren()
{
    const auto setting = selectedDeviceSetting();
    const auto page = selectedPage();
    if (setting) {
        // Views of the previous page go with it; the model keeps what they stored.
        for (TMXView* view : std::as_const(m_childViews))
            view->deleteLater();
        // deleteLater() takes effect only back in the event loop, which lets a view finish a
        // handler it may still be in. Until then the old views would remain visible, so they are
        // hidden at once.
        for (TMXView* view : std::as_const(m_childViews))
            view->hide();
        m_childViews.clear();
        m_addressBookView = nullptr;
        // The registry holds plain pointers to the views just given up and must be emptied before
        // anything looks one up.
        childViewsChanged();
    }
    if (setting && page) {
        int height = 0;
        int width = 0;
        for (const auto& control : page->childControls()) {
            if (isAddressBookPage(page)) {
                m_defaultSettingsButton->hide();
                m_saveSettingsButton->show();
                // A control of another type gives null here and is passed over. The first one that
                // yields a view fills the page and ends the loop.
                const auto settings = std::dynamic_pointer_cast<TMXAddressBookSettings>(control);
                TMXAddressBookPageView* view = settings ? TMXAddressBookPageView::create(settings) : nullptr;
                if (!view)
                    continue;
                view->loadFromSettings(settings);
                view->setIsDirty(false);
                const int w = std::max(kAddressBookMinimumWidth, m_controlsView->width() - 50);
                // The whole view, its buttons under the table too.
                height = view->height();
                view->resize(w, view->height());
                m_addressBookView = view;
                m_childViews.append(view);
                width = w;
                break;
            }
            const bool information = pageIs(page, kInformation);
            m_saveSettingsButton->setHidden(information);
            m_defaultSettingsButton->setHidden(information);
            if (TMXView* view = TMXSettingViewFactory::createTMXView(control, this)) {
                // A pop-up takes no room on the page, so it adds nothing to the size. It still
                // joins the child views, where the rules can find it by name.
                if (!isPopupView(view)) {
                    width = std::max(width, view->width());
                    height += view->height();
                }
                m_childViews.append(view);
            }
        }
        // A lookup made while the views were being created may have filled the registry before the
        // later views existed.
        childViewsChanged();
        // The address book sits in the corner without margins and brings its own size, so it does
        // not go through the stacking in layoutChildViews(). relayout() makes the same
        // distinction.
        if (m_addressBookView) {
            m_documentView->resize(width, height);
            m_addressBookView->setParent(m_documentView);
            m_addressBookView->move(0, 0);
            m_addressBookView->show();
        } else {
            layoutChildViews(width, height);
        }
    }

    const TMXViewMap views = registry();
    // These addresses may be left blank. The permission is given after each build because the
    // views are new, and a page without one of them is passed over by the cast.
    for (const QLatin1String& name : {kPrimaryDNSServer, kSecondaryDNSServer, kWiFiIPAddress}) {
        if (auto* address = dynamic_cast<TMXIpAddressControl*>(views.value(name)))
            address->setIsEmptyStringAllowed(true);
    }
    // The new views have not been edited yet, so there is nothing to save.
    m_saveSettingsButton->setEnabled(false);
    m_registerdControls.clear();
    m_firmwareValues.clear();
    m_evaluatedValues.clear();
    if (setting) {
        // The device's values never change after reading: gathered once per build.
        setting->fillControlFirmwareValue(m_firmwareValues);
        if (setting->dependencyManager())
            setting->dependencyManager()->registerForEvents(m_registerdControls);
    }
    // Comes after the build because it reads the new views. The first change of a registered
    // control is measured against what is recorded here.
    preserveCurrentControlValues();
}

void TMXDeviceSettingsView::layoutChildViews(int width, int height)
{
    // Showing or hiding a scroller resizes the visible area; that is no reason to lay out again.
    const QScopedValueRollback<bool> inLayout(m_inLayout, true);
    const QSize viewport = m_controlsView->viewport()->size();
    // The document is at least as high as the visible area. Views 160 high in all need 160 + 15 =
    // 175, but in a viewport of 400 the document takes 400.
    const int documentHeight = std::max(height + kTopMargin, viewport.height());
    m_documentView->resize(width + kLeftMargin, documentHeight);
    int y = kTopMargin;
    for (TMXView* view : std::as_const(m_childViews)) {
        if (isPopupView(view)) {
            view->setParent(m_documentView);
            view->hide();
            continue;
        }
        view->setParent(m_documentView);
        // Frames count from the lower left corner of the document. In a document 400 high, a first
        // view 100 high gets 400 - 15 - 100 = 285 as its lower edge, and a second one 60 high gets
        // 400 - 115 - 60 = 225.
        LowerLeftFrame::setFrame(
            view, QRectF(kLeftMargin, documentHeight - y - view->height(), view->width(), view->height()));
        view->show();
        y += view->height();
    }
    // Equal heights need no scroll bar. That is the case whenever the views are lower than the
    // viewport, because the document was stretched to it above.
    m_controlsView->setVerticalScrollBarPolicy(
        viewport.height() < documentHeight ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_controlsView->setHorizontalScrollBarPolicy(
        width > viewport.width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Every stacking returns to the upper left corner, also one that follows a resize.
    m_controlsView->verticalScrollBar()->setValue(0);
    m_controlsView->horizontalScrollBar()->setValue(0);
    // The new controls take their place in Tab's way through the window, once the layouts of this turn
    // are done: a page lays out again for each view whose size changes while it is built.
    if (!m_focusOrderPending) {
        m_focusOrderPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_focusOrderPending = false;
                FocusOrder::followLayout(window());
            },
            Qt::QueuedConnection);
    }
}

bool TMXDeviceSettingsView::isPopupView(const TMXView* view)
{
    return dynamic_cast<const TMXPopupViewControl*>(view);
}

QList<TMXView*> TMXDeviceSettingsView::placedViews() const
{
    // A pass-code pop-up has its own window, which validates and stores its codes; the page handles it as a
    // group does, wherever it stands, so a save never sends its emptied boxes.
    QList<TMXView*> views;
    for (TMXView* view : m_childViews) {
        if (!isPopupView(view))
            views.append(view);
    }
    return views;
}

void TMXDeviceSettingsView::childViewSizeChanged()
{
    relayout();
}

void TMXDeviceSettingsView::relayout()
{
    // The address book follows the width of the scroll area and keeps its height.
    if (m_addressBookView) {
        const int width = std::max(kAddressBookMinimumWidth, m_controlsView->width() - 50);
        m_addressBookView->resize(width, m_addressBookView->height());
        m_documentView->resize(width, m_documentView->height());
        return;
    }
    if (m_childViews.isEmpty())
        return;
    int width = 0;
    int height = 0;
    // The sizes are added up afresh, because a view may have changed its height since the page was
    // built. Pop-ups stay out of the sum, as in createChildren().
    for (const TMXView* view : placedViews()) {
        width = std::max(width, view->width());
        height += view->height();
    }
    layoutChildViews(width, height);
}

bool TMXDeviceSettingsView::eventFilter(QObject* watched, QEvent* event)
{
    // The views keep what the user typed; only their places follow the visible area.
    if (watched == m_controlsView->viewport() && event->type() == QEvent::Resize && !m_inLayout)
        relayout();
    return TMXDeviceSettingsPane::eventFilter(watched, event);
}

void TMXDeviceSettingsView::viewDidEndLiveResize()
{
    // Rebuilding the views here would drop what the user typed and has not saved.
    relayout();
    m_documentView->update();
    m_controlsView->update();
}

void TMXDeviceSettingsView::getAllChildViews(TMXViewMap& views) const
{
    const TMXViewMap& all = registry();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        views.insert(it.key(), it.value());
}

// Builds the map of names to views on first use and keeps it until childViewsChanged(). The
// reference shows an empty map once the views change, so methods that run rules or open windows
// work on a copy.
const TMXViewMap& TMXDeviceSettingsView::registry() const
{
    if (!m_registryValid) {
        m_registry.clear();
        for (TMXView* view : m_childViews)
            TMXViewRegistry::addView(view, m_registry);
        m_registryValid = true;
    }
    return m_registry;
}

void TMXDeviceSettingsView::childViewsChanged()
{
    m_registryValid = false;
    m_registry.clear();
}

// The search starts at the parent, so a page passed in does not find itself. A view outside any
// settings page gives null.
TMXDeviceSettingsView* TMXDeviceSettingsView::pageOf(const QWidget* view)
{
    for (QWidget* parent = view ? view->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
        if (auto* page = dynamic_cast<TMXDeviceSettingsView*>(parent))
            return page;
    }
    return nullptr;
}

// Goes through all child views, so a pop-up reports its values here although placedViews() leaves
// it out.
void TMXDeviceSettingsView::updateControlCurrentValues(TMXValueMap& values) const
{
    for (TMXView* view : m_childViews)
        TMXViewRegistry::addCurrentValue(view, values);
}

QString TMXDeviceSettingsView::getControlNameForControl(const QWidget* notificationObject)
{
    return TMXViewRegistry::getControlNameForControl(notificationObject);
}

// Saving, defaults and the dependency engine.

void TMXDeviceSettingsView::saveSetting()
{
    // A number typed but not yet confirmed is taken first.
    if (TMXLimitNumberTextField* field = TMXLimitNumberTextField::getNotificationObject())
        Q_EMIT field->returnPressed();
    if (!validateValues())
        return;
    // Asked before the views store their values, because it relies on the address still counting
    // as dirty.
    const bool addressChanged = checkForIPAddressChange();
    for (TMXView* view : placedViews())
        view->saveValue();

    const auto printer = selectedPrinter();
    const auto page = selectedPage();
    bool saved = false;
    // The address book is sent from the entries in its view. Any other page sends the fragments
    // that its model reports as updated, wrapped into one document.
    if (page && isAddressBookPage(page)) {
        const auto settings = page->childControls().isEmpty()
            ? nullptr
            : std::dynamic_pointer_cast<TMXAddressBookSettings>(page->childControls().first());
        auto* view = dynamic_cast<TMXAddressBookPageView*>(m_addressBookView);
        if (settings && view && printer)
            saved = settings->setUserBasedAddressBookDataToPrinter(view->addressBookEntries(), *printer);
        // The page stays as it is after this failure; the reload through revertSettings() belongs
        // to the other pages.
        if (!saved)
            TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Saving of Addressbook failed"));
    } else {
        const QString fragments = page ? page->getUpdatedStringValue() : QString();
        // A null text means that there is nothing to send. saved then stays false and the page is
        // read from the device again.
        if (!fragments.isNull())
            saved = TMXSettingXML::saveTMXXMLForPrinter(printer, TMXSettingXML::saveDocument(fragments));
        revertSettings(saved);
    }
    resetIsModified();
    if (saved) {
        m_saveSettingsButton->setEnabled(false);
        TMXShellServices::runTMXAlertPanelWithMessage(
            QStringLiteral("Changed settings are saved to device successfully"));
        // The device was told a new address, and the one kept in the program would no longer lead
        // to it.
        if (addressChanged)
            updatePrinterIP();
    }
}

void TMXDeviceSettingsView::revertSettings(bool saved)
{
    if (saved)
        return;
    // The reload starts on the first tab and then moves back to the tab shown before. While this
    // flag is set, pageChangeShowAlert() lets that move pass without a question. It is cleared in
    // the callback because reloadPage() returns before the load has ended.
    m_isSavingCancelled = true;
    const int index = m_settingsTabView->currentIndex();
    reloadPage([this, index] {
        selectTab(index);
        m_isSavingCancelled = false;
    });
}

// Puts the defaults into the views first and then saves them like typed values, with the same
// validation. If that refuses them, the defaults stay on the screen and are not sent.
void TMXDeviceSettingsView::setDefaultValues()
{
    if (askYesNo(QStringLiteral("Device Settings in this screen are going to be changed to default values"))
        != DesktopServices::kAlternateButton)
        return;
    for (TMXView* view : placedViews())
        view->setDefaultValues();
    // The defaults may meet other conditions than the values before, so the rules run again before
    // the page is saved.
    updateDependentControlsForSender(QString(), QString());
    saveSetting();
}

// True means that the page may be left: nothing was modified, the user answered Yes, or a reload
// after a failed save is under way.
bool TMXDeviceSettingsView::pageChangeShowAlert()
{
    if (m_isSavingCancelled)
        return true;
    bool modified = false;
    // Pop-ups count here, unlike in isDirty(), which asks only the placed views.
    for (TMXView* view : std::as_const(m_childViews))
        modified = modified || view->isModified();
    if (!modified)
        return true;
    return askYesNo(QStringLiteral("There are some changes on this page which have not been saved"))
        == DesktopServices::kAlternateButton;
}

void TMXDeviceSettingsView::resetIsModified()
{
    for (TMXView* view : std::as_const(m_childViews))
        view->setIsModified(false);
}

// The document's values go in first, then those of the views on the page. The event comes last and
// takes the place of the sender's value.
void TMXDeviceSettingsView::currentValues(
    TMXValueMap& values, const QString& senderName, const QString& event) const
{
    if (const auto setting = selectedDeviceSetting())
        setting->fillControlCurrentValue(values);
    updateControlCurrentValues(values);
    if (!event.isNull() && !senderName.isNull())
        values.insert(senderName, event);
}

// Brings the time format up to date, runs the rules and then settles the eco button. A null sender
// stands for a full evaluation; with a sender only the rules that its change can touch are run.
void TMXDeviceSettingsView::updateDependentControlsForSender(
    const QString& senderName, const QString& currentEvent)
{
    const TMXViewMap views = registry();
    // A change of the date or the time cannot alter its own format, so the format is left alone
    // when that control is the sender.
    if (senderName != kDateTime) {
        auto* dateTime = dynamic_cast<TMXDateTimeControl*>(views.value(kDateTime));
        TMXView* timeFormat = views.value(kTimeFormat);
        if (dateTime && timeFormat)
            dateTime->setTwelveHourFormat(timeFormat->currentValue() == kTimeFormat12Hour);
    }
    const auto setting = selectedDeviceSetting();
    const auto manager = setting ? setting->dependencyManager() : nullptr;
    if (manager) {
        TMXValueMap current;
        currentValues(current);
        // Two maps are kept apart on purpose. The rules see the event in place of the sender's
        // value, while the map without the event becomes the basis of the next comparison, because
        // an event is no lasting value.
        TMXValueMap evaluated = current;
        if (!currentEvent.isNull() && !senderName.isNull())
            evaluated.insert(senderName, currentEvent);
        if (senderName.isNull()) {
            manager->updateDependentControls(evaluated, m_firmwareValues, senderName);
        } else {
            // Only what this change (and what the views showed differently since the last evaluation, such
            // as a list narrowed by a rule) can alter: the other rules would post what they posted before.
            QSet<QString> changed {senderName};
            // If the last evaluation saw Mode=1 and Tray=2, and now Mode=1, Tray=3 and Size=4 are
            // found, then Tray and Size join the sender in the set.
            for (auto it = current.cbegin(); it != current.cend(); ++it) {
                const auto before = m_evaluatedValues.constFind(it.key());
                if (before == m_evaluatedValues.cend() || before.value() != it.value())
                    changed.insert(it.key());
            }
            // The other direction: a control that had a value then and has none now counts as
            // changed too.
            for (auto it = m_evaluatedValues.cbegin(); it != m_evaluatedValues.cend(); ++it) {
                if (!current.contains(it.key()))
                    changed.insert(it.key());
            }
            manager->updateDependentControlsTouchedBy(changed, evaluated, m_firmwareValues, senderName);
        }
        // These values were gathered before the rules acted. What the rules altered in the views
        // therefore shows up as a difference at the next evaluation.
        m_evaluatedValues = current;
    }
    // Has to follow the rules, since they may just have enabled this button. It stays enabled only
    // with a dialog that supports the eco copy settings.
    if (auto* eco = dynamic_cast<TMXButtonControl*>(registry().value(kEcoSimulator));
        eco && eco->isEnabled()) {
        const auto dialog = std::dynamic_pointer_cast<TMXDialogButton>(eco->buttonType());
        eco->setEnabled(dialog && dialog->isEcoCopySettingSupported());
    }
}

void TMXDeviceSettingsView::tmxControlValueChanged(const Notification<QWidget>& notification)
{
    const QString sender = getControlNameForControl(notification.object);
    // A notification with user info goes straight to the rules. One without it is first offered as
    // an event, and only a control that waits for no event gets the plain evaluation.
    if (!notification.userInfo.isEmpty()) {
        updateDependentControlsForSender(sender, QString());
    } else if (!handleEventsForSender(sender)) {
        updateDependentControlsForSender(sender, QString());
    }
    // Returns before the value is recorded, so the record still holds the last value that came
    // without a violation.
    if (isViolation()) {
        m_saveSettingsButton->setEnabled(false);
        return;
    }
    m_saveSettingsButton->setEnabled(isDirty());
    TMXView* view = TMXView::fromNotificationObject(notification.object);
    // A control of exactly this button type keeps its earlier record. Its next press is compared
    // with that one and not with the state after this press.
    if (!view || typeid(*view) != typeid(TMXButtonControl))
        preserveCurrentControlValuesForSender(sender);
}

// True means that the control is registered for an event, whether or not its value changed. The
// caller then runs no second evaluation, so an unchanged registered control triggers no rule at
// all.
bool TMXDeviceSettingsView::handleEventsForSender(const QString& controlName)
{
    if (controlName.isNull() || !m_registerdControls.contains(controlName))
        return false;
    TMXValueMap values;
    currentValues(values);
    if (m_previousControlValues.value(controlName) != values.value(controlName))
        updateDependentControlsForSender(controlName, m_registerdControls.value(controlName));
    return true;
}

bool TMXDeviceSettingsView::isViolation()
{
    for (TMXView* view : std::as_const(m_childViews)) {
        // Addresses that stand directly on the page do not block the Save button here.
        // validateAllIPAddressControls() checks them when the user saves.
        if (!dynamic_cast<TMXIpAddressControl*>(view) && view->isViolation())
            return true;
    }
    return false;
}

bool TMXDeviceSettingsView::isDirty()
{
    return std::ranges::any_of(placedViews(), &TMXView::isDirty);
}

void TMXDeviceSettingsView::tmxUpdateDependentControlValue(
    const Notification<TMXDependencyNotification>& notification)
{
    const TMXDependencyNotification* notice = notification.object;
    if (!notice)
        return;
    // A copy, because an action can run the rules again or open a window, and the page's own map
    // may be rebuilt meanwhile.
    const TMXViewMap views = registry();
    const QString& action = notice->actionName();
    const QVariantMap data = notice->actionUserData().toMap();
    // May be null at this point. The swaps and the message boxes find their controls in other
    // ways, so the check comes only after them.
    TMXView* view = views.value(notice->dependentControlName());

    if (action == QLatin1String("Swap") || action == QLatin1String("SwapInit")
        || action == QLatin1String("UnSwap")) {
        TMXView* from = views.value(data.value(QStringLiteral("From")).toString());
        TMXView* to = views.value(data.value(QStringLiteral("To")).toString());
        if (!from || !to)
            return;
        if (action == QLatin1String("Swap"))
            from->swapWithControl(to);
        else if (action == QLatin1String("SwapInit"))
            from->swapInitWithControl(to);
        else
            from->unSwapWithControl(to);
        return;
    }
    if (action == QLatin1String("DisplayMessageBox")) {
        if (data.isEmpty())
            return;
        // This sender shows its own alert and does its own save. The dialog buttons are not asked
        // in its case, even when the button is not on the page.
        if (data.value(QStringLiteral("SenderName")).toString() == kNetworkSettingClear) {
            if (auto* button = dynamic_cast<TMXButtonControl*>(views.value(kNetworkSettingClear))) {
                button->showAlertAndSave(data);
                button->setButtonState(kNotClicked);
            }
            return;
        }
        for (TMXView* child : std::as_const(m_childViews)) {
            // typeid compares the exact type, so a class derived from the dialog button is passed
            // over. That comparison is also what makes the static_cast valid.
            if (typeid(*child) == typeid(TMXDialogButtonControl))
                static_cast<TMXDialogButtonControl*>(child)->showAlertSheet(data);
        }
        return;
    }
    if (action == QLatin1String("RemoveMessageBox")) {
        for (TMXView* child : std::as_const(m_childViews)) {
            if (typeid(*child) == typeid(TMXDialogButtonControl))
                static_cast<TMXDialogButtonControl*>(child)->showOKButton(true);
        }
        return;
    }
    if (action == QLatin1String("ShowWindow")) {
        if (!data.isEmpty())
            showWindowForControlName(
                notice->dependentControlName(), data.value(QStringLiteral("SenderName")).toString());
        return;
    }
    // The remaining actions work on the view itself. A rule may name a control of another page,
    // which has no view now, and its action is dropped.
    if (!view)
        return;
    if (action == QLatin1String("Enable")) {
        view->setEnabled(true);
    } else if (action == QLatin1String("Disable")) {
        // The eco password is reset before it is disabled. Other controls keep what they show.
        auto* password = dynamic_cast<TMXPasswordEditBoxControl*>(view);
        if (password && password->editBox()->controlName() == kEcoPassword)
            password->resetValues();
        view->setEnabled(false);
    } else if (action == QLatin1String("SetValues")) {
        view->setValuesForControlName(notice->dependentControlName(), notice->actionUserData());
    } else if (action == QLatin1String("ResetValues")) {
        view->resetValues();
    } else if (action == QLatin1String("Hide")) {
        view->setHidden(true);
    } else if (action == QLatin1String("UnHide")) {
        view->setHidden(false);
    } else if (action == QLatin1String("ShowText") || action == QLatin1String("HideText")) {
        if (auto* password = dynamic_cast<TMXPasswordEditBoxControl*>(view))
            password->showPasswordText(action == QLatin1String("ShowText"));
    }
}

// Records all values at once as the basis for handleEventsForSender() and for
// revertValueForControlName().
void TMXDeviceSettingsView::preserveCurrentControlValues()
{
    m_previousControlValues.clear();
    currentValues(m_previousControlValues);
}

// Updates the record of one control and leaves the others. A control that no longer reports a
// value loses its entry, so there is nothing outdated to go back to.
void TMXDeviceSettingsView::preserveCurrentControlValuesForSender(const QString& controlName)
{
    if (controlName.isNull())
        return;
    TMXValueMap values;
    currentValues(values);
    if (values.contains(controlName))
        m_previousControlValues.insert(controlName, values.value(controlName));
    else
        m_previousControlValues.remove(controlName);
}

// Puts the recorded value back into a combo box. Controls of other types stay as they are, but the
// rules run again in either case. Without a record nothing happens.
void TMXDeviceSettingsView::revertValueForControlName(const QString& controlName)
{
    if (!m_previousControlValues.contains(controlName))
        return;
    const TMXViewMap views = registry();
    TMXView* view = views.value(controlName);
    if (view && typeid(*view) == typeid(TMXComboBoxControl))
        static_cast<TMXComboBoxControl*>(view)->setCurrentValue(m_previousControlValues.value(controlName));
    updateDependentControlsForSender(QString(), QString());
}

// Only the pass-code pop-up has a window here. What follows depends on the sender: secure fax
// printing sends its button press unless the user cancelled, and secure receive returns to its
// recorded value if the user did. Other senders get neither step.
void TMXDeviceSettingsView::showWindowForControlName(const QString& controlName, const QString& senderName)
{
    if (controlName != kPassCodePopup)
        return;
    const TMXViewMap views = registry();
    auto* popup = dynamic_cast<TMXPopupViewControl*>(views.value(controlName));
    if (!popup)
        return;
    // The rules run before the window is set up, so that the pop-up's controls are in their proper
    // state when it shows them.
    updateDependentControlsForSender(QString(), QString());
    TMXPopupWindow window(this->window());
    window.setViewControl(popup);
    if (!window.cancelled() && senderName == kSecureFaxPrint)
        sendPrintXMLForButtonControlName(kSecureFaxPrint);
    else if (window.cancelled() && senderName == kSecureReceive)
        revertValueForControlName(kSecureReceive);
}

// Sends the press as a document of its own, so the unsaved values of the page are not part of it.
void TMXDeviceSettingsView::sendPrintXMLForButtonControlName(const QString& controlName)
{
    TMXSettingXML::saveTMXXMLForPrinter(selectedPrinter(), TMXSettingXML::buttonPressDocument(controlName));
}

// True only on the network page, with the static assignment method chosen and the address edited.
// saveSetting() keeps the answer until it knows whether the device took the values.
bool TMXDeviceSettingsView::checkForIPAddressChange()
{
    if (!pageIs(selectedPage(), kNetwork))
        return false;
    const TMXViewMap views = registry();
    TMXView* method = views.value(kAssignmentMethod);
    TMXView* address = views.value(kIPAddress);
    return method && method->currentValue() == kAssignmentMethodStatic && address && address->isDirty();
}

void TMXDeviceSettingsView::updatePrinterIP()
{
    const auto printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    if (!printer || isUSBPrinter(printer) || !printer->printerInfo() || !pageIs(selectedPage(), kNetwork))
        return;
    const TMXViewMap views = registry();
    TMXView* address = views.value(kIPAddress);
    if (!address)
        return;
    // Works on a copy of the list and writes it back, exchanging only the primary address. With
    // two addresses of which the second is primary, the index is 1 and the first one keeps its
    // place.
    QStringList addresses = printer->printerInfo()->ipAddressArray();
    const int index = addresses.indexOf(printer->printerInfo()->primaryIPAddress());
    // A primary address that is not in the list changes nothing, but the views are still refreshed
    // and the printers still stored.
    if (index >= 0) {
        addresses[index] = address->currentValue();
        printer->printerInfo()->setIpAddressArray(addresses);
    }
    if (TMXAdvanceWindowControl* window = TMXShellServices::instance().advanceWindow())
        window->refreshAllViews();
    const TMXPrinterArray printers = TMXPrinterList::sharedPrinterList().printerList();
    // An empty list is not written, so it cannot replace the printers stored before.
    if (!printers.isEmpty())
        TMXApplicationData::saveApplicationData(printers);
}

// Validation.

bool TMXDeviceSettingsView::validateValues()
{
    // A view's own refusal has told the user; groups without checked views refuse too, so only the page's
    // rules below decide.
    for (TMXView* view : placedViews()) {
        if (!view->validateValues())
            break;
    }
    // The address rules apply on whatever page is shown, so they come before the rules of single
    // pages.
    if (!validateAllIPAddressControls())
        return false;
    const auto page = selectedPage();
    if (!page)
        return true;
    // The fax page has two rules of its own, one for each period, and is done after them. The
    // rules further down belong to the network page.
    if (page->displayString() == kFaxSettingString || page->controlName() == kFaxSetting) {
        if (!isValidStartDate(kTollSaveStartTime, kTollSaveEndTime)) {
            TMXShellServices::runTMXAlertPanelWithMessage(
                QStringLiteral("Out of Range. Toll Save End Time should be later than Toll Save Start Time "
                               "and current date."));
            return false;
        }
        if (!isValidStartDate(kSecureReceiveStartTime, kSecureReceiveEndTime)) {
            TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral(
                "Out of Range. Secure Receive End Time should be later than Secure Receive Start Time and "
                "current date."));
            return false;
        }
        return true;
    }
    if (!pageIs(page, kNetwork))
        return true;
    const TMXViewMap views = registry();
    // Names the field by its translated label in the message and returns false, so that a failed
    // rule can end with this call.
    const auto refuseInvalid = [](TMXEditBoxControl* view) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            TMXFormatString::translatedFill(QStringLiteral("Invalid %@!"),
                {TMXShellServices::translated(view->editBox()->displayString())}));
        return false;
    };
    if (auto* host = dynamic_cast<TMXEditBoxControl*>(views.value(kHostName))) {
        // The host name must not be empty. The location, the contact and the domain are only
        // checked for their length, and the domain for its characters as well.
        if (host->isEmpty() || !isValueWithinMaxLimit(host))
            return refuseInvalid(host);
    }
    for (const QLatin1String& name : {kLocation, kContact}) {
        if (auto* view = dynamic_cast<TMXEditBoxControl*>(views.value(name));
            view && !isValueWithinMaxLimit(view))
            return refuseInvalid(view);
    }
    if (auto* domain = dynamic_cast<TMXEditBoxControl*>(views.value(kDomain))) {
        if (!isValueWithinMaxLimit(domain))
            return refuseInvalid(domain);
        const QString illegal = isValueContainsUnallowedCharacters(domain, kDomainCharacters);
        if (!illegal.isNull()) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXFormatString::translatedFill(
                QStringLiteral("The %@ field contains the following illegal character: %@"),
                {TMXShellServices::translated(domain->editBox()->displayString()), illegal}));
            return false;
        }
    }
    return true;
}

// With static assignment on the network page, the address, gateway and mask must first agree with
// each other. After that each address is checked by itself, and a group checks those inside it.
// The first refusal ends the check.
bool TMXDeviceSettingsView::validateAllIPAddressControls()
{
    if (m_childViews.isEmpty())
        return true;
    if (pageIs(selectedPage(), kNetwork)
        && getCurrentValueOfControl(kAssignmentMethod) == kAssignmentMethodStatic
        && !validateIPaddressGatewaySubnetMask())
        return false;
    for (TMXView* view : std::as_const(m_childViews)) {
        if (auto* group = dynamic_cast<TMXGroupControl*>(view)) {
            if (!group->validateAllIPAddressControls())
                return false;
        } else if (auto* address = dynamic_cast<TMXIpAddressControl*>(view)) {
            if (!TMXViewRegistry::checkAddressOf(address))
                return false;
        }
    }
    return true;
}

bool TMXDeviceSettingsView::validateIPaddressGatewaySubnetMask()
{
    const QString gateway = getCurrentValueOfControl(kGateway);
    const QString mask = getCurrentValueOfControl(kSubnetMask);
    const QString address = getCurrentValueOfControl(kIPAddress);
    if (gateway.isNull() || mask.isNull() || address.isNull())
        return false;
    // 0 means that the three values fit together. The codes 2 and 4 put the address into the
    // message and 10 and 12 the gateway; the others pass no name.
    const uint32_t status = TMXIPv4Validation::validateIPAddress(address, gateway, mask);
    if (status == 0)
        return true;
    QString named;
    if (status == 2 || status == 4)
        named = address;
    else if (status == 10 || status == 12)
        named = gateway;
    const QString message = TMXIPv4Validation::getErrorMessageFor(status, named, QString());
    // The one code that the user may overrule: the message becomes a question, and No as the
    // default button refuses the save.
    if (status == 13) {
        return TMXShellServices::runTMXAlertPanelWithTitle(
                   QString(), message, QStringLiteral("No"), QStringLiteral("Yes"), QString(), QString())
            != DesktopServices::kDefaultButton;
    }
    if (!message.isNull())
        TMXShellServices::runTMXAlertPanelWithMessage(message);
    return false;
}

// The limit counts UTF-8 bytes and not characters. With a maximum of 15, fourteen plain letters
// and one é make 16 bytes and are too long.
bool TMXDeviceSettingsView::isValueWithinMaxLimit(TMXEditBoxControl* view)
{
    if (!view)
        return true;
    return view->currentValue().toUtf8().size()
        <= TMXLimitNumberTextField::intValue(view->editBox()->maxValue());
}

// Gives back the first character that is not in the set, or null when there is none. With the set
// abc, the text abxc gives x.
QString TMXDeviceSettingsView::isValueContainsUnallowedCharacters(
    TMXEditBoxControl* view, const QString& allowedSet)
{
    // A null set means no restriction, while an empty one would refuse the first character.
    if (!view || allowedSet.isNull())
        return {};
    const QString value = view->currentValue();
    for (qsizetype i = 0; i < value.size();) {
        // A character beyond the first plane is two code units; half of one would show as a broken sign.
        const bool pair
            = value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
        const QStringView character = QStringView(value).mid(i, pair ? 2 : 1);
        if (!allowedSet.contains(character))
            return character.toString();
        // Moves on by one or two units, so the second half of a pair is never looked at on its
        // own.
        i += character.size();
    }
    return {};
}

bool TMXDeviceSettingsView::isValidStartDate(const QString& startName, const QString& endName)
{
    const TMXViewMap views = registry();
    auto* start = dynamic_cast<TMXDateTimeControl*>(views.value(startName));
    auto* end = dynamic_cast<TMXDateTimeControl*>(views.value(endName));
    // A period that the user did not touch passes, even when it is over by now; otherwise it would
    // block the saving of the other fax settings.
    if (!start || !end || (!start->isModified() && !end->isModified()))
        return true;
    // For a text that does not read, getCurrentDate() gives a fixed date in the past. An
    // unreadable end therefore fails the comparison with the present.
    const QDateTime startDate = TMXDateTimeControl::getCurrentDate(start->currentValue());
    const QDateTime endDate = TMXDateTimeControl::getCurrentDate(end->currentValue());
    // Both comparisons are strict: a period from 10:00 to 10:00 of the same day is refused, and so
    // is one that has already ended.
    return endDate > startDate && endDate > QDateTime::currentDateTime();
}

QString TMXDeviceSettingsView::getCurrentValueOfControl(const QString& controlName) const
{
    if (controlName.isNull())
        return {};
    const TMXViewMap views = registry();
    return TMXViewRegistry::valueForPageRules(views.value(controlName));
}

// Storage, fonts, forms, macros and uploads.

bool TMXDeviceSettingsView::obtainLoginIfNeeded()
{
    const auto printer = selectedPrinter();
    if (!printer || !printer->deviceConfig())
        return false;
    // A known user ID counts as a login. Without one an empty document is sent through the
    // authenticating call, so the login takes place before a list is read and without sending
    // values of the page.
    if (!printer->deviceConfig()->userID().isEmpty())
        return true;
    return TMXSettingXML::authenticateAndSendXMLData(TMXSettingXML::emptyDocument());
}

// Runs the network or the USB query for the selected printer and waits for it. No value tells the
// caller to open nothing: there is no printer, the login failed or the wait was cancelled. Empty
// lists stand for a USB printer whose identifiers are unknown, and the dialog then opens without
// entries.
template <typename Lists, typename Network, typename USB>
std::optional<Lists> TMXDeviceSettingsView::readStorageLists(Network network, USB usb)
{
    const auto printer = selectedPrinter();
    if (!printer)
        return std::nullopt;
    if (!isUSBPrinter(printer)) {
        if (!obtainLoginIfNeeded())
            return std::nullopt;
        // The address is captured as a copy, so the query does not depend on the printer object or
        // on locals of this function.
        return TMXShellServices::waitModal(
            this, [network, address = primaryAddress(printer)] { return network(address); });
    }
    int vid = 0;
    int pid = 0;
    if (QString serial; usbIdentifiers(printer, vid, pid, serial))
        return TMXShellServices::waitModal(this, [usb, vid, pid, serial] { return usb(vid, pid, serial); });
    return Lists();
}

void TMXDeviceSettingsView::handleFontAndMacroInformationButton(const QString& sender)
{
    using Data = TMXStorageDialogs::FontAndMacroData;
    const std::optional<Data> data = readStorageLists<Data>(
        [](const QString& address) {
            return Data {TMXSNMPDeviceInfo::getFontInfo(address), TMXSNMPDeviceInfo::getMacroInfo(address)};
        },
        [](int vid, int pid, const QString& serial) {
            return Data {TMXUSBIOManager::getFontInfoForVID(vid, pid, serial),
                TMXUSBIOManager::getMacroInfoForVID(vid, pid, serial)};
        });
    // Looked up after the wait, so that no pointer to the dialogs is carried across the event loop
    // that the wait runs.
    TMXStorageDialogs* dialogs = TMXStorageDialogs::instance();
    if (!dialogs || !data)
        return;
    if (sender == kRefreshSender)
        dialogs->updateFontAndMacroDataSource(*data);
    else
        dialogs->showFontAndMacroInfo(*data);
}

void TMXDeviceSettingsView::handleFontAndFormInformationButton(const QString& sender)
{
    // Forms, then fonts.
    using Lists = std::pair<std::optional<QStringList>, std::optional<QStringList>>;
    const std::optional<Lists> lists = readStorageLists<Lists>(
        [](const QString& address) {
            return Lists {
                TMXSNMPDeviceInfo::getPSFormInfo(address), TMXSNMPDeviceInfo::getPSFontInfo(address)};
        },
        [](int vid, int pid, const QString& serial) {
            return Lists {TMXUSBIOManager::getPSFormInfoForVID(vid, pid, serial),
                TMXUSBIOManager::getPSFontInfoForVID(vid, pid, serial)};
        });
    TMXStorageDialogs* dialogs = TMXStorageDialogs::instance();
    if (!dialogs || !lists)
        return;
    // downloadingOK() comes with this sender after an upload. The lists are then renewed in place,
    // while any other sender loads them for display.
    if (sender == kRefreshSender)
        dialogs->updateFormArray(lists->first, lists->second);
    else
        dialogs->loadTableWithFormArray(lists->first, lists->second);
}

void TMXDeviceSettingsView::handleStorageInformationButton()
{
    const auto printer = selectedPrinter();
    // Starts as an empty map and not as no value, so a printer with unknown identifiers still gets
    // the window. A cancelled wait replaces the map by no value, and then no window opens.
    std::optional<QVariantMap> information = QVariantMap();
    int vid = 0;
    int pid = 0;
    QString serial;
    if (printer && !isUSBPrinter(printer)) {
        information = TMXShellServices::waitModal(this, [address = primaryAddress(printer)] {
            return TMXSNMPDeviceInfo::getStorageInformation(address);
        });
    } else if (usbIdentifiers(printer, vid, pid, serial)) {
        information = TMXShellServices::waitModal(this,
            [vid, pid, serial] { return TMXUSBIOManager::getStorageInformationForVID(vid, pid, serial); });
    }
    TMXStorageDialogs* dialogs = TMXStorageDialogs::instance();
    if (dialogs && information)
        dialogs->showDetailWindow(*information);
}

int TMXDeviceSettingsView::getDeviceStatus()
{
    // A wait the user cancelled counts as no answer.
    const auto printer = selectedPrinter();
    if (printer && !isUSBPrinter(printer))
        return TMXShellServices::waitModal(this, [address = primaryAddress(printer)] {
            return TMXSNMPDeviceInfo::getPJLStatus(address);
        }).value_or(kPJLNoAnswer);
    int vid = 0;
    int pid = 0;
    if (QString serial; usbIdentifiers(printer, vid, pid, serial))
        return TMXShellServices::waitModal(this, [vid, pid, serial] {
            return TMXUSBIOManager::getPJLStatusForVID(vid, pid, serial);
        }).value_or(kPJLNoAnswer);
    // Reached without a printer or with unknown USB identifiers, which callers treat like a device
    // that stays silent.
    return kPJLNoAnswer;
}

// -1 stands for an unknown amount: no printer, unknown USB identifiers or a cancelled wait.
// isDeviceReadyForWrite() reads the figure in units of 1024 bytes.
int TMXDeviceSettingsView::getAvailableMemory()
{
    const auto printer = selectedPrinter();
    if (printer && !isUSBPrinter(printer))
        return TMXShellServices::waitModal(this, [address = primaryAddress(printer)] {
            return TMXSNMPDeviceInfo::getAvailableMemory(address);
        }).value_or(-1);
    int vid = 0;
    int pid = 0;
    if (QString serial; usbIdentifiers(printer, vid, pid, serial))
        return TMXShellServices::waitModal(this, [vid, pid, serial] {
            return TMXUSBIOManager::getAvailableMemoryForVID(vid, pid, serial);
        }).value_or(-1);
    return -1;
}

// Asks for the status first and for the memory only when the device is ready. A busy or silent
// device is refused with a message, and any other status lets the write go ahead without a look at
// the memory.
bool TMXDeviceSettingsView::isDeviceReadyForWrite(const QByteArray& data)
{
    const int status = getDeviceStatus();
    if (status == kPJLBusy) {
        TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Printer is busy"));
        return false;
    }
    if (status == kPJLNoAnswer) {
        TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Unable to write to device"));
        return false;
    }
    if (status != kPJLReady)
        return true;
    const int available = getAvailableMemory();
    if (available == -1) {
        TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Unable to write to device"));
        return false;
    }
    // 512 units allow up to 512 * 1024 = 524288 bytes, that size included. The product is formed
    // in 64 bits, because a 32-bit one would overflow from 2097152 units on.
    if (qint64(data.size()) <= qint64(available) * 1024)
        return true;
    TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Not enough memory"));
    return false;
}

QByteArray TMXDeviceSettingsView::printListCommand(const QString& kind)
{
    // The command has the same length for every kind: the word stands at the start and zeros fill
    // the rest. A kind that is not listed leaves nothing but zeros.
    QByteArray command(kPrintListCommandSize, '\0');
    const char* word = nullptr;
    if (kind == kListFont)
        word = kPCLFSFONT;
    else if (kind == kListMacro)
        word = kPCLMACRO;
    else if (kind == kListPSFont)
        word = kPSFSFONT;
    // The copy leaves out the word's own terminator. Each word has to fit into
    // kPrintListCommandSize, since its length is not checked here.
    if (word)
        std::memcpy(command.data(), word, std::strlen(word));
    return command;
}

// True means that the command was passed on, not that the list was printed, for the outcome of the
// wait is not looked at. False comes back when there is neither a network printer nor a known USB
// one.
bool TMXDeviceSettingsView::printList(const QString& kind)
{
    const QByteArray command = printListCommand(kind);
    const auto printer = selectedPrinter();
    if (printer && !isUSBPrinter(printer)) {
        TMXShellServices::waitModal(this, [address = primaryAddress(printer), command] {
            TMXSNMPDeviceInfo::printList(address, command);
            return true;
        });
        return true;
    }
    int vid = 0;
    int pid = 0;
    QString serial;
    if (!usbIdentifiers(printer, vid, pid, serial))
        return false;
    TMXShellServices::waitModal(this, [vid, pid, serial, command] {
        TMXUSBIOManager::printListForVID(vid, pid, command, serial);
        return true;
    });
    return true;
}

// Builds the window once and keeps it for all uploads. It belongs to this view and stays hidden
// until showDownloadingWindow() runs it.
void TMXDeviceSettingsView::setUpDownloadingWindow()
{
    auto* window = new UploadProgressWindow(this);
    window->setObjectName(QStringLiteral("downloadingWindow"));
    window->setWindowTitle(TMXShellServices::translated(QStringLiteral("Writing to device")));
    auto* layout = new QVBoxLayout(window);
    // Adds a line with a caption and an empty value label. The label goes back through the
    // reference into the member that later calls fill.
    const auto row = [layout](const QString& caption, QLabel*& value) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(TMXShellServices::translated(caption));
        label->setTextFormat(Qt::PlainText);
        value = new QLabel;
        // With the automatic format, a file name that contains markup would be rendered instead of
        // shown as it is.
        value->setTextFormat(Qt::PlainText);
        line->addWidget(label);
        line->addWidget(value, 1);
        layout->addLayout(line);
    };
    row(QStringLiteral("File Name:"), m_dwfileName);
    m_dwfileName->setObjectName(QStringLiteral("dwfileName"));
    row(QStringLiteral("File Size:"), m_dwFileSize);
    m_dwFileSize->setObjectName(QStringLiteral("dwFileSize"));
    row(QStringLiteral("Status:"), m_percentage);
    m_percentage->setObjectName(QStringLiteral("percentage"));
    m_indicator = new QProgressBar;
    m_indicator->setObjectName(QStringLiteral("indicator"));
    m_indicator->setRange(0, 100);
    layout->addWidget(m_indicator);
    auto* message = new QLabel(TMXShellServices::translated(
        QStringLiteral("Writing complete.Do not turn off until your machine is intialized")));
    message->setObjectName(QStringLiteral("dwStatusMsg"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);
    m_dwOk = new QPushButton(TMXShellServices::translated(QStringLiteral("OK")));
    m_dwOk->setObjectName(QStringLiteral("dwOk"));
    layout->addWidget(m_dwOk, 0, Qt::AlignRight);
    connect(m_dwOk, &QPushButton::clicked, this, [this] { downloadingOK(); });
    window->setOKButton(m_dwOk);
    m_downloadingWindow = window;
}

void TMXDeviceSettingsView::showDownloadingWindow(const QString& fileName, qint64 fileSize)
{
    // Has to happen before exec(), which does not return until the window closes. enableOKButton()
    // must therefore be called from within that event loop.
    m_dwOk->setEnabled(false);
    // Nothing of this file is written yet, whatever the upload before reached.
    showPercentage(0);
    if (fileSize != 0)
        m_dwFileSize->setText(QStringLiteral("%1 bytes").arg(fileSize));
    m_dwfileName->setText(fileName);
    static_cast<QDialog*>(m_downloadingWindow)->exec();
}

void TMXDeviceSettingsView::updatePercentageBytesWritten(const Notification<void>& notification)
{
    showPercentage(notification.userInfo.value(TMX::kPercentageKey).toInt());
}

void TMXDeviceSettingsView::showPercentage(int percent)
{
    m_percentage->setText(QStringLiteral("%1%").arg(percent));
    // The text shows the figure as it came, while the bar takes a limited one. For 104 the text
    // reads 104% and the bar is full; QProgressBar would ignore a value outside its range and stay
    // where it was.
    m_indicator->setValue(std::clamp(percent, 0, 100));
}

// This also lets Escape and the window's close button work again, since reject() looks at the
// button's state.
void TMXDeviceSettingsView::enableOKButton()
{
    m_dwOk->setEnabled(true);
}

void TMXDeviceSettingsView::downloadingOK()
{
    // The upload may have changed the lists on the device, so the dialog that fits the current
    // emulation is refreshed while this window is still open. Any other emulation refreshes
    // nothing.
    const QString emulation = getCurrentValueOfControl(kEmulationControl);
    if (emulation == kEmulationPCL)
        handleFontAndMacroInformationButton(kRefreshSender);
    else if (emulation == kEmulationPostScript)
        handleFontAndFormInformationButton(kRefreshSender);
    // Ends the exec() in showDownloadingWindow(), whose caller then goes on.
    static_cast<QDialog*>(m_downloadingWindow)->accept();
}
