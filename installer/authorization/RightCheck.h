#pragma once

#include "installer/authorization/HelperExchange.h"

#include <sys/types.h>

// The process at the other end of a helper connection, as the kernel saw it connect (SO_PEERCRED), taken
// when the connection was accepted (PeerIdentity): a pidfd on that very process and its start time, read
// while the pidfd showed it alive, so that a process that took over its id later is never mistaken for it.
struct HelperPeer
{
    pid_t pid = -1;
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    // Not owned; -1 when none was taken.
    int pidfd = -1;
    // Clock ticks since boot (/proc/<pid>/stat); 0 when not taken.
    unsigned long long startTime = 0;
};

// Whether a peer holds a right. The helper's is polkit's (PolkitRightCheck); tests give one of their own.
// holdsRight may block while the user is asked, never beyond the deadline.
class RightCheck
{
public:
    virtual ~RightCheck() = default;
    virtual bool holdsRight(
        const HelperPeer& peer, const char* right, HelperExchange::Deadline deadline) const = 0;
};
