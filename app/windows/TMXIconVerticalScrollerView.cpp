/*
 * Shows one picture button per printer in a vertical strip and marks the selected one with a
 * composed picture. A button's tag is its printer's index in m_printers, and its message is the
 * name of the picture for the printer's state. A click and selectItemWithTag both go through
 * showDetailPrinterInfo, which tells the application controller first and then calls
 * setSelectedState. m_lastSelectedButton remembers which button carries the selected picture, so
 * that it can get its plain one back and showStateOfPrinter can redraw it in the right form.
 */
#include "app/windows/TMXIconVerticalScrollerView.h"

#include "app/shell/TMXButton.h"
#include "app/shell/TMXPrinterExtension.h"
#include "app/windows/TMXAppController.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/NamedImage.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {

constexpr int kButtonInset = 5;
// Its y is 0 because updateViewFromPreferences shifts it to each item's place.
const QRectF kSeparator(10, 0, 35, 2);
const QSize kImageSize(TMXIconVerticalScrollerView::kImageSide, TMXIconVerticalScrollerView::kImageSide);

QColor gridColor()
{
    return QApplication::palette().color(QPalette::Mid);
}

// Reads the picture's name from the button's message, so setStateOfPrinter has to run before this.
QPixmap plainPicture(const TMXButton* button)
{
    return NamedImage::imageNamed(button->message(), kImageSize);
}

// One composition per printer picture, made once: a button's icon files each pixmap it draws in Qt's
// shared pixmap cache, where a new composition per selection would stay long after the button dropped it.
QPixmap selectedPicture(const TMXButton* button)
{
    static QHash<QString, QPixmap> composed;
    if (const auto it = composed.constFind(button->message()); it != composed.constEnd())
        return *it;
    QPixmap selected = NamedImage::imageNamed(QStringLiteral("SelectedButtonState.png"),
                                              QSize(TMXIconVerticalScrollerView::kImageSide,
                                                    TMXIconVerticalScrollerView::kButtonHeight));
    // Without the background picture a transparent canvas of the same size takes its place, since
    // a painter cannot draw on a null pixmap.
    if (selected.isNull()) {
        selected = QPixmap(TMXIconVerticalScrollerView::kImageSide, TMXIconVerticalScrollerView::kButtonHeight);
        selected.fill(Qt::transparent);
    }
    {
        // The inner block ends the painter before the pixmap is copied into the cache; a pixmap
        // should not be copied while it is being painted on.
        QPainter painter(&selected);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPixmap(
            QRect(0, 0, TMXIconVerticalScrollerView::kImageSide, TMXIconVerticalScrollerView::kButtonHeight),
            plainPicture(button));
    }
    return *composed.insert(button->message(), selected);
}

} // namespace

TMXIconVerticalScrollerView::TMXIconVerticalScrollerView(const QSizeF& size, QWidget* parent)
    : TMXClipView(size, kVertical, parent)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // Frames here count y upwards from the bottom: the up arrow sits at the top end and the down
    // arrow near 0. With a height of 400 the icon container runs from 27 to 373.
    m_backButtonFrame = QRectF(0, h - kArrowSize, w, kArrowSize);
    m_forwardButtonFrame = QRectF(0, 6, w, kArrowSize);
    m_iconViewFrame = QRectF(0, 27, w, h - 54);
    // The shift is a single item's step, where the horizontal strip uses the width of a whole
    // page.
    m_pageShift = kItemStep;
    m_seperation = 0;
    m_iconViewBackgroundColor = gridColor();
    setArrowImages(QStringLiteral("Arrow_up.png"), QStringLiteral("Arrow_down.png"));
    addAccessoryView();
}

void TMXIconVerticalScrollerView::paintEvent(QPaintEvent*)
{
    // The palette is read at each paint, so the background follows a change of palette.
    QPainter(this).fillRect(rect(), gridColor());
}

void TMXIconVerticalScrollerView::updateViewWithContentArray(const TMXPrinterArray& printers)
{
    m_printers = printers;
    rebuildContents();
}

void TMXIconVerticalScrollerView::updateViewFromPreferences()
{
    const QRectF container = containerFrameInStrip();
    const qreal width = container.width();
    // top is the upper edge of the next item. It starts at the container's height and falls by
    // kItemStep per printer, so the first printer stands at the top.
    qreal top = std::trunc(container.height());
    for (qsizetype i = 0; i < m_printers.size(); ++i) {
        // The entries are dereferenced unchecked, so the list must hold no null printer.
        const TMXPrinter& printer = *m_printers.at(i);
        auto* button = new TMXButton(m_iconContainerView);
        button->setObjectName(QStringLiteral("printer%1").arg(i));
        button->setTag(int(i));
        button->setFlat(true);
        // Reached by Tab, chosen by Space, as the mouse chooses it.
        button->setFocusPolicy(Qt::TabFocus);
        // The queue's name is outside text: escaped, so the tool tip never takes it as markup.
        button->setToolTip(QStringLiteral("<qt>%1</qt>").arg(printer.printerName().toHtmlEscaped()));
        // A picture only: screen readers say the printer's name and its state.
        button->setAccessibleName(printer.printerName());
        // This sets the message from which plainPicture below takes its picture.
        setStateOfPrinter(button, printer);
        button->setIconSize(kImageSize);
        button->setImage(plainPicture(button));
        connect(button, &TMXButton::clicked, this, [this, button] { showDetailPrinterInfo(button); });
        m_iconContainerView->addSubview(
            button, QRectF(kButtonInset, top - kButtonHeight, width - 2 * kButtonInset, kButtonHeight));

        auto* separator = new QFrame(m_iconContainerView);
        separator->setFrameShape(QFrame::HLine);
        separator->setFrameShadow(QFrame::Sunken);
        m_iconContainerView->addSubview(separator, kSeparator.translated(0, top - 51));
        top -= kItemStep;
    }
    // Zero or more while the items fit, negative once they run past the container's bottom. In a
    // container exactly three steps high, three printers end at 0 and leave the forward arrow
    // disabled; a fourth ends at -kItemStep and enables it.
    m_maxScrollAllowed = int(top);
    m_backNavigationButton->setEnabled(false);
    m_forwardNavigationButton->setEnabled(top < 0);
    // The new items take their place in Tab's way through the window.
    FocusOrder::followLayout(window());
}

void TMXIconVerticalScrollerView::setStateOfPrinter(TMXButton* button, const TMXPrinter& printer)
{
    button->setMessage(TMXPrinterExtension::getImageForPrinterState(printer));
    const QString state
        = TMXPrinterExtension::getPrinterStatusDetails(printer).value(QStringLiteral("Status")).toString();
    // An empty state clears the description, so a screen reader does not repeat an earlier one.
    button->setAccessibleDescription(state.isEmpty() ? QString() : TMXAppController::translated(state));
}

void TMXIconVerticalScrollerView::showStateOfPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    // The search compares pointers, so it finds only the very object held in the list, not another
    // one for the same printer. A null or unlisted printer changes nothing.
    const qsizetype index = printer ? m_printers.indexOf(printer) : -1;
    TMXButton* button = index < 0 ? nullptr : itemWithTag(int(index));
    if (!button)
        return;
    setStateOfPrinter(button, *printer);
    // The selected button goes through setSelectedState to keep its selected look; the plain
    // picture would make it appear unselected.
    if (button == m_lastSelectedButton) {
        setSelectedState(button);
        return;
    }
    button->setIconSize(kImageSize);
    button->setImage(plainPicture(button));
}

void TMXIconVerticalScrollerView::showDetailPrinterInfo(TMXButton* button)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    const bool modeChanged = controller && controller->isModeChanged();
    // Another click on the selected button is ignored, except on the first item, whose tag is 0,
    // or when the controller reports a changed mode.
    if (button == m_lastSelectedButton && button->tag() != 0 && !modeChanged)
        return;
    const QPointer<TMXButton> clicked(button);
    if (controller)
        controller->iconScrollViewSelectionDidChange(button);
    // The strip may have been rebuilt meanwhile: then the button is gone.
    if (clicked && clicked->parentWidget())
        setSelectedState(clicked);
}

void TMXIconVerticalScrollerView::setSelectedState(TMXButton* button)
{
    // Only a different button gets its plain picture back. Picture and icon size change together,
    // because the composed picture is kButtonHeight high and the plain one kImageSide.
    if (m_lastSelectedButton && m_lastSelectedButton != button) {
        m_lastSelectedButton->setIconSize(kImageSize);
        m_lastSelectedButton->setImage(plainPicture(m_lastSelectedButton));
    }
    const QPixmap selected = selectedPicture(button);
    button->setIconSize(selected.size());
    button->setImage(selected);
    setLastSelectedButton(button);
}

void TMXIconVerticalScrollerView::setLastSelectedButton(TMXButton* button)
{
    m_lastSelectedButton = button;
    // A null button clears the selection but leaves the last tag as it was.
    if (button)
        m_lastSelectedTag = button->tag();
}

TMXButton* TMXIconVerticalScrollerView::itemWithTag(int tag) const
{
    if (!m_iconContainerView)
        return nullptr;
    // Hidden buttons are passed over, so one that is hidden while it waits for deletion is not
    // taken for a current item with the same tag. isHidden concerns the button itself, not whether
    // its window is on screen.
    for (TMXButton* button : m_iconContainerView->findChildren<TMXButton*>(Qt::FindDirectChildrenOnly))
        if (button->tag() == tag && !button->isHidden())
            return button;
    return nullptr;
}

// Acts like a click, so the controller is told and a repeated selection may be ignored.
void TMXIconVerticalScrollerView::selectItemWithTag(int tag)
{
    if (TMXButton* button = itemWithTag(tag))
        showDetailPrinterInfo(button);
}

// Changes only the pictures and the remembered selection; the controller is not told.
void TMXIconVerticalScrollerView::updateItemWithTag(int tag)
{
    if (TMXButton* button = itemWithTag(tag))
        setSelectedState(button);
}
