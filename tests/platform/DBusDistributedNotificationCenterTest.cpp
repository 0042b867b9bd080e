/*
 * Runs several notification centres on one session bus, each with its own connection, and checks
 * what one hears of another's posts. A test usually registers observers, posts, then spins the
 * event loop with qWaitFor until the expected notifications have arrived. Where it must also show
 * that nothing extra arrives, it posts a fence afterwards and waits for that before comparing what
 * was heard.
 */
#include "platform/core/DBusDistributedNotificationCenter.h"
#include "tests/support/SessionBus.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using nexolt::testsupport::SessionBus;

namespace {

// Names as they travel: this centre's tests speak wire names, as a peer does.
DistributedNotificationName wire(const QString& name)
{
    return DistributedNotificationName(name);
}

// One process's view of the bus: its own connection and centre, as another program would have.
class BusPeer
{
public:
    // Qt keeps connections in a process-wide table by name, and connectToBus returns the existing
    // one if the name is taken. Peers alive at the same time therefore need different names, or
    // they would share one identity on the bus.
    BusPeer(const SessionBus& bus, const QString& connectionName)
        : m_name(connectionName)
    {
        center = std::make_unique<DBusDistributedNotificationCenter>(
            QDBusConnection::connectToBus(QString::fromStdString(bus.address()), connectionName));
    }
    ~BusPeer()
    {
        // The centre goes first, while its connection is still registered and before the heard
        // list that its callbacks append to. Disconnecting then frees the name, so the next test's
        // peer can connect afresh under it.
        center.reset();
        QDBusConnection::disconnectFromBus(m_name);
    }

    // Records what the observer hears, as "object" texts.
    void record(const QString& name, const QString& sender = {})
    {
        // The peer's own address is the observer key, the same one that removeObserver takes
        // later.
        center->addObserver(this, wire(name), sender, [this](const DistributedNotification& notification) {
            heard.append(notification);
        });
    }
    QStringList objectsHeard() const
    {
        QStringList objects;
        for (const DistributedNotification& notification : heard)
            objects << notification.object;
        return objects;
    }

    std::unique_ptr<DBusDistributedNotificationCenter> center;
    QList<DistributedNotification> heard;

private:
    QString m_name;
};

// Gives each test a new bus and three peers. Members are built in declaration order and destroyed
// in reverse, so the bus must stay declared first: it has to exist before the peers connect and
// outlast their disconnection.
class DBusNotificationTest : public ::testing::Test
{
protected:
    // True once the listener has had everything that each sender posted before this call: a sender's
    // messages reach a listener in the order it posted them, so its fence comes after all of them.
    static bool fence(BusPeer& listener, std::initializer_list<BusPeer*> senders)
    {
        int fences = 0;
        listener.center->addObserver(
            &fences, wire("_Fence_"), "", [&fences](const DistributedNotification&) { ++fences; });
        for (BusPeer* sender : senders)
            sender->center->postNotificationName(wire("_Fence_"), "fence", {});
        // Each sender posts one fence, so with two senders the count must reach 2. After 30
        // seconds without that the result is false.
        const bool passed = QTest::qWaitFor([&] { return fences >= int(senders.size()); }, 30000);
        // The callback refers to a local counter, so it must be gone before this function returns.
        // Using the counter's address as key leaves the listener's recording observers untouched.
        listener.center->removeObserver(&fences, wire("_Fence_"));
        return passed;
    }

    SessionBus m_bus;
    BusPeer m_application{m_bus, "application"};
    BusPeer m_service{m_bus, "service"};
    BusPeer m_impostor{m_bus, "impostor"};
};

} // namespace

TEST_F(DBusNotificationTest, NestedDictionariesAndArraysArriveIntact)
{
    ASSERT_TRUE(m_application.center->isConnected());
    m_service.record("_Dev2PC_Notification_Center_");
    // The values are chosen to show loss in transit: 1 << 40 does not fit in 32 bits, the byte
    // array holds a zero and a non-ASCII byte, and the empty list and map must not vanish.
    const QVariantMap userInfo{
        {"Command", "CHANGE_FAXSETTING"},
        {"Data",
         QVariantMap{{"PrinterName", "Office Colour"},
                     {"FaxSetting",
                      QVariantMap{{"Enabled", true},
                                  {"FaxSetting",
                                   QVariantMap{{"Copies", 3},
                                               {"Large", qint64(1) << 40},
                                               {"Unsigned", 7u},
                                               {"Ratio", 0.25},
                                               {"Bytes", QByteArray("\0\x01\xff", 3)},
                                               {"Names", QStringList{"a", "b"}},
                                               {"Mixed", QVariantList{1, "two", QVariantMap{{"three", 3.0}},
                                                                      QVariantList{}}},
                                               {"Empty", QVariantMap{}}}}}}}}};
    m_application.center->postNotificationName(wire("_Dev2PC_Notification_Center_"), "", userInfo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_service.heard.isEmpty(); }, 30000));
    EXPECT_EQ(m_service.heard[0].name.wireName(), "_Dev2PC_Notification_Center_");
    EXPECT_EQ(m_service.heard[0].object, "");
    EXPECT_EQ(m_service.heard[0].userInfo, userInfo);
}

TEST_F(DBusNotificationTest, ValuesWithoutBusTypeTravelAsTextOrAreLeftOut)
{
    m_service.record("N");
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    m_application.center->postNotificationName(
        wire("N"), "", {{"When", when}, {"Nothing", QVariant()}, {"List", QVariantList{QVariant(), 1}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_service.heard.isEmpty(); }, 30000));
    // The date arrives as the text 2024-05-06T07:08:09.000Z. An invalid variant is dropped
    // together with its key in a map, and as an element in a list, so the list of two arrives with
    // one.
    EXPECT_EQ(m_service.heard[0].userInfo,
              (QVariantMap{{"When", when.toString(Qt::ISODateWithMs)}, {"List", QVariantList{1}}}));
}

TEST_F(DBusNotificationTest, ObserverOfASenderHearsOnlyTheOwnerOfItsName)
{
    // The observer is added while nobody owns the name, so the filter has to pick up an owner that
    // appears later.
    m_application.record("_Dev2PC_Notification_Client_", "com.korvane.Dev2PC");
    ASSERT_TRUE(m_service.center->registerServiceName("com.korvane.Dev2PC"));
    EXPECT_FALSE(m_impostor.center->registerServiceName("com.korvane.Dev2PC")); // taken

    m_impostor.center->postNotificationName(wire("_Dev2PC_Notification_Client_"), "forged", {});
    m_service.center->postNotificationName(wire("_Dev2PC_Notification_Client_"), "first", {});
    m_impostor.center->postNotificationName(wire("_Dev2PC_Notification_Client_"), "forged", {});
    m_service.center->postNotificationName(wire("_Dev2PC_Notification_Client_"), "second", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_application.heard.size() >= 2; }, 30000));
    // Two notifications end the wait above, but a forged one could still be on its way. Fences
    // from both posters make sure that it would be counted.
    ASSERT_TRUE(fence(m_application, {&m_impostor, &m_service}));
    EXPECT_EQ(m_application.objectsHeard(), (QStringList{"first", "second"}));
}

TEST_F(DBusNotificationTest, OwnPostsReachOwnObserversOnceWhateverTheirSender)
{
    m_application.record("com.Korvane.NXM.DaemonManager", "com.Korvane.NXM.DaemonManager");
    BusPeer& listener = m_application;
    // This observer accepts any sender, while the recorded one names a sender that the application
    // never registers. Both must hear the application's own post, and only once although the bus
    // sends a copy back.
    int anySender = 0;
    listener.center->addObserver(&anySender, wire("com.Korvane.NXM.DaemonManager"), "",
                                 [&anySender](const DistributedNotification&) { ++anySender; });
    m_service.record("com.Korvane.NXM.DaemonManager");

    m_application.center->postNotificationName(wire("com.Korvane.NXM.DaemonManager"), "EXIT", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_service.heard.isEmpty(); }, 30000));
    // The service heard the post, so the bus sent the application its copy before the service's fence.
    ASSERT_TRUE(fence(m_application, {&m_service}));
    ASSERT_TRUE(fence(m_service, {&m_application}));
    EXPECT_EQ(m_application.objectsHeard(), QStringList{"EXIT"});
    EXPECT_EQ(anySender, 1);
    EXPECT_EQ(m_service.objectsHeard(), QStringList{"EXIT"});
}

TEST_F(DBusNotificationTest, RemovedObserverHearsNothingMore)
{
    m_service.record("N");
    m_service.record("M");
    m_application.center->postNotificationName(wire("N"), "1", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.heard.size() == 1; }, 30000));
    // Only the registration for N goes. The one for M has the same observer key and must survive,
    // which the arrival of "3" proves. Since "2" is posted before "3", a failed removal would give
    // "1", "2" first.
    m_service.center->removeObserver(&m_service, wire("N"));
    m_application.center->postNotificationName(wire("N"), "2", {});
    m_application.center->postNotificationName(wire("M"), "3", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.heard.size() == 2; }, 30000));
    ASSERT_TRUE(fence(m_service, {&m_application}));
    EXPECT_EQ(m_service.objectsHeard(), (QStringList{"1", "3"}));
}

TEST_F(DBusNotificationTest, NameOwnershipIsAskedOfTheBus)
{
    EXPECT_FALSE(m_application.center->nameHasOwner("com.korvane.ScrPrtMon"));
    ASSERT_TRUE(m_service.center->registerServiceName("com.korvane.ScrPrtMon"));
    // A different connection registered the name, so the answer cannot come from the asking
    // centre's own state.
    EXPECT_TRUE(m_application.center->nameHasOwner("com.korvane.ScrPrtMon"));
    EXPECT_FALSE(m_application.center->nameHasOwner("not a bus name"));
}

namespace {

// Global because a Qt message handler is a plain function and cannot capture anything.
QStringList gLogLines;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gLogLines << message;
}

} // namespace

TEST_F(DBusNotificationTest, PayloadWithPasswordIsNeverLogged)
{
    m_service.record("_Dev2PC_Notification_Center_");
    QLoggingCategory::setFilterRules("nexolt.notifications.debug=true");
    gLogLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    const auto post = [this](const QVariantMap& data) {
        m_application.center->postNotificationName(wire("_Dev2PC_Notification_Center_"), "",
                                                   {{"Command", "CHANGE_IDPW"}, {"Data", data}});
    };
    post({{"ID", "scanner"}, {"Password", "s3cret-pin"}});
    // This secret lies deeper than the first, in a map inside a list, and its key is in lower
    // case. Withholding must therefore search nested values and ignore case.
    post({{"Nested", QVariantList{QVariantMap{{"password", "other-secret"}}}}});
    post({{"ID", "visible-id"}});
    // The result is kept and asserted only after the handler and filter are reset. A failing
    // ASSERT_TRUE returns at once and would leave both in place for later tests.
    const bool heard = QTest::qWaitFor([&] { return m_service.heard.size() == 3; }, 30000);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules("nexolt.notifications.debug=false");

    ASSERT_TRUE(heard);
    const QString log = gLogLines.join('\n');
    EXPECT_FALSE(log.contains("s3cret-pin"));
    EXPECT_FALSE(log.contains("other-secret"));
    EXPECT_TRUE(log.contains("visible-id")); // the others are logged, by both sides
    EXPECT_TRUE(log.contains("payload withheld"));
}
