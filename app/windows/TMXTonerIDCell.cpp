/*
 * Draws a toner code and slides it upward, letting each table row step through its own list.
 * setRowCodes() hands over the rows and starts or stops the timer; each tick moves the slide
 * position that the rows share, advances the row indexes when the slide ends and asks for a
 * repaint of the rolling rows. Before a row with several codes is painted, showRow() must load
 * them, as drawInteriorWithFrame() draws just the current string. TableWatch stops the timer while
 * the table is hidden.
 */
#include "app/windows/TMXTonerIDCell.h"

#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// The position runs from -10 to 10, which makes 21 ticks a code, or 2.73 seconds at 130 ms; the
// first code starts at 0 and so gives way at the 11th tick.
constexpr int kSlideEnd = 10;
constexpr int kBaseline = 5;

bool rolls(const QStringList& codes)
{
    return codes.size() > 1;
}

template <typename Rows> bool anyRolls(const Rows& rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const auto& row) { return rolls(row.codes); });
}

} // namespace

// Hears the table being shown and hidden: a hidden table's codes need no ticks.
class TMXTonerIDCell::TableWatch : public QObject
{
public:
    explicit TableWatch(TMXTonerIDCell& cell)
        : m_cell(cell)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            m_cell.m_tableShown = event->type() == QEvent::Show;
            m_cell.updateRolling();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMXTonerIDCell& m_cell;
};

TMXTonerIDCell::TMXTonerIDCell()
    : m_tableWatch(std::make_unique<TableWatch>(*this))
{
    setDrawsBackground(true);
    setFont(TMXSystemFont::systemFontOfSize(kFontPointSize));
    m_rollingTimer.setInterval(kTickMilliseconds);
    QObject::connect(&m_rollingTimer, &QTimer::timeout, [this] { rollingTimerFired(); });
}

TMXTonerIDCell::~TMXTonerIDCell()
{
    if (m_table)
        m_table->removeEventFilter(m_tableWatch.get());
}

void TMXTonerIDCell::setRowCodes(TMXTableView* table, const QList<QStringList>& rows)
{
    if (table != m_table) {
        if (m_table)
            m_table->removeEventFilter(m_tableWatch.get());
        m_table = table;
        m_rows.clear();
        // Show events sent before the filter was installed were not heard, so the visibility is
        // read here once.
        m_tableShown = table && table->isVisible();
        if (table)
            table->installEventFilter(m_tableWatch.get());
    }
    // Has to be asked before m_rows is replaced: the slide position is shared, and resetting it
    // while a row was rolling would make that row jump.
    const bool wasRolling = anyRolls(m_rows);
    QList<Row> given;
    given.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const bool same = i < m_rows.size() && m_rows.at(i).codes == rows.at(i);
        given.append(Row{rows.at(i), same ? m_rows.at(i).index : 0});
    }
    m_rows = std::move(given);
    if (!wasRolling)
        m_textPosition = 0;
    updateRolling();
}

int TMXTonerIDCell::indexOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).index : 0;
}

void TMXTonerIDCell::showRow(int row, const QStringList& codes)
{
    m_tonerArray = codes;
    // The remainder keeps the index in range if the given codes are fewer than the row had: index
    // 2 with two codes shows code 0.
    m_currentIndex = codes.isEmpty() ? 0 : indexOfRow(row) % int(codes.size());
    m_tonerString = codes.isEmpty() ? QString() : codes.at(m_currentIndex);
}

void TMXTonerIDCell::rollingTimerFired()
{
    ++m_textPosition;
    if (m_textPosition > kSlideEnd) {
        m_textPosition = -kSlideEnd;
        if (m_rows.isEmpty()) {
            // A cell that no table gave rows rolls through its own codes.
            ++m_currentIndex;
            if (m_currentIndex >= m_tonerArray.size())
                m_currentIndex = 0;
            if (m_currentIndex < m_tonerArray.size())
                setTonerString(m_tonerArray.at(m_currentIndex));
        }
        for (Row& row : m_rows)
            if (rolls(row.codes))
                row.index = (row.index + 1) % int(row.codes.size());
    }
    redrawRollingRows();
}

void TMXTonerIDCell::redrawRollingRows() const
{
    if (m_rows.isEmpty()) {
        if (controlView() && m_isMultipleTonerID && rolls(m_tonerArray))
            controlView()->update();
        return;
    }
    if (!m_table)
        return;
    int column = -1;
    for (int i = 0; i < m_table->numberOfColumns() && column < 0; ++i)
        if (m_table->tableColumn(i).dataCell() == this)
            column = i;
    if (column < 0)
        return;
    // Only the rows that roll change: the rest of the table is not drawn again.
    for (int row = 0; row < m_rows.size(); ++row)
        if (rolls(m_rows.at(row).codes))
            m_table->viewport()->update(m_table->frameOfCellAtColumnRow(column, row));
}

void TMXTonerIDCell::updateRolling()
{
    const bool wanted = m_table && m_tableShown && anyRolls(m_rows);
    // Starting an active QTimer begins its interval afresh, so a running one is left alone.
    if (wanted && !m_rollingTimer.isActive())
        m_rollingTimer.start();
    else if (!wanted)
        m_rollingTimer.stop();
}

void TMXTonerIDCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget*)
{
    QRect textFrame = frame;
    // The vertical shift goes from +5 at position -10 to -15 at position 10, so the text passes
    // its normal height at position -5.
    if (m_isMultipleTonerID && rolls(m_tonerArray))
        textFrame.translate(0, -(m_textPosition + kBaseline));
    painter.save();
    // Keeps sliding text from being painted over the rows above and below.
    painter.setClipRect(frame);
    painter.setFont(font());
    painter.setPen(m_idTextColor);
    painter.drawText(textFrame.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     m_tonerString);
    painter.restore();
}
