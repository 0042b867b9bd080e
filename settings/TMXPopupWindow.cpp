/*
 * Runs a pop-up's password boxes in a modal dialog that can be used again. setViewControl borrows
 * the view, places it above the buttons, blocks in exec() and then gives it back to its former
 * parent. apply() and cancel() run inside that nested event loop and end it, leaving the outcome
 * in m_cancelled.
 */
#include "settings/TMXPopupWindow.h"

#include "settings/TMXPopupViewControl.h"

#include "app/shell/TMXShellServices.h"
#include "platform/gui/LowerLeftFrame.h"

#include <QPushButton>

namespace {
constexpr int kWindowWidth = 520;
constexpr int kButtonsHeight = 60;
} // namespace

TMXPopupWindow::TMXPopupWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("window"));
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_applyButton = new QPushButton(TMXShellServices::translated(QStringLiteral("Apply")), this);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setDefault(true);
    m_cancelButton = new QPushButton(TMXShellServices::translated(QStringLiteral("Cancel")), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // Closing by the title bar counts as Cancel.
    connect(this, &QDialog::rejected, this, [this] { m_cancelled = true; });
    resize(kWindowWidth, kButtonsHeight);
}

void TMXPopupWindow::setViewControl(TMXPopupViewControl* viewControl)
{
    m_viewControl = viewControl;
    if (!viewControl)
        return;
    // Clears the outcome of an earlier run; closing by any way but Apply sets it again.
    m_cancelled = false;
    // Read before the reparenting below, because setParent() hides the widget and replaces its
    // parent.
    QWidget* formerParent = viewControl->parentWidget();
    const bool wasHidden = viewControl->isHidden();
    setWindowTitle(TMXShellServices::translated(viewControl->tmxControl()->displayString()));
    viewControl->resetView();
    const int h = viewControl->height();
    resize(kWindowWidth, kButtonsHeight + h);
    m_view->resize(viewControl->size());
    // The window is 60 plus h high: a view of 100 gives 160, with the view filling the 100 above
    // the button strip.
    LowerLeftFrame::setFrame(m_view, QRectF(10, kButtonsHeight, viewControl->width(), h));
    viewControl->setParent(m_view);
    viewControl->move(0, 0);
    viewControl->show();
    LowerLeftFrame::setFrame(m_cancelButton, QRectF(kWindowWidth - 220, 18, 100, 28));
    LowerLeftFrame::setFrame(m_applyButton, QRectF(kWindowWidth - 110, 18, 100, 28));
    focusTheBoxesFirst(viewControl);
    exec();
    // Left under m_view, the view would be destroyed together with this window.
    viewControl->setParent(formerParent);
    viewControl->setHidden(wasHidden);
}

void TMXPopupWindow::focusTheBoxesFirst(QWidget* viewControl)
{
    // The boxes arrive after the buttons: put them first, so the window opens in the first box and Tab
    // goes on to Cancel and Apply as they stand.
    QList<QWidget*> boxes;
    // The focus chain is a ring: the walk stops at the first widget outside the view, or back at
    // its start.
    for (QWidget* w = viewControl->nextInFocusChain(); w != viewControl && viewControl->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            boxes.append(w);
    }
    if (boxes.isEmpty())
        return;
    QWidget::setTabOrder(boxes.last(), m_cancelButton);
    QWidget::setTabOrder(m_cancelButton, m_applyButton);
    for (QWidget* box : boxes) {
        // Nothing is visible before exec(), so isVisible() would reject each box; isHidden() tells
        // only of a box hidden itself.
        if (!box->isHidden() && box->isEnabled()) {
            box->setFocus();
            break;
        }
    }
}

void TMXPopupWindow::apply()
{
    // A refused check leaves the dialog open with the typed text.
    if (!m_viewControl || !m_viewControl->validateValues())
        return;
    m_viewControl->saveValue();
    m_cancelled = false;
    accept();
}

void TMXPopupWindow::cancel()
{
    m_cancelled = true;
    reject();
}
