#pragma once

#include <cstdint>
#include <sys/socket.h>

// Constants of the device-access framework.
namespace KorvaneFramework {

namespace Logger {

// Log modules, one per layer.
constexpr char KF_CMN_USB[] = "KF_CMN_USB";
constexpr char KF_CMN_NET[] = "KF_CMN_NET";
constexpr char KF_CMN_DEVICE[] = "KF_CMN_DEVICE";
constexpr char KF_NET_SDK[] = "KF_NET_SDK";
constexpr char KF_SNMP_SDK[] = "KF_SNMP_SDK";
constexpr char KF_DISCOVERY_SDK[] = "KF_DISCOVERY_SDK";

// The logger's policy file and shared log file, both relative to the current directory.
constexpr char kPolicyFilePath[] = "./Debug.plist";
constexpr char kLogFilePath[] = "./Log.txt";

// Mode bits of a module in the policy file.
constexpr unsigned kModeConsole = 1;
constexpr unsigned kModeLogFile = 2;

} // namespace Logger

// The largest document read whole anywhere in the suite: a file, a device's reply, an address book. Every
// subsystem's cap is this one.
constexpr std::int64_t kMaximumDocumentSize = 16 * 1024 * 1024;

namespace Common {

// Timings and sizes every device description starts with (milliseconds, bytes).
namespace DeviceDefaults {
constexpr uint32_t kConnectTimeout = 60000;
constexpr uint32_t kWriteCommandTimeout = 5000;
constexpr uint32_t kReadCommandTimeout = 5000;
constexpr uint32_t kBetweenWriteAndReadPause = 0;
constexpr uint32_t kWholeTimeout = 60000;
constexpr uint32_t kErrorRetryPause = 1000;
constexpr uint32_t kErrorRetryCount = 2;
constexpr uint32_t kDataPortionSize = 0x10000;
} // namespace DeviceDefaults

// A device transfer's automatic time-out: the bytes still to move at this rate (bytes per millisecond)
// plus a fixed allowance.
constexpr uint32_t kBytesPerMillisecond = 50;
constexpr uint32_t kWriteAutoTimeoutAllowance = 500;
constexpr uint32_t kReadAutoTimeoutAllowance = 5000;

// The sign a device in MPS mode answers with, without a terminator.
constexpr char kMpsModeSign[8] = {'M', 'P', 'S', '-', 'M', 'O', 'D', 'E'};

} // namespace Common

namespace NetSDK {

// Error values and flags of the socket layer.
struct SSocketError
{
    static constexpr int SOCKET_INVALID_DESCRIPTOR = -1;
    static constexpr int SOCKET_INVALID_RESULT = -1;
    static constexpr int SOCKET_INVALID_SIZE = -1;
    static constexpr long SOCKET_INVALID_SSIZE = -1;
    static constexpr uint32_t SOCKET_INVALID_IN_ADDRESS = 0xFFFFFFFFu;
    // EPIPE: the peer is gone.
    static constexpr int SOCKET_CONNECTION_BROKEN = 32;
    static constexpr int BROADCAST_PERMISSION_MAC = 1;
    static constexpr int BROADCAST_PERMISSION_VALUE_LENGTH = 4;
    static constexpr const int* BROADCAST_PERMISSION_OPTION_VALUE = &BROADCAST_PERMISSION_MAC;
};

struct SSocketParameters
{
    // A peer that went away makes a send fail instead of raising SIGPIPE.
    static constexpr int SOCKET_SEND_BEHAVIOR_FLAGS = MSG_NOSIGNAL;
    static constexpr int SOCKET_RECV_BEHAVIOR_FLAGS = 0;
};

// The longest numeric host text the socket layer formats.
constexpr uint32_t kMaxHostTextLength = 1024;
// The longest wait of one poll() inside a socket wait, so that a clock installed by a test ends the wait
// close to its own measure of time.
constexpr int kSocketWaitSliceMs = 100;

} // namespace NetSDK

namespace SNMPSDK {

// The name the SNMP library knows this program's use of it by.
constexpr char kSNMPAppName[] = "Korvane_Framework_SNMP_SDK";
// The community every SNMP read of the maker's devices uses.
constexpr char kDefaultCommunity[] = "public";
// SNMP GetRequest.
constexpr int kPDUTypeGet = 0xA0;
// An OID holds at most this many sub-identifiers.
constexpr uint32_t kMaxOidLength = 128;
// The net-snmp peer name of an IPv6 agent, around its numeric address.
constexpr char kUDP6PeerFormat[] = "udp6:[%ts]";
// The IPv4 limited broadcast address.
constexpr char kBroadcastAddress[] = "255.255.255.255";
// A request is sent again this many times when no answer comes, each try waiting its time-out: the
// library's own default, stated here so that a request's whole budget (time-out x (retries + 1) per local
// address) can be known.
constexpr int kRequestRetries = 5;
// The library's own time-out of an asynchronous session; the request's listening has its own.
constexpr uint32_t kAsyncSessionTimeoutMs = 3000;
// An asynchronous request stops listening after this many answers, so that a flood of them cannot keep it
// waiting for ever.
constexpr uint32_t kMaxAsyncAnswers = 4096;

} // namespace SNMPSDK

} // namespace KorvaneFramework
