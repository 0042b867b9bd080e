#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The printer model's one door to the framework's synchronous SNMP GET (community "public", from every local
// interface, raw value bytes). An instance holds a use of the process-wide SNMP state from construction to
// destruction; instances on several workers wait for their devices at the same time, the library being
// entered by one of them at a time. Blocking; worker threads only.
class TMXSNMPGet
{
public:
    // OID text to the raw bytes of its value.
    using Answer = QHash<QByteArray, QByteArray>;

    TMXSNMPGet();
    ~TMXSNMPGet();
    TMXSNMPGet(const TMXSNMPGet&) = delete;
    TMXSNMPGet& operator=(const TMXSNMPGet&) = delete;

    // One GET of the objects from the address, waiting timeoutMs per exchange; nothing when no exchange left
    // an answer or the address is not a network address.
    std::optional<Answer> request(const QString& address, const QList<QByteArray>& oids, int timeoutMs);

    // Requests issued by the whole process so far; benchmarks compare it with what a task must cost.
    static quint64 requestCount();
};
