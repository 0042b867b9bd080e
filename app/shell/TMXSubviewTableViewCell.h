#pragma once

#include "app/shell/TMXTextFieldCell.h"

#include <QPointer>

// A text cell that hosts a view in its row (a toner level bar): the view is placed over the cell, 18 points
// high, inside the table, whenever the table lays out its rows (never while it paints: the view draws
// itself). With textOnly set it draws its text only and leaves the view where it is.
class TMXSubviewTableViewCell : public TMXTextFieldCell
{
public:
    static constexpr int kSubviewHeight = 18;

    // Remembers the view (not owned).
    void addSubview(QWidget* view) { m_subview = view; }
    QWidget* view() const { return m_subview; }
    bool textOnly() const { return m_textOnly; }
    void setTextOnly(bool textOnly) { m_textOnly = textOnly; }

    void layoutWithFrame(const QRect& frame, QWidget* controlView) override;

private:
    QPointer<QWidget> m_subview;
    bool m_textOnly = false;
};
