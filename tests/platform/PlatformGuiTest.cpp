#include "platform/core/NotificationCenter.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/MainThread.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QtDesktopServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

TEST(NotificationCenter, DeliversByNameAndSenderAndStopsOnRemoval)
{
    NotificationCenter center;
    int sender = 0;
    int other = 0;
    QStringList seen;
    center.addObserver(&seen, "A", &sender, [&seen](const Notification& n) { seen << "A:" + n.name; });
    center.addObserver(&seen, "", nullptr, [&seen, &center](const Notification& n) {
        seen << "any:" + n.name;
        if (n.name == "stop")
            center.removeObserver(&seen); // from inside a callback
    });
    center.postNotificationName("A", &sender);
    center.postNotificationName("A", &other);
    center.postNotificationName("stop", &other);
    center.postNotificationName("A", &sender);
    EXPECT_EQ(seen, (QStringList{"A:A", "any:A", "any:A", "any:stop"}));
}

TEST(ModalRun, AnEndQueuedByAWorkerEndsTheRun)
{
    ModalRun run;
    std::thread worker([&run] { MainThread::post([&run] { run.end(); }); });
    run.run();
    worker.join();
    EXPECT_FALSE(run.isRunning());
}

TEST(ModalRun, AnEndBeforeTheRunIsKept)
{
    ModalRun run;
    run.end();
    run.run(); // returns at once
    bool ended = false;
    MainThread::post([&] {
        ended = true;
        run.end();
    });
    run.run(); // this one waits for its own end
    EXPECT_TRUE(ended);
}

TEST(LowerLeftFrame, FlipsInsideTheParentHeight)
{
    EXPECT_EQ(LowerLeftFrame::toGeometry(QRectF(10, 0, 50, 20), 100), QRect(10, 80, 50, 20));
    EXPECT_EQ(LowerLeftFrame::toGeometry(QRectF(0, 80, 50, 20), 100), QRect(0, 0, 50, 20));
    QWidget parent;
    parent.resize(200, 100);
    QWidget child(&parent);
    LowerLeftFrame::setFrame(&child, QRectF(5, 13, 30, 18));
    EXPECT_EQ(child.geometry(), QRect(5, 69, 30, 18));
    EXPECT_EQ(LowerLeftFrame::frame(&child), QRectF(5, 13, 30, 18));
}

TEST(DesktopServices, ForwardingPageKeepsTheAnchorAndEscapesThePath)
{
    QTemporaryDir dir;
    QUrl target = QUrl::fromLocalFile("/help/a \"b\" <c>&d/page.htm");
    target.setFragment("state_12");
    const QString page = QtDesktopServices::writeForwardingPage(dir.path(), target);
    ASSERT_FALSE(page.isNull());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("page.htm#state_12"));
    EXPECT_FALSE(html.contains("\"b\""));
    EXPECT_FALSE(html.contains("<c>"));
    EXPECT_TRUE(html.contains("%20%22b%22%20%3Cc%3E&amp;d")) << html.toStdString();
}
