#include "platform/gui/WorkerTask.h"

#include "platform/gui/PaneProgress.h"
#include "platform/gui/SpinningIndicator.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <thread>

#include <malloc.h>

namespace {

// Main thread only.
int gPending = 0;

constexpr int kPanelIndicatorSide = 25;

void settled()
{
    // The workers' buffers (documents, replies, pictures) are freed by now, but malloc keeps the pages
    // between live blocks; when nothing is left running they go back to the system.
    if (--gPending == 0)
        malloc_trim(0);
}

} // namespace

// One started task, a child of its receiver: it goes with the receiver, and with it the hand-over.
class WorkerTask::Ticket : public QObject
{
public:
    Ticket(QObject* receiver, QWidget* pane)
        : QObject(receiver)
        , m_pane(pane)
    {
        setObjectName(QStringLiteral("workerTask"));
        PaneProgress::begin(pane);
        ++gPending;
    }

    ~Ticket() override
    {
        // Dropped: with a receiver inside the pane, the pane may be half gone and the end is queued;
        // otherwise the pane is whole and takes input again at once.
        if (m_pane && isInside(m_pane))
            PaneProgress::endLater(m_pane);
        else if (m_pane)
            PaneProgress::end(m_pane);
        if (!m_handed)
            settled();
    }

    void hand()
    {
        m_handed = true;
        if (m_pane)
            PaneProgress::end(m_pane);
        m_pane.clear();
    }

private:
    bool isInside(const QObject* ancestor) const
    {
        for (const QObject* object = parent(); object; object = object->parent())
            if (object == ancestor)
                return true;
        return false;
    }

    QPointer<QWidget> m_pane;
    bool m_handed = false;
};

// The panel of a modal wait: the indicator and a Cancel button, application-modal over the pane's window.
class WorkerTask::ModalPanel : public QDialog
{
public:
    ModalPanel(QWidget* pane, const QString& cancelText)
        : QDialog(pane ? pane->window() : QApplication::activeWindow(), Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(kModalPanelName);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QHBoxLayout(this);
        auto* indicator = new SpinningIndicator(this);
        indicator->setFixedSize(kPanelIndicatorSide, kPanelIndicatorSide);
        indicator->startAnimation();
        layout->addWidget(indicator);
        cancel = new QPushButton(cancelText.isEmpty() ? QStringLiteral("Cancel") : cancelText, this);
        cancel->setObjectName(QStringLiteral("modalWaitCancel"));
        // Enter is typed for what follows the wait (the message of a save): it must not give up an exchange
        // the device may be completing. Escape, the key for leaving, still does.
        cancel->setAutoDefault(false);
        layout->addWidget(cancel);
    }

    QPushButton* cancel = nullptr;
};

int WorkerTask::pendingCount()
{
    return gPending;
}

QPointer<QObject> WorkerTask::begin(QObject* receiver, QWidget* pane)
{
    Q_ASSERT(receiver);
    return new Ticket(receiver ? receiver : QCoreApplication::instance(), pane);
}

void WorkerTask::hand(const QPointer<QObject>& ticket)
{
    auto* own = static_cast<Ticket*>(ticket.data());
    own->hand();
    delete own;
}

void WorkerTask::handed()
{
    settled();
}

void WorkerTask::launch(std::function<void()> body)
{
    std::thread(std::move(body)).detach();
}

void WorkerTask::runModal(QWidget* pane, std::chrono::milliseconds deadline, const QString& cancelText,
                          const std::function<bool()>& finished, std::function<void()>& wake)
{
    if (finished())
        return;
    QEventLoop loop;
    wake = [&loop] { loop.quit(); };
    ModalPanel panel(pane, cancelText);
    QObject::connect(panel.cancel, &QPushButton::clicked, &loop, &QEventLoop::quit);
    QObject::connect(&panel, &QDialog::rejected, &loop, &QEventLoop::quit);
    // The user's time: the exchange inside keeps its own budget by the clock seam.
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    panel.show();
    loop.exec();
    wake = nullptr;
}
