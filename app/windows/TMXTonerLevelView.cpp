#include "app/windows/TMXTonerLevelView.h"

#include "app/shell/NSViewExtension.h"
#include "platform/gui/NamedImage.h"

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
    const QPixmap unlit = NamedImage::imageNamed(kUnlitImage);
    for (int i = 0; i < m_segments.size(); ++i) {
        const bool lit = m_level != kNoLevel && float(i) <= m_level;
        m_lit[i] = lit;
        // A label asks for a paint at every picture it is given, the same one too.
        const QPixmap& picture = lit ? m_colorImage : unlit;
        if (m_segments[i]->pixmap().cacheKey() != picture.cacheKey())
            m_segments[i]->setPixmap(picture);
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
