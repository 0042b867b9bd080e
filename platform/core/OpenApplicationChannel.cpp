/*
 * Makes one instance the listener on a D-Bus name and lets later ones pass it a printer id.
 * Whoever gets the name listens; whoever does not calls the holder's object and learns from the
 * reply whether the id was handed over. Incoming ids are checked before they reach the handler.
 */
#include "platform/core/OpenApplicationChannel.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

bool isAcceptableId(const QString& printerId)
{
    // An empty id passes both checks, so the handler has to cope with one.
    if (printerId.size() > OpenApplicationChannel::kMaximumIdLength)
        return false;
    for (const QChar c : printerId)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

OpenApplicationChannel::OpenApplicationChannel(const QDBusConnection& connection, const QString& busName,
                                               Handler handler, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_busName(busName)
    , m_handler(std::move(handler))
{
}

OpenApplicationChannel::~OpenApplicationChannel()
{
    // The name goes before the object, the reverse of registering, so callers do not find the name
    // without its object.
    if (m_ownsName)
        m_connection.unregisterService(m_busName);
    if (m_registeredObject)
        m_connection.unregisterObject(kObjectPath);
}

OpenApplicationChannel::Result OpenApplicationChannel::openOrHandOver(const QString& printerId)
{
    if (!m_connection.isConnected() || m_busName.isEmpty() || !m_connection.interface())
        return Result::Alone;
    // The object is there before the name, so a later instance never finds the name without it.
    if (!m_registeredObject)
        m_registeredObject
            = m_connection.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
    // Twice: the instance that held the name may have ended between the attempt and the hand-over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Without queueing, a name already taken is reported at once instead of being granted
        // later, when this instance has moved on.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
            = m_connection.interface()->registerService(m_busName,
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_ownsName = true;
            return Result::Listening;
        }
        if (handOver(printerId))
            return Result::HandedOver;
    }
    return Result::Alone;
}

bool OpenApplicationChannel::handOver(const QString& printerId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_busName, kObjectPath, kInterface, kMember);
    call << printerId;
    // Blocks until the holder answers or the timeout passes; an error or timeout comes back as
    // another message type and counts as not handed over.
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, kHandOverTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void OpenApplicationChannel::Open(const QString& printerId)
{
    // The id comes from another process. An unacceptable one is dropped silently, and the caller
    // still gets a normal reply.
    if (isAcceptableId(printerId) && m_handler)
        m_handler(printerId);
}
