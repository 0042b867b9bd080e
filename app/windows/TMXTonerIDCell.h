#pragma once

#include "app/shell/TMXTextFieldCell.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class TMXTableView;

// The order code of a toner. A toner with several codes rolls through them: every tick the code slides one
// point upward; after 21 ticks the next code takes its place. One cell draws every row of its column, so it
// keeps each row's codes and the index of the code that row shows: every row rolls through its own codes,
// wrapping at its own count. The ticks run only while its table is shown and a row has several codes.
// Main thread: the ticks come from a timer of the main loop.
class TMXTonerIDCell : public TMXTextFieldCell
{
public:
    static constexpr int kTickMilliseconds = 130;
    static constexpr int kFontPointSize = 13;

    // As loaded: draws its background, position and index 0; no rows yet, so no ticks.
    TMXTonerIDCell();
    ~TMXTonerIDCell() override;
    TMXTonerIDCell(const TMXTonerIDCell&) = delete;
    TMXTonerIDCell& operator=(const TMXTonerIDCell&) = delete;

    const QString& tonerString() const { return m_tonerString; }
    void setTonerString(const QString& code) { m_tonerString = code; }
    bool isMultipleTonerID() const { return m_isMultipleTonerID; }
    void setIsMultipleTonerID(bool multiple) { m_isMultipleTonerID = multiple; }
    const QStringList& tonerArray() const { return m_tonerArray; }
    void setTonerArray(const QStringList& codes) { m_tonerArray = codes; }
    const QColor& idTextColor() const { return m_idTextColor; }
    void setIdTextColor(const QColor& color) { m_idTextColor = color; }
    int textPosition() const { return m_textPosition; }
    int currentIndex() const { return m_currentIndex; }

    // The codes of every row of the table that shows the cell, given when the rows' records change. Rows
    // whose codes stay the same keep their place in the roll; the others start at their first code.
    void setRowCodes(TMXTableView* table, const QList<QStringList>& rows);
    // The index of the code that a row shows now; 0 for a row the cell was not given.
    int indexOfRow(int row) const;
    // Makes the cell draw a row: its codes, and the one it shows now.
    void showRow(int row, const QStringList& codes);
    bool isRolling() const { return m_rollingTimer.isActive(); }

    // One tick: slide, and at the end of the slide show the next code; then redraw the rows that roll.
    void rollingTimerFired();
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView) override;

private:
    class TableWatch;
    struct Row
    {
        QStringList codes;
        int index = 0;
    };

    void redrawRollingRows() const;
    // Ticks while the table is shown and some row has several codes.
    void updateRolling();

    QString m_tonerString;
    bool m_isMultipleTonerID = false;
    QTimer m_rollingTimer;
    int m_textPosition = 0;
    int m_currentIndex = 0;
    QStringList m_tonerArray;
    QColor m_idTextColor = textColor();

    QList<Row> m_rows;
    QPointer<TMXTableView> m_table;
    bool m_tableShown = false;
    std::unique_ptr<TableWatch> m_tableWatch;
};
