#pragma once

#include "app/shell/TMXTextFieldCell.h"

#include <QString>

#include <memory>

// One column of a TMXTableView: the identifier by which the data source tells columns apart, the header
// title, the width, and the cell that draws its rows.
class TMXTableColumn
{
public:
    TMXTableColumn(const QString& identifier, const QString& headerTitle, int width,
                   std::unique_ptr<TMXTextFieldCell> dataCell = nullptr);

    const QString& identifier() const { return m_identifier; }
    const QString& headerTitle() const { return m_headerTitle; }
    void setHeaderTitle(const QString& title) { m_headerTitle = title; }
    // Left unless set; the table applies it when its header is next drawn.
    Qt::Alignment headerAlignment() const { return m_headerAlignment; }
    void setHeaderAlignment(Qt::Alignment alignment) { m_headerAlignment = alignment; }
    int width() const { return m_width; }
    TMXTextFieldCell* dataCell() const { return m_dataCell.get(); }

private:
    QString m_identifier;
    QString m_headerTitle;
    int m_width;
    Qt::Alignment m_headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::unique_ptr<TMXTextFieldCell> m_dataCell;
};
