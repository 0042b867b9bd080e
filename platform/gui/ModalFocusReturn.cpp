#include "platform/gui/ModalFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

void ModalFocusReturn::install()
{
    static const QString name = QStringLiteral("ModalFocusReturn");
    if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* watcher = new ModalFocusReturn(qApp);
    watcher->setObjectName(name);
    qApp->installEventFilter(watcher);
}

bool ModalFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    if (!watched->isWidgetType())
        return false;
    const auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal())
        return false;
    if (event->type() == QEvent::Show) {
        QWidget* active = QApplication::activeWindow();
        m_openedOver.insert(window, active != window ? active : nullptr);
        return false;
    }
    const QPointer<QWidget> over = m_openedOver.take(window);
    // After the hide has run its course: a window manager may already have made its own choice. A modal
    // window still open below the closed one comes first: nothing else takes keys while it is up.
    QTimer::singleShot(0, this, [over] {
        // The closed window itself may still be named active until the system says otherwise.
        const QWidget* active = QApplication::activeWindow();
        if (active && active->isVisible())
            return;
        QWidget* next = QApplication::activeModalWidget();
        if (!next)
            next = over;
        if (next && next->isVisible())
            next->activateWindow();
    });
    return false;
}
