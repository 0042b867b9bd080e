/*
 * Plays several program instances against a private session bus. The first one to own the bus name
 * listens; a later one passes its application id to it and reports HandedOver. The first instance
 * lives on the test's own thread, so it answers only while that thread's event loop runs, and each
 * step that talks to it has to keep the loop turning.
 */
#include "platform/core/OpenApplicationChannel.h"
#include "tests/support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace nexolt::testsupport;

namespace {

constexpr const char* kBusName = "com.korvane.nexolt";

// Qt keeps connections by name and returns the existing one for a name already used, so each
// simulated instance needs a name of its own.
QDBusConnection connect(const SessionBus& bus, const QString& name)
{
    return QDBusConnection::connectToBus(QString::fromStdString(bus.address()), name);
}

} // namespace

TEST(OpenApplicationChannel, TheFirstInstanceListensAndALaterOneHandsItsQueueOver)
{
    SessionBus bus;
    QStringList opened;
    {
        OpenApplicationChannel first(connect(bus, "first"), kBusName,
                                     [&](const QString& id) { opened << id; });
        ASSERT_EQ(first.openOrHandOver("Office"), OpenApplicationChannel::Result::Listening);

        // The later instance blocks in its call while the first one's loop answers it.
        OpenApplicationChannel::Result later = OpenApplicationChannel::Result::Alone;
        std::thread second([&bus, &later] {
            OpenApplicationChannel channel(connect(bus, "second"), kBusName, {});
            later = channel.openOrHandOver("Reception");
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, 10000));
        // Joined before "later" is read, as the thread writes it.
        second.join();
        EXPECT_EQ(later, OpenApplicationChannel::Result::HandedOver);
        EXPECT_EQ(opened, QStringList{"Reception"});

        // Ids with control characters, or too long, are dropped.
        QDBusMessage call = QDBusMessage::createMethodCall(kBusName, OpenApplicationChannel::kObjectPath,
                                                           OpenApplicationChannel::kInterface, "Open");
        call << QString("Bad\nName");
        // BlockWithGui keeps the event loop running during the call. The receiver lives on this
        // same thread, so a plain block would leave it unable to answer.
        connect(bus, "third").call(call, QDBus::BlockWithGui, 5000);
        call.setArguments({QString(2000, 'x')});
        connect(bus, "third").call(call, QDBus::BlockWithGui, 5000);
        EXPECT_EQ(opened, QStringList{"Reception"});
    }
    // The name is free again once the first instance has gone.
    OpenApplicationChannel next(connect(bus, "fourth"), kBusName, {});
    // An empty id is accepted: the instance simply listens.
    EXPECT_EQ(next.openOrHandOver(""), OpenApplicationChannel::Result::Listening);
    for (const char* name : {"first", "second", "third", "fourth"})
        QDBusConnection::disconnectFromBus(name);
}

TEST(OpenApplicationChannel, WithoutABusTheInstanceRunsAlone)
{
    // No socket exists at this address, so the channel is given a connection that never opened.
    OpenApplicationChannel channel(
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "none"), kBusName, {});
    EXPECT_EQ(channel.openOrHandOver("Office"), OpenApplicationChannel::Result::Alone);
    QDBusConnection::disconnectFromBus("none");
}
