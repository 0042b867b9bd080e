/*
 * Lays out a row of application buttons in pages as wide as the icon container and opens the
 * application behind a clicked button. The list comes from the preferences in awakeFromNib or from
 * a caller of updateViewWithContentArray, and is kept in m_applications. updateViewFromPreferences
 * makes the buttons from that list, and setButtonWithTitle stores each file path as the button's
 * message, which launchApp reads back on a click. After a resize the child widgets are replaced
 * and the same list is laid out for the new width.
 */
#include "app/windows/TMXIconScrollerView.h"

#include "app/shell/TMXAdvanceWindowControl.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTextMetrics.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>

#include <cmath>

namespace {

const QSize kIconSize(25, 26);

QColor gridColor()
{
    return QApplication::palette().color(QPalette::Mid);
}

} // namespace

TMXIconScrollerView::TMXIconScrollerView(const QSizeF& size, QWidget* parent)
    : TMXClipView(size, kHorizontal, parent)
{
    // The frames and arrow images are set before addAccessoryView; viewDidEndLiveResize keeps the
    // same order when it replaces the widgets.
    setInitialFrames(size);
    addAccessoryView();
}

void TMXIconScrollerView::setInitialFrames(const QSizeF& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    m_seperation = 15;
    m_backButtonFrame = QRectF(0, 0, kArrowSize, h);
    m_forwardButtonFrame = QRectF(w - kArrowSize, 0, kArrowSize, h);
    // The container starts m_seperation to the right of the back arrow and ends where the forward
    // arrow begins, less any fraction of a pixel dropped by trunc. viewDidEndLiveResize repeats
    // this formula, so the two must change together.
    m_iconViewFrame
        = QRectF(m_seperation + kArrowSize, 0, std::trunc(w - (m_seperation + 2 * kArrowSize)), h);
    m_pageShift = int(m_iconViewFrame.width());
    m_iconViewBackgroundColor = gridColor();
    setArrowImages(QStringLiteral("left.bmp"), QStringLiteral("right.bmp"));
}

void TMXIconScrollerView::awakeFromNib()
{
    const TMXAppController* controller = TMXAppController::sharedAppController();
    if (!controller)
        return;
    const QVariant management
        = controller->getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey);
    if (!management.isValid())
        return;
    const QVariant box = management.toMap().value(TMXShell::kApplicationBoxPreferenceKey);
    // A preference that is not a list leaves the strip's contents as they are.
    if (box.typeId() == QMetaType::QVariantList)
        updateViewWithContentArray(TMXAppController::getObjectArrayFromPreferences(box.toList()));
}

void TMXIconScrollerView::updateViewWithContentArray(const TMXAppInfoArray& applications)
{
    // The list is stored before the rebuild because contentsCount and updateViewFromPreferences
    // both read m_applications.
    m_applications = applications;
    rebuildContents();
}

void TMXIconScrollerView::updateViewFromPreferences()
{
    const QRectF container = containerFrameInStrip();
    const qreal height = container.height();
    // pageEnd is the right edge of the page being filled and x the left edge of the next button,
    // both measured from the container's left.
    qreal pageEnd = std::trunc(container.width());
    m_pageShift = int(pageEnd);
    m_backNavigationButton->setEnabled(false);
    m_forwardNavigationButton->setEnabled(false);
    qreal x = 0;
    const QFont titleFont = TMXSystemFont::systemFontOfSize(kTitlePointSize);
    for (const auto& application : m_applications) {
        // The built-in entries are recognised by their untranslated names; only the title shown is
        // translated, so the comparison does not depend on the language.
        const QString name = application->mApplicationName();
        QString title = name;
        QPixmap icon;
        if (name == TMX::kOrderSuppliesName) {
            title = TMXAppController::translated(name);
            icon = NamedImage::imageNamed(QStringLiteral("icon_ordersupply.png"));
        } else if (name == TMXShell::kKorvanePrinterName) {
            title = TMXAppController::translated(name);
            icon = NamedImage::imageNamed(QStringLiteral("icon_korvaneprinter_website.png"));
        } else if (name == TMXShell::kVornSupportPageName) {
            title = TMXAppController::translated(name);
            icon = NamedImage::imageNamed(QStringLiteral("icon_vornprinter_website.png"));
        } else {
            QString iconPath = application->mIconImagePath();
            if (iconPath == TMXShell::kDefaultAppIcon)
                iconPath = QStringLiteral("app_bottomImage.icns");
            // An absolute path is loaded as a picture file. A relative one, or a file that gives
            // no picture, is looked up as a named image instead.
            icon = QFileInfo(iconPath).isAbsolute() ? QPixmap(iconPath) : QPixmap();
            if (icon.isNull())
                icon = NamedImage::imageNamed(iconPath);
        }
        auto* button = new TMXButton(m_iconContainerView);
        // The text is measured in the font that the button gets below, and for the title after
        // translation. A title 62.4 wide gives trunc(15 + 62.4) = 77.
        const qreal width = std::trunc(m_seperation + TMXTextMetrics::getRequiredWidthOf(title, titleFont));
        QRectF frame(x, 0, width, height);
        x += width;
        setButtonWithTitle(button, title, icon, application->mFilePath());
        button->setFont(titleFont);
        // A button never straddles a page boundary.
        if (!(pageEnd > x)) {
            // With pages of 400, a button 80 wide that starts at 350 would end at 430. It moves to
            // 400, x becomes 480 and pageEnd 800. A button that ends exactly at 400 moves too,
            // because the test needs pageEnd to be greater than x. Reaching this branch also means
            // there is a second page, hence the forward arrow.
            m_forwardNavigationButton->setEnabled(true);
            frame.moveLeft(pageEnd);
            x = pageEnd + width;
            pageEnd = std::trunc(container.width() + pageEnd);
        }
        m_iconContainerView->addSubview(button, frame);
        button->update();
    }
    // The right edge of the last button, gaps at page ends included; 0 for an empty list.
    m_maxScrollAllowed = int(x);
}

void TMXIconScrollerView::setButtonWithTitle(TMXButton* button, const QString& title,
                                             const QPixmap& iconImage, const QString& message)
{
    button->setCheckable(true);
    button->setFlat(true);
    button->setImagePosition(TMXButton::ImagePosition::ImageAbove);
    if (!iconImage.isNull()) {
        button->setIconSize(kIconSize);
        // Drawn for a light window: on the strip's own colour a dark picture may need lightening.
        button->setImage(PaletteColors::visibleOn(
            iconImage.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            iconViewBackgroundColor()));
    }
    button->setText(title);
    button->setMessage(message);
    // A click checks a checkable button, so the handler unchecks it before launching and no button
    // stays pressed. The view is the connection's context, so the handler is dropped with the
    // view.
    connect(button, &TMXButton::clicked, this, [this, button] {
        button->setChecked(false);
        launchApp(button);
    });
}

void TMXIconScrollerView::launchApp(TMXButton* button)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    if (!controller)
        return;
    const QString path = button->message();
    // An empty path marks the order-supplies entry, and the vendor's name decides what opens. A
    // vendor that is neither of the two gets the not-found alert.
    if (path.isEmpty()) {
        const QString vendor = TMXApplicationData::getVendorName();
        if (vendor == TMX::kVendorKorvane)
            controller->showOrderSupplyWindow();
        else if (vendor == TMX::kVendorVorn)
            controller->openOrderSupplyForVorn();
        else
            TMXAppController::runTMXAlertPanelWithMessage(TMXShell::kApplicationNotFoundMessage);
        return;
    }
    if (!TMXAppController::openApplicationAtPath(path))
        TMXAppController::runTMXAlertPanelWithMessage(TMXShell::kApplicationNotFoundMessage);
}

void TMXIconScrollerView::viewDidEndLiveResize()
{
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        if (TMXAdvanceWindowControl* advanced = controller->advanceWindowController())
            advanced->windowDidEndResize();
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // deleteLater leaves the old widgets alive until control returns to the event loop, so
        // they are hidden now to keep them from showing among the new ones.
        child->hide();
        child->deleteLater();
    }
    const qreal w = width();
    const qreal h = height();
    m_iconViewFrame
        = QRectF(m_seperation + kArrowSize, 0, std::trunc(w - (m_seperation + 2 * kArrowSize)), h);
    m_forwardButtonFrame = QRectF(w - kArrowSize, 0, kArrowSize, h);
    // The old container is only scheduled for deletion, so the pointer would still lead to it; it
    // is cleared before addAccessoryView runs.
    m_iconContainerView.clear();
    addAccessoryView();
    updateViewWithContentArray(m_applications);
}
