#include "app/shell/TMXRowSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

TMXRowSelection::ByCode::ByCode(TMXRowSelection& selection)
    : m_selection(selection)
    , m_wasByCode(selection.m_selectingByCode)
{
    m_selection.m_selectingByCode = true;
}

TMXRowSelection::ByCode::~ByCode()
{
    m_selection.m_selectingByCode = m_wasByCode;
}

TMXRowSelection::TMXRowSelection(QAbstractItemView* view, std::function<void()> report)
    : m_view(view)
    , m_report(std::move(report))
    , m_watch(QObject::connect(
          view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [this] { changed(); }))
{
}

TMXRowSelection::~TMXRowSelection()
{
    // The view's own teardown may still change its selection after this is gone.
    QObject::disconnect(m_watch);
}

void TMXRowSelection::select(const QModelIndex& index)
{
    // One row at a time: extending the selection of a single-selection view replaces it.
    if (!index.isValid())
        return;
    const ByCode byCode(*this);
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void TMXRowSelection::clear()
{
    const ByCode byCode(*this);
    m_view->selectionModel()->clearSelection();
}

void TMXRowSelection::mouseReleased()
{
    m_mouseDown = false;
    if (!m_reportPending)
        return;
    m_reportPending = false;
    m_report();
}

void TMXRowSelection::changed()
{
    if (m_selectingByCode)
        return;
    // A click is reported when it ends.
    if (m_mouseDown)
        m_reportPending = true;
    else
        m_report();
}
