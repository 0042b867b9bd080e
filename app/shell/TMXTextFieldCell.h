#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

class QPainter;

// The text cell of a table column, as the original platform's text-field cell: one object per column draws
// every row; the table sets its value, and its delegate the rest, before each row is drawn. The base draws
// its text on one line, vertically centred; the application's cells add pictures, views and rolling codes.
// Main thread only.
class TMXTextFieldCell
{
public:
    TMXTextFieldCell();
    virtual ~TMXTextFieldCell() = default;
    TMXTextFieldCell(const TMXTextFieldCell&) = default;
    TMXTextFieldCell& operator=(const TMXTextFieldCell&) = default;

    QVariant objectValue() const { return m_objectValue; }
    void setObjectValue(const QVariant& value) { m_objectValue = value; }
    QString stringValue() const { return m_objectValue.toString(); }
    void setStringValue(const QString& text) { m_objectValue = text; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws) { m_drawsBackground = draws; }
    // The content background of the palette unless one was set.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The row being drawn is selected.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    // The view that shows the cell (the table); cells that change by themselves redraw it.
    QWidget* controlView() const { return m_controlView; }
    void setControlView(QWidget* view) { m_controlView = view; }

    // Background (when the cell draws one), then the interior.
    virtual void drawWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView);
    virtual void drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView);
    // The size the text needs.
    virtual QSize cellSize() const;
    // Called for every row when the table is laid out, before any drawing: cells that host views place them.
    virtual void layoutWithFrame(const QRect& frame, QWidget* controlView) { }

protected:
    // The text inset of the platform's cells.
    static constexpr int kTextInset = 2;
    void drawText(QPainter& painter, const QRect& frame, const QString& text, const QFont& font,
                  const QColor& color) const;

private:
    QVariant m_objectValue;
    QFont m_font;
    QColor m_textColor;
    bool m_drawsBackground = false;
    QColor m_backgroundColor;
    int m_tag = 0;
    bool m_highlighted = false;
    QPointer<QWidget> m_controlView;
};
