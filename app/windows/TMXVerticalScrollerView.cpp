/*
 * Fills a vertical strip, scrolled by arrows, with one button per companion application. The
 * entries come from a property list and are narrowed by vendor, by installed software and by what
 * the selected printer offers; updateViewWithContentArray then stores the result and asks for a
 * rebuild. updateViewFromPreferences lays the stored entries out from the top down and derives the
 * scroll limit from the space they take. The button carries its entry's path and sometimes a tag,
 * and launchApp decides from these two alone what a click does.
 */
#include "app/windows/TMXVerticalScrollerView.h"

#include "app/shell/TMXButton.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXUserResources.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/PropertyList.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/NamedImage.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <cmath>

namespace {

constexpr int kLabelX = 35;
constexpr int kLabelWidth = 80;
constexpr int kLabelHeight = 35;
constexpr int kVornLabelHeight = 45;

QString translated(const QString& key)
{
    return TMXAppController::translated(key);
}

} // namespace

// The frames count y from the bottom, so the back arrow at h - kArrowSize sits at the top edge and
// the forward arrow at 0 at the bottom. The icons get what lies between, which needs a height of
// more than two arrows.
TMXVerticalScrollerView::TMXVerticalScrollerView(const QSizeF& size, QWidget* parent)
    : TMXClipView(size, kVertical, parent)
{
    const qreal w = size.width();
    const qreal h = size.height();
    m_backButtonFrame = QRectF(0, h - kArrowSize, w, kArrowSize);
    m_forwardButtonFrame = QRectF(0, 0, w, kArrowSize);
    m_iconViewFrame = QRectF(0, kArrowSize, w, h - 2 * kArrowSize);
    m_pageShift = 44;
    m_seperation = 2;
    m_iconViewBackgroundColor = QApplication::palette().color(QPalette::Window);
    setArrowImages(QStringLiteral("Arrow_up.png"), QStringLiteral("Arrow_down.png"));
    addAccessoryView();
}

// Both spellings have to match, because getApplicationsArray swaps the plain name for the
// translated one when the vendor is Vorn.
bool TMXVerticalScrollerView::isWebServiceName(const QString& name)
{
    return name == TMXShell::kMeridoxWebServiceName || name == translated(TMXShell::kEmbeddedWebServiceName);
}

// Builds fresh entries on each call. Without a list file the map is empty, and the result holds at
// most the vendor's printer application, which comes last. A field absent from an entry reads as
// an empty string; an empty path matters later, since launchApp takes it as the request for the
// order window.
TMXAppInfoArray TMXVerticalScrollerView::getApplicationsArray() const
{
    TMXAppInfoArray applications;
    const QString listFile = TMXUserResources::pathForReading(TMXShell::kDirectApplicationFile);
    const QVariantMap entries = listFile.isNull() ? QVariantMap() : PropertyList::readDictionary(listFile);
    const TMXAppController* controller = TMXAppController::sharedAppController();
    // Without an application controller Pictora counts as absent, and its entry is left out.
    const bool pictora = controller && controller->isPictoraAppPresent();
    const bool vorn = TMXApplicationData::getVendorName() == TMX::kVendorVorn;
    // The order of the keys is the dictionary's: by name.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QVariantMap fields = it.value().toMap();
        auto application = std::make_shared<TMXUserDirectMenuAppInfo>();
        QString name = fields.value(TMXShell::kDirectApplicationNameKey).toString();
        if (vorn && name == TMXShell::kMeridoxWebServiceName)
            name = translated(TMXShell::kEmbeddedWebServiceName);
        if (name == TMXShell::kPictoraName && !pictora)
            continue;
        application->setApplicationName(name);
        application->setIconImagePath(fields.value(TMXShell::kDirectApplicationImageKey).toString());
        application->setFilePath(fields.value(TMXShell::kDirectApplicationPathKey).toString());
        applications.append(application);
    }
    if (TMXApplicationData::shouldIncludePrinterApplication())
        applications.append(TMXApplicationData::getVendorPrinterApp());
    return applications;
}

void TMXVerticalScrollerView::loadViewApplications()
{
    updateViewWithContentArray(getApplicationsArray());
}

// Rebuilds the strip for the data model's selected printer. A printer whose primary address is the
// USB marker loses the web service entry, and without scanning the Pictora entry goes too. With no
// printer selected, usb is false and the web service entry stays.
void TMXVerticalScrollerView::upadateAppsScrollView(bool isScanPresent)
{
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    const bool usb = printer && printer->printerInfo()
        && printer->printerInfo()->primaryIPAddress() == TMX::kUSBPortAddress;
    TMXAppInfoArray applications;
    for (const auto& application : getApplicationsArray()) {
        const QString& name = application->mApplicationName();
        if ((usb && isWebServiceName(name)) || (!isScanPresent && name == TMXShell::kPictoraName))
            continue;
        applications.append(application);
    }
    updateViewWithContentArray(applications);
}

// Greys nothing out: it replaces the contents, leaving the vendor's printer application alone or
// an empty strip.
void TMXVerticalScrollerView::disableAllDirectMenuAppButtons()
{
    TMXAppInfoArray applications;
    if (TMXApplicationData::shouldIncludePrinterApplication())
        applications.append(TMXApplicationData::getVendorPrinterApp());
    updateViewWithContentArray(applications);
}

// The remembered buttons and titles are cleared before the rebuild, so they stay null when the new
// array has no matching entry instead of pointing at the previous contents.
void TMXVerticalScrollerView::updateViewWithContentArray(const TMXAppInfoArray& applications)
{
    m_applications = applications;
    m_mwsToMacButton.clear();
    m_tessaryButton.clear();
    m_mwsButtonTitleField.clear();
    m_scanButtonTitleField.clear();
    rebuildContents();
}

void TMXVerticalScrollerView::updateViewFromPreferences()
{
    const QRectF container = containerFrameInStrip();
    const qreal x0 = 0;
    const qreal width = container.width();
    // Whole pixels from here on; y is the bottom edge of the item being placed and falls with each
    // one.
    qreal y = std::trunc(container.height());
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        const auto& application = m_applications.at(i);
        const QString name = application->mApplicationName();
        y -= kButtonHeight;
        auto* button = new TMXButton(m_iconContainerView);
        button->setObjectName(QStringLiteral("companion%1").arg(i));

        QString labelText = name;
        const QSize iconSize(kIconSide, kIconSide);
        QPixmap icon = NamedImage::imageNamed(application->mIconImagePath(), iconSize);
        int labelHeight = kLabelHeight;
        if (name == TMXShell::kKorvanePrinterName) {
            labelText = translated(name);
        } else if (name == TMXShell::kVornSupportPageName) {
            labelText = translated(name);
            icon = NamedImage::imageNamed(QStringLiteral("icon_vornprinter_website.png"), iconSize);
            labelHeight = kVornLabelHeight;
        }

        button->setText(QString());
        button->setFocusPolicy(Qt::TabFocus);
        button->setImagePosition(TMXButton::ImagePosition::ImageLeft);
        button->setIconSize(iconSize);
        // The path travels in the button's message, where launchApp reads it back.
        button->setMessage(application->mFilePath());
        connect(button, &TMXButton::clicked, this, [this, button] { launchApp(button); });

        auto* label = new QLabel(button);
        label->setObjectName(QStringLiteral("label"));
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::NoFrame);
        // The label lies over the button, so clicks must pass through it to reach the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setText(BundleStrings::localizedStringForKey(Bundle::main(), labelText, labelText));
        // The button's own text is empty, so assistive technology needs the label's text as its
        // name.
        button->setAccessibleName(label->text());
        // Only indexes 0 and 1 can be remembered and tagged, so the sort order of the list's keys
        // matters: a web service or Pictora entry further down gets no tag here.
        if (i < 2)
            setReferencesForButton(button, label);

        // Position and font by the length of the label; the button is flipped, so y counts from its top.
        const qsizetype length = label->text().size();
        // The length is that of the localized text. For example, 13 characters give y 5 at 12
        // points, while the Vorn support page keeps y 8; with 20 characters the font drops to 11
        // points and that page starts at y 1, making room for its taller label.
        int labelY = 8;
        int pointSize = 12;
        if (length <= 11) {
            labelY = 11;
        } else if (length <= 14) {
            if (name != TMXShell::kVornSupportPageName)
                labelY = 5;
        } else {
            labelY = name == TMXShell::kVornSupportPageName ? 1 : 8;
            pointSize = 11;
        }
        label->setFont(TMXSystemFont::systemFontOfSize(pointSize));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(false);
        label->setGeometry(kLabelX, labelY, kLabelWidth, labelHeight);

        button->setImage(icon);
        m_iconContainerView->addSubview(button, QRectF(x0, y, width, kButtonHeight));
        y -= m_seperation;
    }
    // What is left of the height, including the gap after the last item. If the items and gaps
    // take 130 of 100 pixels, y ends at -30: that is the scroll limit, and the forward arrow is
    // enabled. If they take 90, y is 10 and the arrow is disabled.
    m_maxScrollAllowed = int(y);
    m_forwardNavigationButton->setEnabled(y < 0);
    // The new items take their place in Tab's way through the window.
    FocusOrder::followLayout(window());
}

// Matches on the label's displayed text, not the entry's name, so the label must have its text
// before this call.
void TMXVerticalScrollerView::setReferencesForButton(TMXButton* button, QLabel* textField)
{
    button->setEnabled(true);
    QPalette palette = textField->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    textField->setPalette(palette);
    const QString text = textField->text();
    if (isWebServiceName(text)) {
        m_mwsToMacButton = button;
        m_mwsButtonTitleField = textField;
        button->setTag(TMXShell::kWebServiceTag);
    } else if (text == TMXShell::kPictoraName) {
        m_tessaryButton = button;
        m_scanButtonTitleField = textField;
        button->setTag(TMXShell::kPictoraTag);
    }
}

// The order of the tests decides. An empty path opens the order window whatever the tag, and a
// path starting with "http" is opened directly even on a tagged button. Only then does a tag above
// kLastPlainTag hand over to the controller; what remains is opened as a path, with an alert if
// that fails.
void TMXVerticalScrollerView::launchApp(TMXButton* button)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    if (!controller)
        return;
    const QString path = button->message();
    const int tag = button->tag();
    if (path.isEmpty())
        controller->showOrderSupplyWindow();
    else if (path.startsWith(QLatin1String("http")))
        TMXAppController::openApplicationAtPath(path);
    else if (tag > TMXShell::kLastPlainTag)
        controller->launchDirectMenuApp(tag);
    else if (!TMXAppController::openApplicationAtPath(path))
        TMXAppController::runTMXAlertPanelWithMessage(TMXShell::kApplicationNotFoundMessage);
}
