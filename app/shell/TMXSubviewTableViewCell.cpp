#include "app/shell/TMXSubviewTableViewCell.h"

#include <QWidget>

void TMXSubviewTableViewCell::layoutWithFrame(const QRect& frame, QWidget* controlView)
{
    if (m_textOnly || !m_subview || !controlView)
        return;
    if (m_subview->parentWidget() != controlView) {
        // Reparenting hides a widget: it keeps the visibility the data source gave it.
        const bool hidden = m_subview->isHidden();
        m_subview->setParent(controlView);
        m_subview->setHidden(hidden);
    }
    const QRect placed(frame.x(), frame.y() + (frame.height() - kSubviewHeight) / 2, frame.width(),
                       kSubviewHeight);
    if (m_subview->geometry() != placed)
        m_subview->setGeometry(placed);
}
