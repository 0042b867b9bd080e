#include "app/windows/TMXTonerLevelView.h"

#include "app/shell/NSViewExtension.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QLabel>

namespace {

constexpr float kPercentPerSegment = 16.666666f;
const QString kUnlitImage = QStringLiteral("Default.png");

} // namespace

TMXTonerLevelView::TMXTonerLevelView(QWidget* parent)
    : QWidget(parent)
{
    addViewsWithImageName();
}

void TMXTonerLevelView::setLevel(float percentage)
{
    m_level = percentage < 1 ? kNoLevel : percentage / kPercentPerSegment;
}

void TMXTonerLevelView::setLevelWithImage(float percentage, const QPixmap& image)
{
    setColorImage(image);
    setLevel(percentage);
    updateViewsWithImageName();
}

void TMXTonerLevelView::addViewsWithImageName()
{
    NSViewExtension::removeAllSubviews(this);
    m_segments.clear();
    m_lit.clear();
    for (int i = 0; i < kSegments; ++i) {
        auto* segment = new QLabel(this);
        segment->setObjectName(QStringLiteral("segment%1").arg(i));
        segment->setScaledContents(true);
        m_segments.append(segment);
        m_lit.append(false);
    }
    placeSegments();
}

void TMXTonerLevelView::updateViewsWithImageName()
{
    // The pictures are drawn for a light table: on a dark one a dark toner is lightened and the empty
    // segments are dimmed, so that the filled ones are what the eye finds.
    const QColor table = PaletteColors::contentBackground();
    const QPixmap unlit = PaletteColors::recedingOn(NamedImage::imageNamed(kUnlitImage), table);
    const QPixmap colour = PaletteColors::visibleOn(m_colorImage, table);
    for (int i = 0; i < m_segments.size(); ++i) {
        const bool lit = m_level != kNoLevel && float(i) <= m_level;
        m_lit[i] = lit;
        m_segments[i]->setPixmap(lit ? colour : unlit);
    }
}

int TMXTonerLevelView::litSegments() const
{
    return int(m_lit.count(true));
}

void TMXTonerLevelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSegments();
}

void TMXTonerLevelView::placeSegments()
{
    // y = 0 from the bottom of the view.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setGeometry(i * kSegmentStep, height() - kSegmentSide, kSegmentSide, kSegmentSide);
}
