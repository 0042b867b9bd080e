#pragma once

#include "app/shell/TMXTextFieldCell.h"

#include <QColor>
#include <QStringList>
#include <QTimer>

// The order code of a toner. A toner with several codes rolls through them: every tick the code slides one
// point upward; after 21 ticks the next code takes its place. The table's delegate sets the codes and the
// colour for each row. Main thread: the ticks come from a timer of the main loop.
class TMXTonerIDCell : public TMXTextFieldCell
{
public:
    static constexpr int kTickMilliseconds = 130;
    static constexpr int kFontPointSize = 13;

    // As loaded: draws its background, position and index 0, the rolling started.
    TMXTonerIDCell();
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

    // One tick: slide, and at the end of the slide show the next code; then redraw the table.
    void rollingTimerFired();
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView) override;

private:
    QString m_tonerString;
    bool m_isMultipleTonerID = false;
    QTimer m_rollingTimer;
    int m_textPosition = 0;
    int m_currentIndex = 0;
    QStringList m_tonerArray;
    QColor m_idTextColor = textColor();
};
