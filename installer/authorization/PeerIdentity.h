#pragma once

#include "installer/authorization/RightCheck.h"
#include "platform/core/Descriptor.h"

#include <optional>

#include <sys/types.h>

// Who is at the other end of an accepted helper connection, taken right after accept: the credentials the
// kernel recorded at connect (SO_PEERCRED), a pidfd on that very process (SO_PEERPIDFD where the kernel has
// it; pidfd_open of the recorded id right after accept otherwise) and the process's start time, read while
// the pidfd still showed it alive. The helper asks polkit about exactly that process, and takes the answer
// only while it is still that process.
namespace PeerIdentity {

// How the pidfd is taken: the kernel's own (SO_PEERPIDFD) when it has it, else, or when told so (tests of
// the older way), pidfd_open of the recorded id.
enum class Pidfd { PeerPidfdFirst, PidfdOpenOnly };

// 0 and *peer, whose pidfd *pidfd owns; ESRCH when the process that connected has ended, or when its id now
// names a process of another user; another errno value when the socket has no peer credentials.
int take(int connection, Pidfd way, HelperPeer* peer, Descriptor* pidfd);

// The process's effective user (/proc/<pid>/status); nothing when it has gone.
std::optional<uid_t> effectiveUser(pid_t pid);

// True while the peer's process is the one taken: its pidfd shows it alive and its id still has the same
// start time.
bool stillThere(const HelperPeer& peer);

} // namespace PeerIdentity
