#pragma once

#include <QWidget>

class QLabel;

// A bold title and a value side by side, right-aligned in the view (the scan and fax panes' state lines).
class TMXStatusLabelView : public QWidget
{
public:
    // The value's width when it is empty.
    static constexpr int kEmptyValueWidth = 95;
    static constexpr int kGap = 10;
    static constexpr int kFieldHeight = 18;
    // How far each field keeps its text from its left and right edges.
    static constexpr int kTextInset = 2;

    explicit TMXStatusLabelView(QWidget* parent = nullptr);

    // Rebuilds both fields for the texts (shown unchanged) in the system font of that size: the value at
    // the right edge, the title (when not empty) left of it.
    void createTextWithTwoTitle(const QString& title, const QString& value, int fontSize);
    // Replace a text without laying the fields out again.
    void setTitleFieldValue(const QString& text);
    void setValueFieldValue(const QString& text);
    QLabel* titleField() const { return m_titleField; }
    QLabel* valueField() const { return m_valueField; }

private:
    QLabel* m_titleField = nullptr;
    QLabel* m_valueField = nullptr;
};
