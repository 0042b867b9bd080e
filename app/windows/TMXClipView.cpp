/*
 * Lays out and scrolls a strip of buttons between two arrows, page by page. A constructor sets
 * frames, pictures and colour, and only then may addAccessoryView create the arrows and the
 * clipped container from them. New contents go through rebuildContents, which swaps in a fresh
 * container and calls the virtual layout; the layout places the items and records how far they
 * reach. The arrows and keyboard focus both end in shiftBack or shiftForward, which change the
 * shared offset m_backwardPaging, scroll the container to it and enable or disable the arrows.
 */
#include "app/windows/TMXClipView.h"

#include "app/shell/TMXShellServices.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QApplication>
#include <QPushButton>

#include <cmath>

namespace {

// Page and button sizes of the base layout only; updateViewFromPreferences shows how they combine.
constexpr int kBasePageWidth = 200;
constexpr int kBaseButtonWidth = 50;
constexpr int kBaseButtonHeight = 60;

QPushButton* makeArrow(QWidget* parent, const QString& name, const QPixmap& image, const QRectF& frame)
{
    auto* arrow = new QPushButton(parent);
    arrow->setObjectName(name);
    arrow->setFlat(true);
    // Tab reaches it while it can page; a click leaves the focus where it was.
    arrow->setFocusPolicy(Qt::TabFocus);
    if (!image.isNull()) {
        arrow->setIcon(QIcon(image));
        // Fits the picture into the arrow's frame without distorting it: 30 by 60 in a frame of 15
        // by 60 becomes 15 by 30.
        arrow->setIconSize(image.size().scaled(frame.size().toSize(), Qt::KeepAspectRatio));
    }
    arrow->setEnabled(false);
    return arrow;
}

} // namespace

// From left to right: arrow, gap, container, gap, arrow. For a width of 300 the container gets 300
// - (20 + 30) = 250 points starting at x 25, and the forward arrow starts at 285. One page turn
// moves by exactly the container's width.
TMXClipView::TMXClipView(const QSizeF& size, QWidget* parent)
    : TMXClipView(size, kHorizontal, parent)
{
    const qreal w = size.width();
    const qreal h = size.height();
    m_backButtonFrame = QRectF(0, 0, kArrowSize, h);
    m_forwardButtonFrame = QRectF(w - kArrowSize, 0, kArrowSize, h);
    m_seperation = 10;
    const int page = int(std::trunc(w - (2 * m_seperation + 2 * kArrowSize)));
    m_iconViewFrame = QRectF(m_seperation + kArrowSize, 0, page, h);
    m_pageShift = page;
    setArrowImages(QStringLiteral("left.bmp"), QStringLiteral("right.bmp"));
    m_iconViewBackgroundColor = PaletteColors::contentBackground();
    addAccessoryView();
}

TMXClipView::TMXClipView(const QSizeF& size, int alignment, QWidget* parent)
    : QWidget(parent)
    , m_viewAlignment(alignment)
{
    resize(size.toSize());
    // The signal reports focus changes of the whole application, so pageToFocusedItem has to
    // filter out widgets that are not in this strip.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { pageToFocusedItem(now); });
}

TMXClipView::~TMXClipView()
{
    // The focus leaves the strip's buttons while QWidget tears them down, after this part is gone.
    disconnect(m_focusWatch);
}

// The arrows take their icons when addAccessoryView makes them; calling this later leaves existing
// arrows unchanged.
void TMXClipView::setArrowImages(const QString& back, const QString& forward)
{
    m_backButtonImage = NamedImage::imageNamed(back);
    m_forwardButtonImage = NamedImage::imageNamed(forward);
}

// Call it once, after the frames, the arrow pictures and the background colour are set, since they
// are read here. Layouts and paging use the arrows and the container it creates.
void TMXClipView::addAccessoryView()
{
    m_backNavigationButton
        = makeArrow(this, QStringLiteral("backNavigationButton"), m_backButtonImage, m_backButtonFrame);
    m_forwardNavigationButton = makeArrow(this, QStringLiteral("forwardNavigationButton"),
                                          m_forwardButtonImage, m_forwardButtonFrame);
    // Arrow pictures only: named for screen readers by the way they scroll.
    const bool vertical = m_viewAlignment == kVertical;
    m_backNavigationButton->setAccessibleName(
        TMXShellServices::translated(vertical ? QStringLiteral("Scroll up") : QStringLiteral("Scroll left")));
    m_forwardNavigationButton->setAccessibleName(TMXShellServices::translated(
        vertical ? QStringLiteral("Scroll down") : QStringLiteral("Scroll right")));
    connect(m_backNavigationButton, &QPushButton::clicked, this,
            [this] { shiftBack(m_backNavigationButton); });
    connect(m_forwardNavigationButton, &QPushButton::clicked, this,
            [this] { shiftForward(m_forwardNavigationButton); });
    addIconContainerView();
    placeInStrip(m_backNavigationButton, m_backButtonFrame);
    placeInStrip(m_forwardNavigationButton, m_forwardButtonFrame);
    m_backNavigationButton->show();
    m_forwardNavigationButton->show();
}

void TMXClipView::addIconContainerView()
{
    m_iconContainerView = new ClipView(this);
    m_iconContainerView->setObjectName(QStringLiteral("iconContainerView"));
    m_iconContainerView->setBackgroundColor(m_iconViewBackgroundColor);
    placeInStrip(m_iconContainerView, m_iconViewFrame);
    // A child added to a parent that is already visible stays hidden until shown, which is the
    // case whenever a rebuild replaces the container on screen.
    m_iconContainerView->show();
}

// The frame's y counts from the bottom while Qt counts from the top, so the result depends on the
// strip's current height and goes stale when that changes.
void TMXClipView::placeInStrip(QWidget* child, const QRectF& frame)
{
    child->setGeometry(LowerLeftFrame::toGeometry(frame, height()));
}

// Places the children again for the new height. The stored frames are not stretched, so a wider
// strip keeps its arrow positions and page width. The pointers are null until addAccessoryView has
// run.
void TMXClipView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_backNavigationButton)
        placeInStrip(m_backNavigationButton, m_backButtonFrame);
    if (m_forwardNavigationButton)
        placeInStrip(m_forwardNavigationButton, m_forwardButtonFrame);
    if (m_iconContainerView)
        placeInStrip(m_iconContainerView, m_iconViewFrame);
}

QRectF TMXClipView::containerFrameInStrip() const
{
    return m_iconViewFrame;
}

void TMXClipView::updateViewWithContentArray(const QVariantList& contents)
{
    m_contentsArray = contents;
    rebuildContents();
}

void TMXClipView::rebuildContents()
{
    replaceAllSubviews();
    if (m_iconContainerView) {
        m_iconContainerView->hide();
        // Deferred deletion keeps the old container alive until control returns to the event loop,
        // so a rebuild started from within one of its events does not destroy it midway. Until
        // then it is hidden, so that it does not show together with its replacement.
        m_iconContainerView->deleteLater();
    }
    addIconContainerView();
    // The new container starts unscrolled, so the offset must be zero before the layout runs.
    m_backwardPaging = 0;
    updateViewFromPreferences();
}

void TMXClipView::replaceAllSubviews()
{
    if (m_iconContainerView)
        m_iconContainerView->removeAllSubviews();
}

void TMXClipView::updateViewFromPreferences()
{
    qreal x = 0;
    qreal pageEnd = kBasePageWidth;
    for (qsizetype i = 0; i < contentsCount(); ++i) {
        // A button whose right edge would reach the page end starts the next page. With 50-point
        // buttons and 200-point pages, three fit at 0, 50 and 100; the fourth would end at 200, so
        // it goes to x 200 and the page end becomes 400.
        if (x + kBaseButtonWidth >= pageEnd) {
            x = pageEnd;
            pageEnd += kBasePageWidth;
            m_forwardNavigationButton->setEnabled(true);
        }
        auto* button = new QPushButton(m_iconContainerView);
        button->setCheckable(true);
        m_iconContainerView->addSubview(button, QRectF(x, 0, kBaseButtonWidth, kBaseButtonHeight));
        x += kBaseButtonWidth;
    }
    // The right edge of the last button, 250 for four items and 0 for none; shiftForward compares
    // it with the next page's start.
    m_maxScrollAllowed = int(x);
}

// The colour is also stored, because each rebuild creates a container that has to be given it
// again.
void TMXClipView::setIconViewBackgroundColor(const QColor& color)
{
    m_iconViewBackgroundColor = color;
    if (m_iconContainerView)
        m_iconContainerView->setBackgroundColor(color);
}

// Horizontal offsets run from 0 upward and vertical ones from 0 downward, as y grows upward; hence
// the mirrored guards and signs. On the first page it returns without changing anything, which
// pageToFocusedItem relies on to stop.
void TMXClipView::shiftBack(QObject*)
{
    if (m_viewAlignment == kHorizontal) {
        if (m_backwardPaging < 1)
            return;
        m_backwardPaging -= m_pageShift;
    } else {
        if (m_backwardPaging >= 0)
            return;
        m_backwardPaging += m_pageShift;
    }
    scrollContainer();
    if (m_backwardPaging == 0)
        m_backNavigationButton->setEnabled(false);
    m_forwardNavigationButton->setEnabled(true);
}

void TMXClipView::shiftForward(QObject*)
{
    if (m_viewAlignment == kHorizontal) {
        if (m_backwardPaging < 0)
            return;
        m_backwardPaging += m_pageShift;
        scrollContainer();
        // The arrow goes off once the next page would start at or past the end. With a shift of
        // 250 and a limit of 700, offset 250 leaves it on (500) and offset 500 turns it off (750).
        // The limit governs only the arrow: a direct call still moves.
        if (m_backwardPaging + m_pageShift >= m_maxScrollAllowed)
            m_forwardNavigationButton->setEnabled(false);
    } else {
        if (m_backwardPaging > 0)
            return;
        m_backwardPaging -= m_pageShift;
        scrollContainer();
        // The vertical limit is negative like the offset: with a shift of 100 and a limit of -250,
        // offset -100 keeps the arrow on (-200) and offset -200 turns it off (-300).
        if (m_backwardPaging - m_pageShift < m_maxScrollAllowed)
            m_forwardNavigationButton->setEnabled(false);
    }
    m_backNavigationButton->setEnabled(true);
}

void TMXClipView::pageToFocusedItem(QWidget* focused)
{
    if (!m_iconContainerView || !focused || !m_iconContainerView->isAncestorOf(focused))
        return;
    // The focus may sit deeper inside an item. The climb ends at the container's direct child,
    // whose geometry is in the container's coordinates and can be compared with its visible
    // rectangle.
    QWidget* item = focused;
    while (item->parentWidget() != m_iconContainerView)
        item = item->parentWidget();
    // A page turn may find nothing further to show: each turn must move, and there are no more turns
    // than items.
    for (qsizetype turns = 0; turns <= contentsCount(); ++turns) {
        const QRect shown = m_iconContainerView->rect();
        const QRect at = item->geometry();
        if (shown.contains(at))
            return;
        // An item cut off at the far edge still starts after the near edge, so it counts as
        // further on; otherwise the strip turns back.
        const bool further = m_viewAlignment == kHorizontal ? at.left() > shown.left() : at.top() > shown.top();
        const int before = m_backwardPaging;
        if (further)
            shiftForward(nullptr);
        else
            shiftBack(nullptr);
        if (m_backwardPaging == before)
            return;
    }
}

void TMXClipView::scrollContainer()
{
    if (m_viewAlignment == kHorizontal)
        m_iconContainerView->scrollToPoint(QPointF(m_backwardPaging, 0));
    else
        m_iconContainerView->scrollToPoint(QPointF(0, m_backwardPaging));
}
