#pragma once

#include "KorvaneFramework/Cmn/SAutoSocketSystem.h"
#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::NetSDK {

// Owns one socket descriptor (closed on destruction) and its address family. Every operation answers
// false when there is no socket. Blocking calls block the caller; the time-outs are milliseconds on the
// clock seam (ISClock). No send ever raises SIGPIPE. A socket belongs to one thread at a time.
class SSocket
{
public:
    using SSocketFamily = SNet::SSocketFamily;

    SSocket() = default;
    ~SSocket();
    SSocket(const SSocket&) = delete;
    SSocket& operator=(const SSocket&) = delete;

    int getHandleSocket() const { return m_socket; }
    SSocketFamily getFamily() const { return m_family; }
    bool isCreated() const { return m_socket != -1; }

    // Takes a descriptor only when there is none.
    bool setSocket(int socket, SSocketFamily family);
    // Overwrites descriptor and family without closing anything.
    void setSocketWithoutDestroy(int socket, SSocketFamily family);
    // Closes the current descriptor first.
    bool setSocketForce(int socket, SSocketFamily family);

    bool createTCP(SSocketFamily family);
    bool createUDP(SSocketFamily family);
    // In the family of the address (a host name is resolved first).
    bool createTCP(const AChar* address);
    bool createUDP(const AChar* address);
    // Closes the descriptor; a failed close keeps it.
    bool destroy();

    bool prepare2Broadcasting() const;
    bool setNonblockingMode() const;
    bool setBlockingMode() const;
    // To the local address (empty or null: any) and port; familyHint, when not empty, decides the family.
    bool bind(const AChar* localAddress, uint16_t port, const AChar* familyHint = nullptr) const;
    // Blocking connect to each resolved address in turn until one takes it.
    bool connect(const AChar* host, uint16_t port) const;
    // As connect, each address waited for at most timeoutMs.
    bool connectTimeout(const AChar* host, uint16_t port, uint32_t timeoutMs) const;

    // One send call: sent receives what the system took, which may be less than size.
    bool send(const void* data, uint32_t size, uint32_t& sent) const;
    // Every byte, or false once timeoutMs has passed (0: only what goes without waiting) or the peer failed;
    // sent receives what went out either way.
    bool sendTimeout(const void* data, uint32_t size, uint32_t& sent, uint32_t timeoutMs) const;
    // One receive call; false when the peer closed.
    bool receive(void* buffer, uint32_t size, uint32_t& received) const;
    // One wait of at most timeoutMs for data, then one receive; false on a time-out of 0, when nothing
    // came in time, or when the peer closed (received 0).
    bool receiveTimeout(void* buffer, uint32_t size, uint32_t& received, uint32_t timeoutMs) const;

    // The local end of the socket: family, address bytes (4 or 16), IPv6 scope, numeric text and port.
    bool getLocalIpAddressInfo(SSocketFamily& family, Common::SDynamicBuffer<unsigned char>& address,
        uint32_t& scopeId, TKFString& text, uint16_t& port) const;

    static SAutoSocketSystem m_auto_load_socket_system;

private:
    bool create(SSocketFamily family, int type, int protocol);

    int m_socket = -1;
    SSocketFamily m_family = 0;
};

} // namespace KorvaneFramework::NetSDK
