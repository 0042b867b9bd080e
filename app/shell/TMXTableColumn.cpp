/*
 * Stores the column's description and owns its cell; a null cell becomes a plain TMXTextFieldCell,
 * so dataCell() isn't null.
 */
#include "app/shell/TMXTableColumn.h"

TMXTableColumn::TMXTableColumn(const QString& identifier, const QString& headerTitle, int width,
                               std::unique_ptr<TMXTextFieldCell> dataCell)
    : m_identifier(identifier)
    , m_headerTitle(headerTitle)
    , m_width(width)
    , m_dataCell(dataCell ? std::move(dataCell) : std::make_unique<TMXTextFieldCell>())
{
}
