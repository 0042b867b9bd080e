/*
 * Disables a pane and covers it with a veil and a spinning indicator until its work is done. The
 * overlay is a direct child of the pane, found again by its object name, so no separate record of
 * busy panes is kept. The first begin() builds it and later ones raise its count; the end() that
 * brings the count to zero takes it down, so each begin() needs its own end().
 */
#include "platform/gui/PaneProgress.h"

#include "platform/gui/SpinningIndicator.h"
#include "platform/gui/PaletteColors.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kIndicatorSide = 25;
const char* const kOverlayName = "paneProgress";

// The part of the pane that its ancestors leave visible, in the pane's coordinates.
QRect visibleRect(const QWidget* pane)
{
    QRect visible = pane->rect();
    QPoint offset;
    for (const QWidget* widget = pane; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        // Offset is the pane's position in this ancestor; subtracting it gives pane coordinates. A
        // pane 400 high at y -50 in a parent 200 high shows rows 50 to 249.
        offset += widget->pos();
        visible &= widget->parentWidget()->rect().translated(-offset);
    }
    // A pane scrolled wholly out of sight gets the indicator at its own centre.
    return visible.isEmpty() ? pane->rect() : visible;
}

// A light veil over the whole pane with the indicator in the middle of what shows; it counts the begins.
class Overlay : public QWidget
{
public:
    explicit Overlay(QWidget* pane)
        : QWidget(pane)
        , m_pane(pane)
        , m_indicator(new SpinningIndicator(this))
    {
        setObjectName(QLatin1String(kOverlayName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_indicator->setObjectName(QStringLiteral("paneProgressIndicator"));
        m_indicator->resize(kIndicatorSide, kIndicatorSide);
        // Only what we disabled comes back: a pane that was disabled on its own stays so.
        m_reenable = !pane->testAttribute(Qt::WA_ForceDisabled);
        // Sets the attribute read above, so that reading has to come first.
        pane->setEnabled(false);
        pane->installEventFilter(this);
        place();
        m_indicator->startAnimation();
        show();
        raise();
    }

    void release()
    {
        // From here on the pane's events no longer reach an overlay that is only waiting for
        // deletion.
        m_pane->removeEventFilter(this);
        if (m_reenable)
            m_pane->setEnabled(true);
        hide();
        deleteLater();
        setObjectName(QString()); // a begin before the deletion makes a new one
    }

    int holds = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ChildAdded comes while the child may still be under construction, so raising waits for
        // the event loop.
        if (watched == m_pane && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        else if (watched == m_pane && event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, [this] { raise(); });
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor veil = PaletteColors::contentBackground();
        veil.setAlpha(96);
        painter.fillRect(rect(), veil);
    }

private:
    void place()
    {
        setGeometry(m_pane->rect());
        const QRect visible = visibleRect(m_pane);
        m_indicator->move(visible.center() - QPoint(kIndicatorSide / 2, kIndicatorSide / 2));
    }

    QWidget* m_pane;
    SpinningIndicator* m_indicator;
    bool m_reenable = true;
};

Overlay* overlayOf(const QWidget* pane)
{
    return pane ? pane->findChild<Overlay*>(QLatin1String(kOverlayName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void PaneProgress::begin(QWidget* pane)
{
    if (!pane)
        return;
    if (Overlay* overlay = overlayOf(pane))
        ++overlay->holds;
    else
        new Overlay(pane);
}

void PaneProgress::end(QWidget* pane)
{
    // An end() without a begin(), or on a null pane, finds no overlay and does nothing.
    Overlay* overlay = overlayOf(pane);
    if (overlay && --overlay->holds == 0)
        overlay->release();
}

void PaneProgress::endLater(QWidget* pane)
{
    // With the pane as context, the call is dropped if the pane is destroyed first.
    if (pane)
        QMetaObject::invokeMethod(pane, [pane] { end(pane); }, Qt::QueuedConnection);
}

bool PaneProgress::isShown(const QWidget* pane)
{
    return overlayOf(pane) != nullptr;
}
