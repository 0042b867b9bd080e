#pragma once

#include "installer/authorization/BASCommand.h"
#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/PeerIdentity.h"
#include "installer/authorization/RightCheck.h"

#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <span>

// The privileged helper's main loop, which systemd starts on the first connection to its socket.
namespace HelperTool {

// A command's procedure: acts for the peer, whose right has been checked, on the request and fills the
// response; procedures of several connections may run at once. Its result goes under the error key unless it
// put one there; descriptors it lists under the descriptors key are handed to the client and then closed. It
// must end well within the request's limit: one that overruns it by the grace ends the process.
using BASCommandProc = int32_t (*)(
    const HelperPeer& peer, const void* userData, const QVariantMap& request, QVariantMap* response);

struct BASHelperOptions
{
    // polkit's when none is given.
    const RightCheck* rightCheck = nullptr;
    std::chrono::milliseconds idleLimit = Helper::kIdleLimit;
    std::chrono::milliseconds requestLimit = Helper::kRequestLimit;
    // A client that has sent nothing this long after it was accepted is dropped (and logged).
    std::chrono::milliseconds firstByteLimit = Helper::kFirstByteLimit;
    // How the peer's pidfd is taken; tests choose the older way to see that it holds too.
    PeerIdentity::Pidfd peerPidfd = PeerIdentity::Pidfd::PeerPidfdFirst;
    // The log lines also go to standard error (syslog's LOG_PERROR).
    bool logToStandardError = false;
};

// Takes the listening socket that systemd hands over (LISTEN_FDS, the one named "MasterSocket" when names
// are given) and serves connections at once, each on a thread of its own, at most a few of one user's
// (Helper::kMostConnectionsPerUser; one beyond is closed at once): takes the peer's identity right after
// accept (PeerIdentity; a process that has ended by then is refused), drops a client that sends nothing
// within the first-byte limit, reads the request frame, looks its command up in the table (one procedure
// per entry, in the same order) before anything else, checks the command's right for the peer and takes the
// answer only while the peer is still the process asked about, runs the procedure and writes the response
// with its descriptors, all within the request limit. Procedures may run at once. Returns 0 once the idle
// limit passed without a connection and none is being served, non-zero when it could not start.
int BASHelperToolMain(std::span<const BASCommand> commands, std::span<const BASCommandProc> procedures,
    const BASHelperOptions& options = {});

} // namespace HelperTool
