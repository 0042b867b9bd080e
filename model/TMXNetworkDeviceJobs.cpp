/*
 * Supplies the transport that TMXDeviceJobs works through, together with the limits, pauses and
 * error texts handed to its constructor. The state that changes is m_port: open replaces it, close
 * releases it, and write and readSome fail while it is null.
 */
#include "model/TMXNetworkDeviceJobs.h"

#include "model/TMXConstants.h"

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"

using KorvaneFramework::Common::Net::STCPDeviceInfo;

TMXDeviceJobs::Policy TMXNetworkDeviceJobs::networkPolicy()
{
    TMXDeviceJobs::Policy policy;
    policy.highestStorageKind = TMX::kTCPHighestStorageKind;
    policy.fileChunkSize = TMX::kTCPFileChunkSize;
    policy.waitAfterFailedDeletion = false;
    policy.bookSettlePause = TMX::kTCPBookSettlePause;
    policy.bookResultPause = TMX::kTCPBookResultPause;
    policy.statusOpenError = "Network Device open Error = PJL_ERROR";
    policy.statusWriteError = "Network Device write Error = PJL_ERROR";
    policy.formatError = "Not able to format memory";
    return policy;
}

TMXNetworkDeviceJobs::TMXNetworkDeviceJobs(const QString& address)
    : TMXDeviceJobs(networkPolicy()), m_address(address.toUtf8())
{ }

TMXNetworkDeviceJobs::~TMXNetworkDeviceJobs()
{
    // Called here because a virtual call from the base destructor would no longer reach this
    // class.
    close();
}

bool TMXNetworkDeviceJobs::open(Service service)
{
    close();
    const uint16_t port = service == Service::AddressBook ? TMX::kAddressBookPort : TMX::kPJLPort;
    m_port = STCPDeviceInfo(m_address.constData(), port).createPort();
    if (m_port && m_port->open())
        return true;
    // Also releases a port that was created but did not open, so none is left behind after a
    // failed open.
    close();
    return false;
}

void TMXNetworkDeviceJobs::close()
{
    if (m_port)
        m_port->releasePort();
    // Cleared so that a repeated close, as from open or the destructor, does nothing.
    m_port = nullptr;
}

bool TMXNetworkDeviceJobs::write(const QByteArray& bytes, uint32_t timeoutMs)
{
    if (bytes.isEmpty())
        return m_port != nullptr;
    uint32_t done = 0;
    // A partial write counts as a failure.
    return m_port && m_port->write(bytes.constData(), uint32_t(bytes.size()), done, timeoutMs)
        && done == uint32_t(bytes.size());
}

QByteArray TMXNetworkDeviceJobs::readSome(uint32_t max, uint32_t timeoutMs)
{
    QByteArray bytes(max, '\0');
    uint32_t done = 0;
    // A failed read returns no bytes, even if the port had counted some.
    if (!m_port || !m_port->read(bytes.data(), max, done, timeoutMs))
        done = 0;
    bytes.truncate(done);
    return bytes;
}
