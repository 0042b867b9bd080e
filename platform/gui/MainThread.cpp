#include "platform/gui/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void MainThread::postToApplication(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

bool MainThread::isCurrent()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}
