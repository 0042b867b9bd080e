#include "platform/gui/WorkerTask.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "platform/gui/PaneProgress.h"
#include "platform/gui/SpinningIndicator.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <thread>

using KorvaneFramework::Common::ISClock;

namespace {

// Main thread only.
int gPending = 0;

// How often a modal wait looks at the clock for its deadline.
constexpr std::chrono::milliseconds kDeadlineCheck(100);
constexpr int kPanelIndicatorSide = 25;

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
        // Dropped with its receiver, which may be the pane or hold it and be half gone: the end is queued.
        if (m_pane)
            PaneProgress::endLater(m_pane);
        if (!m_handed)
            --gPending;
    }

    void hand()
    {
        m_handed = true;
        if (m_pane)
            PaneProgress::end(m_pane);
        m_pane.clear();
    }

private:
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
        setObjectName(QStringLiteral("modalWaitPanel"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QHBoxLayout(this);
        auto* indicator = new SpinningIndicator(this);
        indicator->setFixedSize(kPanelIndicatorSide, kPanelIndicatorSide);
        indicator->startAnimation();
        layout->addWidget(indicator);
        cancel = new QPushButton(cancelText.isEmpty() ? QStringLiteral("Cancel") : cancelText, this);
        cancel->setObjectName(QStringLiteral("modalWaitCancel"));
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
    --gPending;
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
    const std::chrono::milliseconds endAt = ISClock::instance().now() + deadline;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &loop, [&loop, endAt] {
        if (ISClock::instance().now() >= endAt)
            loop.quit();
    });
    clock.start(kDeadlineCheck);
    panel.show();
    loop.exec();
    wake = nullptr;
}
