/*
 * Exercises the GUI helpers against real widgets and a running event loop: notifications, modal
 * runs, background work with its progress display, palette colours and picture loading. Background
 * work is mostly held at a Gate while the test looks at the waiting state; then the gate opens and
 * settle() turns the loop until results are handed over or dropped. That order matters, because
 * results reach the test through the main thread's loop. Pictures and icon containers are built in
 * memory and written to temporary folders.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/gui/ApplicationStyle.h"
#include "platform/gui/ContentScrollArea.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/MainThread.h"
#include "platform/gui/PaletteColors.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaneProgress.h"
#include "platform/gui/QtDesktopServices.h"
#include "platform/gui/SpinningIndicator.h"
#include "platform/gui/WorkerSlot.h"
#include "platform/gui/WorkerTask.h"

#include <QApplication>
#include <QBuffer>
#include <QtEndian>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs the event loop until every started task has handed over or been dropped.
bool settle()
{
    // The count covers the whole process, so a task left behind by one test would hold up the next
    // one. The result is false after 10 s, as when a gate was never opened.
    const bool settled = QTest::qWaitFor([] { return WorkerTask::pendingCount() == 0; }, 10000);
    // One more turn for events posted while the last task was finishing.
    QCoreApplication::processEvents();
    return settled;
}

// A gate the test opens for the work waiting on it.
struct Gate
{
    // Must stay declared before "opened", which is initialised from it.
    std::promise<void> promise;
    // Shared, so several workers can wait on one gate. They capture a copy of it, which stays
    // valid even after the Gate is gone.
    std::shared_future<void> opened = promise.get_future().share();
    // For one call per gate: a second set_value() throws.
    void open() { promise.set_value(); }
};

} // namespace

TEST(NotificationCenter, DeliversByNameAndSenderAndStopsOnRemoval)
{
    static constexpr NotificationName<int> kA("A");
    static constexpr NotificationName<int> kStop("stop");
    // The same text for another sender type names another notice: nobody gets an object of a type they did
    // not ask for.
    static constexpr NotificationName<double> kAOfDouble("A");
    NotificationCenter center;
    int sender = 0;
    int other = 0;
    double real = 0;
    QStringList seen;
    // The address of "seen" serves as the observer's identity, under which removeObserver() later
    // finds all of its registrations.
    center.addObserver(&seen, kA, &sender, [&seen](const Notification<int>& n) {
        seen << QString(n.name.name()) + ":sender";
    });
    // A null sender matches notices from any sender of the right type.
    center.addObserver(&seen, kA, nullptr, [&](const Notification<int>& n) {
        seen << QString(n.name.name()) + (n.object == &sender ? ":any sender" : ":any other");
    });
    // Both callbacks are registered alike, so whichever runs first removes the other while the
    // notice is still being delivered.
    for (int observer = 0; observer < 2; ++observer)
        center.addObserver(&seen, kStop, nullptr, [&seen, &center](const Notification<int>&) {
            seen << "stop";
            center.removeObserver(&seen); // from inside a callback: the second one is skipped
        });
    center.postNotificationName(kA, &sender);
    center.postNotificationName(kA, &other);
    center.postNotificationName(kAOfDouble, &real);
    center.postNotificationName(kStop, &other);
    center.postNotificationName(kA, &sender);
    // The first post reaches both kA observers in the order they were added, the second only the
    // one without a sender. The double notice reaches nobody, "stop" appears once, and the last
    // post comes after the removal.
    EXPECT_EQ(seen, (QStringList{"A:sender", "A:any sender", "A:any other", "stop"}));
}

TEST(ModalRun, AnEndQueuedByAWorkerEndsTheRun)
{
    ModalRun run;
    QObject receiver;
    // The receiver lives on the main thread, so the end is queued there. It does not matter
    // whether the worker posts before or after run() starts, since the queued call waits for the
    // loop.
    std::thread worker([&run, guard = QPointer(&receiver)] { MainThread::post(guard, [&run] { run.end(); }); });
    run.run();
    worker.join();
    EXPECT_FALSE(run.isRunning());
}

TEST(ModalRun, AnEndBeforeTheRunIsKept)
{
    ModalRun run;
    // Must be remembered: otherwise the run() below would wait for an end that has already been
    // and gone.
    run.end();
    run.run(); // returns at once
    bool ended = false;
    QObject receiver;
    // This call can run only if the second run() really enters the loop. Were the early end still
    // in force, run() would return at once and "ended" would stay false.
    MainThread::post(QPointer(&receiver), [&] {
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
    // 100 - 13 - 18 = 69, and reading the frame back must give the 13 again.
    EXPECT_EQ(child.geometry(), QRect(5, 69, 30, 18));
    EXPECT_EQ(LowerLeftFrame::frame(&child), QRectF(5, 13, 30, 18));
}

TEST(ContentScrollArea, AsksNoLessThanTheContentAndScrollsOrCentresItOtherwise)
{
    auto* content = new QWidget;
    content->setFixedSize(300, 200);
    ContentScrollArea area(content);
    EXPECT_EQ(area.minimumSizeHint(), QSize(300, 200));
    EXPECT_EQ(area.sizeHint(), QSize(300, 200));
    EXPECT_EQ(area.focusPolicy(), Qt::NoFocus);
    area.show();
    // Made smaller all the same: the content keeps its size and scrolls.
    area.resize(120, 90);
    // Layout and scroll bar changes may be queued, so the loop turns before anything is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(content->size(), QSize(300, 200));
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    // Larger: no scrollers, the content in the middle.
    area.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_EQ(content->geometry().center(), area.viewport()->rect().center());
    // Content that can grow follows the area.
    auto* growing = new QWidget;
    // A minimum without a maximum, unlike the fixed size above, lets this content be stretched.
    growing->setMinimumSize(300, 200);
    ContentScrollArea following(growing);
    following.show();
    following.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(growing->size(), QSize(700, 500));
}

TEST(DesktopServices, ForwardingPageKeepsTheAnchorAndEscapesThePath)
{
    QTemporaryDir dir;
    // The path holds the characters that could break out of an HTML attribute or tag.
    QUrl target = QUrl::fromLocalFile("/help/a \"b\" <c>&d/page.htm");
    target.setFragment("state_12");
    const QString page = QtDesktopServices::writeForwardingPage(dir.path(), target);
    ASSERT_FALSE(page.isNull());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The anchor must stay a fragment; an encoded # would make it part of the file's name.
    EXPECT_TRUE(html.contains("page.htm#state_12"));
    EXPECT_FALSE(html.contains("\"b\""));
    EXPECT_FALSE(html.contains("<c>"));
    // Two escapes follow each other: the URL turns space, quote and angle brackets into %20, %22,
    // %3C and %3E, and HTML then turns the & that is left into &amp;.
    EXPECT_TRUE(html.contains("%20%22b%22%20%3Cc%3E&amp;d")) << html.toStdString();
}

TEST(MainThread, ACallForADestroyedReceiverIsDropped)
{
    auto receiver = std::make_unique<QObject>();
    const QPointer<QObject> guard(receiver.get());
    int calls = 0;
    // Joined at once, so the call is already queued but not yet run when the receiver is destroyed
    // on the next line.
    std::thread([guard, &calls] { MainThread::post(guard, [&calls] { ++calls; }); }).join();
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(WorkerTask, HandsTheResultToTheMainThreadWhileThePaneWaits)
{
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* field = new QLineEdit(pane);
    auto* elsewhere = new QPushButton(&window);
    window.show();
    Gate gate;
    std::thread::id workerThread;
    QString handed;
    // The pane is passed twice: as the receiver whose life decides whether the result is
    // delivered, and as the widget that shows the wait.
    WorkerTask::start(
        pane, pane,
        [opened = gate.opened, &workerThread] {
            opened.wait();
            // Written by the worker and read by the test only after settle(), when the work is
            // over.
            workerThread = std::this_thread::get_id();
            return QStringLiteral("toner 40%");
        },
        [&handed](const QString& result) {
            EXPECT_TRUE(MainThread::isCurrent());
            handed = result;
        });
    // While the work runs the pane takes no input and shows progress; the rest of the window does.
    EXPECT_TRUE(PaneProgress::isShown(pane));
    // The field was not disabled itself: it follows its parent pane, while the button beside the
    // pane is untouched.
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(elsewhere->isEnabled());
    EXPECT_EQ(WorkerTask::pendingCount(), 1);
    gate.open();
    ASSERT_TRUE(settle());
    EXPECT_EQ(handed, "toner 40%");
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_FALSE(PaneProgress::isShown(pane));
    EXPECT_TRUE(field->isEnabled());
}

TEST(WorkerTask, AReceiverThatGoesDropsTheResultAndThePanesProgress)
{
    QWidget pane;
    pane.setEnabled(false); // disabled on its own: stays so
    auto receiver = std::make_unique<QObject>();
    Gate gate;
    bool handed = false;
    // The work captures the gate's future by value and nothing of the receiver, so it can finish
    // after the receiver has gone.
    WorkerTask::start(receiver.get(), &pane, [opened = gate.opened] { opened.wait(); return 1; },
                      [&handed](int) { handed = true; });
    // Destroyed while the work is still held, so the result has nobody to go to once the gate
    // opens.
    receiver.reset();
    gate.open();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(handed);
    EXPECT_FALSE(PaneProgress::isShown(&pane));
    // The end of the wait must give back the state from before it, not simply enable the pane.
    EXPECT_FALSE(pane.isEnabled());
}

TEST(WorkerTask, NestedWaitsOnOnePaneEndWithTheLast)
{
    QWidget pane;
    QObject receiver;
    Gate first;
    Gate second;
    // Work that returns nothing is paired with a handler that takes no argument.
    WorkerTask::start(&receiver, &pane, [opened = first.opened] { opened.wait(); }, [] {});
    WorkerTask::start(&receiver, &pane, [opened = second.opened] { opened.wait(); }, [] {});
    first.open();
    // Waits for one task to remain, not for none: the second is still held at its gate.
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerTask::pendingCount() == 1; }, 10000));
    // Two waits began on this pane and one has ended, so the progress and the disabled state must
    // last until the other ends too.
    EXPECT_TRUE(PaneProgress::isShown(&pane));
    EXPECT_FALSE(pane.isEnabled());
    second.open();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(PaneProgress::isShown(&pane));
    EXPECT_TRUE(pane.isEnabled());
}

TEST(PaneProgress, TheIndicatorTurnsOnlyWhileItIsSeen)
{
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* other = new QWidget(&window);
    // Hidden on its own account, so showing the window below does not show this pane.
    other->hide();
    window.show();
    PaneProgress::begin(pane);
    PaneProgress::begin(other);
    const auto indicatorOf = [](QWidget* waiting) {
        return waiting->findChild<SpinningIndicator*>(QStringLiteral("paneProgressIndicator"));
    };
    // A guarded pointer, because the end of the wait may delete the indicator; the check after
    // end() accepts either outcome.
    QPointer<SpinningIndicator> shown = indicatorOf(pane);
    SpinningIndicator* putAway = indicatorOf(other);
    ASSERT_TRUE(shown && putAway);
    EXPECT_TRUE(shown->isTurning());
    // Animating means that it has been asked to turn, turning that it does so now. The two differ
    // while the indicator cannot be seen.
    EXPECT_TRUE(putAway->isAnimating());
    EXPECT_FALSE(putAway->isTurning()); // a pane put away waits unseen
    other->show();
    EXPECT_TRUE(putAway->isTurning());
    window.hide();
    // Hiding the window stops both, though neither pane was hidden itself.
    EXPECT_FALSE(shown->isTurning());
    EXPECT_FALSE(putAway->isTurning());
    window.show();
    EXPECT_TRUE(shown->isTurning());
    // A finished wait leaves nothing turning.
    PaneProgress::end(pane);
    EXPECT_TRUE(!shown || !shown->isTurning());
    PaneProgress::end(other);
}

TEST(WorkerSlot, TheLatestRequestWinsAndOneWorkerRunsAtATime)
{
    QWidget pane;
    WorkerSlot slot;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> started{0};
    Gate gate;
    QStringList shown;
    // The printer and the future are captured by value, since the work may run after request() has
    // returned; the counters are shared by reference.
    const auto request = [&](const QString& printer) {
        slot.start(
            &pane,
            [&, printer, opened = gate.opened] {
                // Counts the work that really began, so a request replaced while it waited leaves
                // no trace here.
                ++started;
                mostAtOnce = std::max(mostAtOnce.load(), ++running);
                opened.wait();
                --running;
                return printer;
            },
            [&shown](const QString& printer) { shown.append(printer); });
    };
    // The keyboard moves the selection over four printers while the first one is fetched.
    request("A");
    request("B");
    request("C");
    request("D");
    EXPECT_TRUE(slot.isBusy());
    EXPECT_TRUE(PaneProgress::isShown(&pane));
    gate.open();
    ASSERT_TRUE(settle());
    // A's result is dropped, B and C never ran: D is shown.
    EXPECT_EQ(shown, QStringList{"D"});
    // A, which was already running, and D, the last to be asked for.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_FALSE(slot.isBusy());
    EXPECT_FALSE(PaneProgress::isShown(&pane));
}

TEST(WorkerSlot, WithRoomForMoreWorkersAHeldOneDoesNotHoldUpTheNextRequest)
{
    QWidget pane;
    // Room for two workers at a time.
    WorkerSlot slot(nullptr, 2);
    std::mutex mutex;
    QStringList ran;
    QStringList shown;
    std::promise<void> free;
    const std::shared_future<void> answered = free.get_future().share();
    // Fulfilled in advance, so work that waits on "answered" goes straight through like a device
    // that replies at once.
    free.set_value();
    const auto request = [&](const QString& printer, const std::shared_future<void>& device) {
        slot.start(
            &pane,
            [&mutex, &ran, printer, device] {
                {
                    // Two workers may append at the same moment. "shown" needs no lock, as it is
                    // filled by the handlers on the main thread.
                    std::lock_guard lock(mutex);
                    ran.append(printer);
                }
                device.wait();
                return printer;
            },
            [&shown](const QString& printer) { shown.append(printer); });
    };
    // A silent device's fetch, then the next choice: it is shown while the first still waits.
    Gate silent;
    request("A", silent.opened);
    request("B", answered);
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 60000));
    EXPECT_EQ(shown, QStringList{"B"});
    // Busy refers to the latest request, and B has been answered; A still occupies a worker, as
    // the running count shows.
    EXPECT_FALSE(slot.isBusy());
    EXPECT_EQ(slot.runningCount(), 1);
    EXPECT_FALSE(PaneProgress::isShown(&pane));

    // Both places taken: a burst waits, and only its last request runs when a place is free.
    Gate second;
    // C takes the second place beside A. D then waits and is replaced by E before a place is free.
    request("C", second.opened);
    request("D", answered);
    request("E", answered);
    EXPECT_TRUE(slot.isBusy());
    EXPECT_EQ(slot.runningCount(), 2);
    second.open();
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown.size() == 2; }, 60000));
    // C's result is dropped because newer requests followed it, and its place goes to E.
    EXPECT_EQ(shown, (QStringList{"B", "E"}));
    silent.open();
    ASSERT_TRUE(settle());
    // A's answer arrives at last, but a later choice is already on show.
    EXPECT_EQ(shown, (QStringList{"B", "E"}));
    // D never ran.
    ran.sort();
    // Sorted first, since the order in which two workers record themselves is not fixed.
    EXPECT_EQ(ran, (QStringList{"A", "B", "C", "E"}));
    EXPECT_EQ(slot.runningCount(), 0);
    EXPECT_FALSE(PaneProgress::isShown(&pane));
}

TEST(WorkerSlot, CancelDropsTheRunningResult)
{
    QWidget pane;
    WorkerSlot slot;
    Gate gate;
    bool handed = false;
    slot.start(&pane, [opened = gate.opened] { opened.wait(); }, [&handed] { handed = true; });
    // Ends the pane's wait at once, although the worker stays held until the gate opens.
    slot.cancel();
    EXPECT_FALSE(PaneProgress::isShown(&pane));
    gate.open();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(handed);
    // The slot serves the next request.
    slot.start(&pane, [] { return 7; }, [&handed](int) { handed = true; });
    ASSERT_TRUE(settle());
    EXPECT_TRUE(handed);
}

TEST(WorkerTask, AModalWaitReturnsTheResult)
{
    QWidget window;
    window.show();
    // The result comes as an optional, so that a wait that was given up differs from each value
    // the work could return.
    const std::optional<int> pages = WorkerTask::wait(&window, 60s, QStringLiteral("Cancel"), [] { return 12; });
    EXPECT_EQ(pages, 12);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WorkerTask, AModalWaitEndsByCancelOrAtItsDeadline)
{
    QWidget window;
    window.show();
    Gate gate;
    // Cancel: the panel's button.
    QTimer::singleShot(0, [] {
        auto* cancel = QApplication::activeModalWidget()->findChild<QPushButton*>("modalWaitCancel");
        ASSERT_NE(cancel, nullptr);
        // The button carries the text the caller passed in.
        EXPECT_EQ(cancel->text(), "Abbrechen");
        cancel->click();
    });
    // The gate is still shut, so the empty result can come only from the click, long before the 60
    // s are over.
    EXPECT_EQ(WorkerTask::wait(&window, 60s, QStringLiteral("Abbrechen"),
                               [opened = gate.opened] { opened.wait(); return 1; }),
              std::nullopt);
    // The deadline: the silent device's exchange is given up.
    EXPECT_EQ(WorkerTask::wait(&window, 50ms, QStringLiteral("Cancel"),
                               [opened = gate.opened] { opened.wait(); return 2; }),
              std::nullopt);
    // The late results are dropped.
    gate.open();
    ASSERT_TRUE(settle());
}

TEST(WorkerTask, EnterLeavesAModalWaitRunningAndEscapeEndsItLikeCancel)
{
    QWidget window;
    window.show();
    Gate gate;
    // Enter typed during a save, meant for the message that follows, must not give up an exchange the device
    // may be completing.
    QTimer::singleShot(0, [&gate] {
        QWidget* panel = QApplication::activeModalWidget();
        ASSERT_NE(panel, nullptr);
        auto* cancel = panel->findChild<QPushButton*>("modalWaitCancel");
        // With the focus on the button, Enter would press it if the panel let the key through.
        // Both the button and the panel get both Enter keys.
        cancel->setFocus();
        for (QWidget* target : {static_cast<QWidget*>(cancel), panel})
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(target, key);
        EXPECT_EQ(QApplication::activeModalWidget(), panel);
        // Opened only after the keys were sent, so a result of 3 shows that the wait outlived
        // them.
        gate.open();
    });
    EXPECT_EQ(WorkerTask::wait(&window, 60s, QStringLiteral("Cancel"),
                               [opened = gate.opened] { opened.wait(); return 3; }),
              3);

    Gate held;
    // Escape goes to the panel itself and gives the same empty result as Cancel, with the work
    // still held.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(WorkerTask::wait(&window, 60s, QStringLiteral("Cancel"),
                               [opened = held.opened] { opened.wait(); return 4; }),
              std::nullopt);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    held.open();
    ASSERT_TRUE(settle());
}

TEST(PaletteColors, TextReachesTheContrastAndKeepsItsHue)
{
    const QColor white(Qt::white);
    const QColor dark = PaletteColors::darkPalette().color(QPalette::Base);
    // The two ends of the scale: black on white is (1 + 0.05) / (0 + 0.05) = 21, and a colour on
    // itself is 1.
    EXPECT_NEAR(PaletteColors::contrast(Qt::black, white), 21.0, 0.01);
    EXPECT_NEAR(PaletteColors::contrast(white, white), 1.0, 0.01);
    // Pure red on white falls just short (4.0:1): it is darkened, not replaced.
    EXPECT_LT(PaletteColors::contrast(Qt::red, white), PaletteColors::kTextContrast);
    // On the middle grey, white reaches only about 3.95:1 and black about 5.3:1, so there a colour
    // has to become darker. White and the dark base cover the plain cases.
    for (const QColor& background : {white, dark, QColor(0x80, 0x80, 0x80)}) {
        for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::lightGray)}) {
            const QColor readable = PaletteColors::readableOn(colour, background);
            EXPECT_GE(PaletteColors::contrast(readable, background), PaletteColors::kTextContrast)
                << colour.name().toStdString() << " on " << background.name().toStdString();
            // Greys have no hue and report -1, and a colour driven to pure black or white has lost
            // its own, so those are left out. The tolerance of 2 absorbs rounding to 8-bit
            // channels.
            if (colour.hslHue() >= 0 && readable != QColor(Qt::black) && readable != QColor(Qt::white)) {
                EXPECT_NEAR(readable.hslHue(), colour.hslHue(), 2) << colour.name().toStdString();
            }
        }
    }
    // A colour that reads already stays as it is.
    EXPECT_EQ(PaletteColors::readableOn(Qt::black, white), QColor(Qt::black));
}

// A round icon with a light mark: the shape is made out on the window, the mark stays apart from it.
TEST(PaletteColors, APictureMadeVisibleKeepsTheLightMarkOnItsShape)
{
    // A disc of about 7.5 pixels' radius around (8, 8), since 56 is just under 7.5 squared, with a
    // white mark one pixel wide and four high at its centre. The rest is transparent.
    const auto roundIcon = [](const QColor& shape) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 56)
                    image.setPixelColor(x, y, (x == 8 && y >= 6 && y <= 9) ? QColor(Qt::white) : shape);
        return QPixmap::fromImage(image);
    };
    const std::pair<QColor, QColor> cases[] = {
        // A pale shape on the light window, and on the grey of a strip.
        {QColor(0x8c, 0xd6, 0x9a), QApplication::style()->standardPalette().color(QPalette::Window)},
        {QColor(0x5a, 0x8c, 0xe0), QColor(0xb8, 0xb8, 0xb8)},
        // A dark one on the dark window.
        {QColor(0x3f, 0x51, 0xb5), PaletteColors::darkPalette().color(QPalette::Window)},
    };
    for (const auto& [shape, window] : cases) {
        SCOPED_TRACE(shape.name().toStdString() + " on " + window.name().toStdString());
        const QPixmap drawn = roundIcon(shape);
        // Makes sure that the case needs a change at all; a shape that already stood out would
        // prove nothing about visibleOn().
        ASSERT_FALSE(PaletteColors::standsOutOn(drawn.toImage(), window));
        const QImage shown = PaletteColors::visibleOn(drawn, window).toImage();
        EXPECT_TRUE(PaletteColors::standsOutOn(shown, window));
        // (8, 7) lies in the mark, which must come through unchanged, and (4, 8) lies in the
        // shape, four pixels left of the centre.
        EXPECT_EQ(shown.pixelColor(8, 7), QColor(Qt::white));
        EXPECT_GE(PaletteColors::contrast(shown.pixelColor(8, 7), shown.pixelColor(4, 8)), 2.0);
    }
}

TEST(PaletteColors, TheDarkPaletteReadsInEveryRoleItPairs)
{
    const QPalette dark = PaletteColors::darkPalette();
    // Each text role beside the background it is drawn on.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::PlaceholderText, QPalette::Base},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::Link, QPalette::Window},
    };
    for (const auto& [text, background] : pairs)
        EXPECT_GE(PaletteColors::contrast(dark.color(text), dark.color(background)), PaletteColors::kTextContrast)
            << int(text) << " on " << int(background);
}

// An unchecked box must show its edge on a dark window, or the user cannot tell there is one to check.
TEST(PaletteColors, DarkCheckBoxesAndRadioButtonsShowTheirEdge)
{
    // Kept by name, because Qt deletes the old style object when another is set.
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    PaletteColors::applyDarkPalette();
    // Created after the palette has changed, so that they are drawn with it from the start.
    QCheckBox checkBox;
    QRadioButton radioButton;
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {&checkBox, &radioButton}) {
        button->resize(button->sizeHint());
        const QImage picture = button->grab().toImage();
        const QColor window = button->palette().color(QPalette::Window);
        // 1 is the lowest contrast there is. The scan looks for the best pixel of the whole
        // control, so it does not depend on where the style draws the edge.
        double strongest = 1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                strongest = std::max(strongest, PaletteColors::contrast(picture.pixelColor(x, y), window));
        EXPECT_GE(strongest, 3.0) << button->metaObject()->className();
    }
    // Style and palette belong to the whole application; left as they are, they would change what
    // later tests see.
    QApplication::setStyle(style);
    QApplication::setPalette(palette);
}

namespace {

// The side doubles as the picture's identity: the tests tell from the width which one was read.
QByteArray pngOfSide(int side)
{
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    return png;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// declaredExtra falsifies the length field alone, so an element can claim more bytes than follow
// it.
QByteArray iconElement(const char* type, const QByteArray& data, qint64 declaredExtra = 0)
{
    // The length counts the eight bytes of type and length as well: 8 bytes of data are declared
    // as 16.
    return QByteArray(type) + bigEndian(quint32(8 + data.size() + declaredExtra)) + data;
}

QByteArray iconContainer(const QByteArray& elements)
{
    // The container's length includes its own eight-byte header too, in the same way as an
    // element's.
    return "icns" + bigEndian(quint32(8 + elements.size())) + elements;
}

} // namespace

// Bundle icons are containers of PNG pictures: the largest is read, whatever else the container holds, and
// a container that cannot be walked to its end still gives what was found before the fault.
TEST(NamedImage, ReadsTheLargestPictureOfAnIconContainer)
{
    QTemporaryDir folder;
    // In "overrun" the 64-pixel element claims 1000 bytes too many, so the 16-pixel one before it
    // is the answer. In "shortLength" an element declares 3 bytes, less than its own header, so
    // the walk cannot go on from it. "largest" ends with an element that is no picture.
    const struct {
        const char* name;
        QByteArray bytes;
        int side; // 0: nothing to read
    } cases[] = {
        {"one", iconContainer(iconElement("ic08", pngOfSide(32))), 32},
        {"largest", iconContainer(iconElement("ic04", pngOfSide(16)) + iconElement("ic07", pngOfSide(64))
                                  + iconElement("TOC ", QByteArray(8, 'x'))),
         64},
        {"overrun", iconContainer(iconElement("ic04", pngOfSide(16)) + iconElement("ic07", pngOfSide(64), 1000)),
         16},
        {"shortLength", iconContainer(iconElement("ic04", pngOfSide(16)) + QByteArray("ic07") + bigEndian(3)), 16},
        {"noPng", iconContainer(iconElement("ic07", QByteArray(40, 'j'))), 0},
        {"notAContainer", QByteArray("not a picture at all"), 0},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".icns");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // An empty size sets no room to fit into, so the width read is that of the stored picture.
        const QPixmap picture = NamedImage::readPicture(path, QSize(), NamedImage::Fit::Fill);
        EXPECT_EQ(picture.isNull() ? 0 : picture.width(), c.side) << c.name;
    }
}

// The format is taken from the name; a picture whose name misleads is still read by its contents.
TEST(NamedImage, ReadsAPictureWhoseNameMisleads)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("png-inside.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // PNG bytes under a .jpg name: a reader that trusted the ending would fail on them.
    file.write(pngOfSide(12));
    file.close();
    EXPECT_EQ(NamedImage::readPicture(file.fileName(), QSize(), NamedImage::Fit::Fill).width(), 12);
}

// A printer's picture comes from its device: one that declares more pixels than a window shows is not
// decoded, however small its file (a plain picture thousands of pixels a side packs into a few KiB).
TEST(NamedImage, ReadsNoPictureFromOutsideLargerThanItsBound)
{
    QTemporaryDir folder;
    // The bound lies at 2048 x 1024 = 2,097,152 pixels, which is still read; one row more is
    // refused. The last row puts a PNG under a .gif name, so the bound must also hold when the
    // format is found from the contents.
    const struct {
        const char* name;
        QSize size;
        bool read;
    } cases[] = {
        {"printer.png", {240, 240}, true},
        {"atTheBound.png", {2048, 1024}, true},
        {"oneRowMore.png", {2048, 1025}, false},
        {"large.png", {3000, 2000}, false},
        {"largeNamedWrongly.gif", {3000, 2000}, false},
    };
    for (const auto& c : cases) {
        // One even grey packs into a tiny file whatever its dimensions, so the size of the file
        // cannot be what gets it refused.
        QImage plain(c.size, QImage::Format_Grayscale8);
        plain.fill(0);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        // The format is named, because save() would otherwise go by the ending and the .gif row
        // would not hold a PNG.
        ASSERT_TRUE(plain.save(path, "PNG")) << c.name;
        EXPECT_EQ(!NamedImage::readPicture(path, QSize(220, 160), NamedImage::Fit::ShrinkWithin).isNull(),
                  c.read)
            << c.name;
    }
}

// The extension button's icon comes from its pictures at each size, not from the base style's file names.
TEST(ApplicationStyle, GivesTheToolbarExtensionIconsAtEverySize)
{
    ApplicationStyle style;
    const QList<QSize> horizontal = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).availableSizes();
    // Counts the sizes rather than just checking for an icon, since a single picture would also
    // make the icon non-null.
    EXPECT_EQ(horizontal.size(), 3);
    const QIcon vertical = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    EXPECT_FALSE(vertical.isNull());
    EXPECT_EQ(vertical.availableSizes().size(), 3);
    // Other icons are the base style's.
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}

TEST(NamedImage, KeepsAPictureAtTheSizeItIsDrawnOnceForAllWhoDrawIt)
{
    QTemporaryDir folder;
    QImage wide(300, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QString path = folder.filePath("wide.png");
    ASSERT_TRUE(wide.save(path));
    // Measured in device-independent pixels, so a high-density screen does not change the numbers
    // below.
    const auto drawn = [](const QPixmap& picture) { return picture.deviceIndependentSize().toSize(); };

    // Without a fit given, the room is filled exactly: the 3:1 picture is squeezed into a square.
    const QPixmap row = NamedImage::imageNamed(path, QSize(30, 30));
    EXPECT_EQ(drawn(row), QSize(30, 30));
    // Equal cache keys mean that both callers hold the same pixmap data, not two pictures that
    // look alike.
    EXPECT_EQ(row.cacheKey(), NamedImage::imageNamed(path, QSize(30, 30)).cacheKey());
    // Keeps the proportions: 300 wide into 30 is a tenth, so the height goes from 100 to 10.
    EXPECT_EQ(drawn(NamedImage::imageNamed(path, QSize(30, 30), NamedImage::Fit::Within)), QSize(30, 10));
    // A picture that fits already keeps its own size; without a room it is the file's.
    const QSize big(600, 600);
    EXPECT_EQ(drawn(NamedImage::imageNamed(path, big, NamedImage::Fit::ShrinkWithin)), QSize(300, 100));
    EXPECT_EQ(drawn(NamedImage::imageNamed(path)), QSize(300, 100));
    const QSize small(60, 60);
    // 60 / 300 is a fifth, which gives 60 x 20. With a room of 600 above, the same fit left the
    // picture alone, since it shrinks but does not enlarge.
    EXPECT_EQ(drawn(NamedImage::readPicture(path, small, NamedImage::Fit::ShrinkWithin)), QSize(60, 20));
    // A file that is not there gives a null picture, which callers can test for.
    EXPECT_TRUE(NamedImage::readPicture(folder.filePath("none"), small, NamedImage::Fit::Within).isNull());
}
