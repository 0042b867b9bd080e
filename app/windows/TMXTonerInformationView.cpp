/*
 * Shows one toner as a level bar with its percentage in a text label to the right. The constructor
 * sizes the view and creates both children; each resize places them again, and
 * updateViewWithTonerInfo() fills them or hides the whole view.
 */
#include "app/windows/TMXTonerInformationView.h"

#include "app/shell/TMXSystemFont.h"
#include "app/windows/TMXTonerLevelView.h"
#include "model/TMXTonerInfo.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QLabel>

namespace {

constexpr qreal kBarWidth = 100;
constexpr qreal kRowHeight = 18;
constexpr qreal kTextWidth = 50;

} // namespace

TMXTonerInformationView::TMXTonerInformationView(QWidget* parent)
    : QWidget(parent)
{
    // With the default spacing this is 100 + 15 + 50 = 165 wide and 20 high, which leaves room for
    // the bar's 18 plus its offset of 2.
    resize(int(kBarWidth + m_spacing + kTextWidth), int(kRowHeight + 2));
    addTonerinformationView();
}

void TMXTonerInformationView::addTonerinformationView()
{
    m_tonerView = new TMXTonerLevelView(this);
    m_tonerView->setObjectName(QStringLiteral("tonerView"));
    m_tonerPercentageField = new QLabel(this);
    m_tonerPercentageField->setObjectName(QStringLiteral("tonerPercentageField"));
    setDefaultPropertiesForLabel(m_tonerPercentageField);
    placeSubviews();
}

void TMXTonerInformationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSubviews();
}

void TMXTonerInformationView::placeSubviews()
{
    // Null until addTonerinformationView() has made the children, so an earlier resize has nothing
    // to place.
    if (!m_tonerView)
        return;
    LowerLeftFrame::setFrame(m_tonerView, QRectF(0, 2, kBarWidth, kRowHeight));
    LowerLeftFrame::setFrame(m_tonerPercentageField,
                             QRectF(kBarWidth + m_spacing, 0, kTextWidth, kRowHeight));
}

void TMXTonerInformationView::setDefaultPropertiesForLabel(QLabel* label)
{
    label->setFont(TMXSystemFont::systemFontOfSize(kTextPointSize));
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    label->setFrameShape(QFrame::NoFrame);
    label->setEnabled(false);
    // Not editable, yet read at a glance: the disabled grey is far below a readable contrast.
    QPalette palette = label->palette();
    // The label is disabled above, so its text is drawn from the Disabled colour group; changing
    // another group would have no effect here.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, PaletteColors::secondaryText());
    label->setPalette(palette);
}

void TMXTonerInformationView::updateViewWithTonerInfo(const std::shared_ptr<TMXTonerInfo>& toner)
{
    if (!toner) {
        hide();
        return;
    }
    show();
    const int percentage = toner->sTonerPercentage();
    // At 40 percent the level is 40 / 16.666666 = 2.4, so segments 0, 1 and 2 are lit, and the
    // text reads 40%.
    m_tonerView->setLevelWithImage(
        float(percentage), NamedImage::imageNamed(QStringLiteral("%1.png").arg(toner->sTonerName())));
    m_tonerPercentageField->setText(QStringLiteral("%1%").arg(percentage));
}
