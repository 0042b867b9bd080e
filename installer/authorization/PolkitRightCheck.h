#pragma once

#include "installer/authorization/RightCheck.h"

#include <QString>

#include <optional>

// Asks polkit with pkcheck whether the peer's process may have the right's action, allowing polkit to ask
// the user. The process is named by id, start time and user, so that a process that took over a reused id
// is not mistaken for it. pkcheck that has not answered by the deadline is killed: the right is refused.
class PolkitRightCheck : public RightCheck
{
public:
    bool holdsRight(
        const HelperPeer& peer, const char* right, HelperExchange::Deadline deadline) const override;

    // The process's start time in clock ticks since boot (/proc/<pid>/stat); nothing when it has gone.
    static std::optional<unsigned long long> processStartTime(pid_t pid);
    // polkit takes lower-case action identifiers only.
    static QString actionForRight(const QString& right);
};
