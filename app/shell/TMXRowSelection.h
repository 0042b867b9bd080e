#pragma once

#include <QMetaObject>
#include <QModelIndex>

#include <functional>

class QAbstractItemView;

// The one-row selection of the outline and the table: a selection made by code is reported to nobody, the
// user's is reported once, and a click's when the click ends. Main thread.
class TMXRowSelection
{
public:
    // While one lives, every change of the selection is by code.
    class ByCode
    {
    public:
        explicit ByCode(TMXRowSelection& selection);
        ~ByCode();
        ByCode(const ByCode&) = delete;
        ByCode& operator=(const ByCode&) = delete;

    private:
        TMXRowSelection& m_selection;
        bool m_wasByCode;
    };

    // The view and the report outlive this. Watches the view's selection model, so the view has its model.
    TMXRowSelection(QAbstractItemView* view, std::function<void()> report);
    ~TMXRowSelection();
    TMXRowSelection(const TMXRowSelection&) = delete;
    TMXRowSelection& operator=(const TMXRowSelection&) = delete;

    // By code, so the view's refusals of the user's clicks do not apply. An invalid index selects nothing.
    void select(const QModelIndex& index);
    void clear();

    // The view's mouse presses and releases; a release reports the change its click made.
    void mousePressed() { m_mouseDown = true; }
    void mouseReleased();

private:
    void changed();

    QAbstractItemView* m_view;
    std::function<void()> m_report;
    QMetaObject::Connection m_watch;
    bool m_selectingByCode = false;
    bool m_mouseDown = false;
    bool m_reportPending = false;
};
