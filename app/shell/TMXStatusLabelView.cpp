/*
 * Builds two labels side by side and places them by measured text widths, starting at the right
 * edge and working left. createTextWithTwoTitle must run before the two setters have an effect,
 * because it creates the fields they write to. The frames are fixed at that moment, so a later
 * text keeps the room measured for the earlier one.
 */
#include "app/shell/TMXStatusLabelView.h"

#include "app/shell/NSViewExtension.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTextMetrics.h"
#include "platform/gui/LowerLeftFrame.h"

#include <QLabel>

namespace {

QLabel* makeField(QWidget* parent, const QString& name, const QFont& font, const QString& text)
{
    auto* field = new QLabel(parent);
    field->setObjectName(name);
    // Markup in a text is shown literally, not interpreted.
    field->setTextFormat(Qt::PlainText);
    field->setFont(font);
    field->setText(text);
    field->setFrameShape(QFrame::NoFrame);
    field->setAutoFillBackground(false);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    // A text field's cell keeps its text off its edges: the right-aligned title and the value beside it
    // stand apart ("Scanner Status : Scanner ready"), each still fitting the 10 points its frame adds.
    field->setContentsMargins(TMXStatusLabelView::kTextInset, 0, TMXStatusLabelView::kTextInset, 0);
    return field;
}

} // namespace

TMXStatusLabelView::TMXStatusLabelView(QWidget* parent)
    : QWidget(parent)
{
}

void TMXStatusLabelView::createTextWithTwoTitle(const QString& title, const QString& value, int fontSize)
{
    // Both field pointers are reassigned below, so they don't go on naming the previous labels.
    NSViewExtension::removeAllSubviews(this);
    const QFont valueFont = TMXSystemFont::systemFontOfSize(fontSize);
    m_valueField = makeField(this, QStringLiteral("valueField"), valueFont, value);
    const int valueWidth = value.isEmpty()
        ? kEmptyValueWidth
        : TMXTextMetrics::getRequiredWidthOf(TMXShellServices::translated(value), valueFont);
    // With a view 300 wide and an empty value, valueWidth is 95 and valueX is 300 - 105 = 195.
    const int valueX = int(width() - (valueWidth + kGap));
    LowerLeftFrame::setFrame(m_valueField, QRectF(valueX, 0, valueWidth + kGap, kFieldHeight));

    const QFont titleFont = TMXSystemFont::boldSystemFontOfSize(fontSize);
    m_titleField = makeField(this, QStringLiteral("titleField"), titleFont, QString());
    int titleX = valueX;
    int titleWidth = valueWidth;
    if (!title.isEmpty()) {
        m_titleField->setText(title);
        m_titleField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        titleWidth = TMXTextMetrics::getRequiredWidthOf(TMXShellServices::translated(title), titleFont);
        // Continuing that example, a title 80 wide starts at 195 - 80 - 10 = 105 and its 90-wide
        // frame ends at 195, where the value begins.
        titleX = valueX - titleWidth - kGap;
    }
    LowerLeftFrame::setFrame(m_titleField, QRectF(titleX, 0, titleWidth + kGap, kFieldHeight));
    // Children added to a parent that is already visible stay hidden until shown explicitly.
    m_valueField->show();
    m_titleField->show();
}

void TMXStatusLabelView::setTitleFieldValue(const QString& text)
{
    if (m_titleField)
        m_titleField->setText(text);
}

void TMXStatusLabelView::setValueFieldValue(const QString& text)
{
    if (m_valueField)
        m_valueField->setText(text);
}
