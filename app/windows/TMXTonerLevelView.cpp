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
    const QPixmap& unlit = m_unlit.on(NamedImage::imageNamed(kUnlitImage), table, &PaletteColors::recedingOn);
    const QPixmap& colour = m_colour.on(m_colorImage, table, &PaletteColors::visibleOn);
    for (int i = 0; i < m_segments.size(); ++i) {
        const bool lit = m_level != kNoLevel && float(i) <= m_level;
        m_lit[i] = lit;
        // A label asks for a paint at every picture it is given, the same one too.
        const QPixmap& picture = lit ? colour : unlit;
        if (m_segments[i]->pixmap().cacheKey() != picture.cacheKey())
            m_segments[i]->setPixmap(picture);
    }
}

const QPixmap& TMXTonerLevelView::Adjusted::on(const QPixmap& source, const QColor& table,
    QPixmap (*adjust)(const QPixmap&, const QColor&))
{
    if (source.cacheKey() != m_source || table.rgba() != m_table) {
        m_source = source.cacheKey();
        m_table = table.rgba();
        m_picture = adjust(source, table);
    }
    return m_picture;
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
