#pragma once

#include "model/TMXDeviceJobs.h"

#include <QString>

namespace KorvaneFramework::Common {
class ISDevicePort;
}

// The jobs of a network printer: PJL over TCP 9100 and the address book over TCP 9403, each operation on a
// connection of its own, driven through the framework's TCP port. Downloads go in chunks of 1460 bytes; a
// deletion waits only after its job was written; an address-book write pauses 2 s + 5 s before the device's
// result and 2 s before its last 4 bytes.
class TMXNetworkDeviceJobs final : public TMXDeviceJobs
{
public:
    // The printer's address: IPv4, IPv6 or a host name.
    explicit TMXNetworkDeviceJobs(const QString& address);
    ~TMXNetworkDeviceJobs() override;

protected:
    bool open(Service service) override;
    void close() override;
    bool write(const QByteArray& bytes, uint32_t timeoutMs) override;
    QByteArray readSome(uint32_t max, uint32_t timeoutMs) override;

private:
    static Policy networkPolicy();

    QByteArray m_address;
    KorvaneFramework::Common::ISDevicePort* m_port = nullptr;
};
