#include "installer/authorization/Elevator.h"

#include "installer/common/ToolRunner.h"

#include <atomic>

namespace {

std::atomic<const Elevator*> gInstalled {nullptr};

} // namespace

QStringList Elevator::commandFor(const QString& tool, const QStringList& arguments) const
{
    // pkexec finds no program on $PATH for us: the tool's absolute, root-owned path is what the action
    // names.
    return QStringList {QStringLiteral("/usr/bin/pkexec"), tool} + arguments;
}

bool Elevator::isRefusal(int exitStatus) const
{
    return exitStatus == kDismissedStatus || exitStatus == kNotAuthorizedStatus;
}

void Elevator::revokeRights() const
{
    ToolRunner::run(QStringLiteral("/usr/bin/pkcheck"), {QStringLiteral("--revoke-temp")});
}

const Elevator& Elevator::instance()
{
    static const Elevator pkexec;
    const Elevator* installed = gInstalled.load();
    return installed ? *installed : pkexec;
}

void Elevator::install(const Elevator* elevator)
{
    gInstalled = elevator;
}
