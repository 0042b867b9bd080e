#include "installer/common/OperationGuard.h"

#include <atomic>

namespace {

std::atomic<OperationGuard*> gInstalled {nullptr};

} // namespace

OperationGuard* OperationGuard::installed()
{
    return gInstalled.load();
}

void OperationGuard::install(OperationGuard* guard)
{
    gInstalled = guard;
}

std::optional<QString> OperationGuard::check(const QString& path, Access access)
{
    if (OperationGuard* guard = installed())
        return guard->admit(path, access);
    return path;
}
