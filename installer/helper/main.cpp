// The privileged helper: started as root by systemd on the first connection to its socket, once the
// install tool has enabled its units (it ships disabled).
#include "installer/authorization/BASCommand.h"
#include "installer/authorization/HelperToolMain.h"
#include "installer/authorization/ResultCodes.h"

#include <cerrno>

namespace {

// The install tool carries out operations lists, under pkexec; the helper keeps no second way to do it and
// changes nothing.
int32_t executeCommands(const HelperPeer&, const void*, const QVariantMap&, QVariantMap*)
{
    return ResultCodes::BASErrnoToOSStatus(ENOTSUP);
}

} // namespace

int main()
{
    const HelperTool::BASCommandProc procedures[] = {executeCommands};
    return HelperTool::BASHelperToolMain(PrivilegedInstall::commandSet(), procedures);
}
