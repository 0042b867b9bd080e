#pragma once

#include <QLatin1String>

#include <chrono>
#include <cstddef>

// The privileged helper: where it listens, how it is started, and the limits of its exchange.
namespace Helper {

// The helper's socket, under the system root (its executable is the bundle's "HelperTool" in
// <root>/Library/PrivilegedHelperTools/<id>/).
inline constexpr QLatin1String kSocketPathFormat("/run/%1.socket");
// The longest socket path a client connects to.
inline constexpr size_t kLongestSocketPath = 103;

// The units that start it, named after the bundle identifier: installed into the jobs folder (under the
// system root) and linked into systemd when enabled.
inline constexpr QLatin1String kSocketUnitSuffix(".socket");
inline constexpr QLatin1String kServiceUnitSuffix(".service");
// The name systemd gives the listening socket (FileDescriptorName=); other sockets are ignored.
inline constexpr const char* kListeningSocketName = "MasterSocket";
// Keys of the job description handed to the install tool.
inline constexpr QLatin1String kLabelKey("Label");
inline constexpr QLatin1String kDisabledKey("Disabled");
inline constexpr QLatin1String kUnitsKey("Units");

// The helper's main loop: the system log's identity, and the environment variable that makes it wait for a
// debugger before anything else.
inline constexpr const char* kLogName = "HelperTools";
inline constexpr const char* kWaitForDebuggerVariable = "BASWaitForDebugger";
// It ends when no connection comes for this long; one request, from accept to the last acknowledgement,
// has this long. A command procedure that overruns the request by the grace ends the process (systemd
// starts it again on the next connection).
inline constexpr std::chrono::seconds kIdleLimit {120};
inline constexpr std::chrono::seconds kRequestLimit {65};
// A client that has not sent the first byte of its request this long after it was accepted is dropped.
inline constexpr std::chrono::seconds kFirstByteLimit {5};
// Connections are served at once, each on a thread of its own: at most this many of one user's (its socket
// is open to every local user, and one user's held connections must not keep another waiting), and this
// many in all. A connection beyond either is closed at once.
inline constexpr int kMostConnectionsPerUser = 4;
inline constexpr int kMostConnections = 64;
inline constexpr std::chrono::seconds kOverrunGrace {5};
// A client waits for the helper's whole answer this long: the helper's request limit and a margin.
inline constexpr std::chrono::seconds kClientLimit = kRequestLimit + kOverrunGrace;

// Descriptor passing: each descriptor travels with one byte "D" and is acknowledged with one byte "A".
inline constexpr char kDescriptorByte = 'D';
inline constexpr char kAcknowledgeByte = 'A';
inline constexpr int kMostDescriptors = 16;

// polkit's check of a process's right.
inline constexpr const char* kPkcheck = "/usr/bin/pkcheck";

} // namespace Helper
