#include "KorvaneFramework/Cmn/KFSystemLog.h"

#include <syslog.h>

namespace KorvaneFramework {

void WriteSystemLogLine(const char* line)
{
    // A device text can hold '%': never let it reach syslog's format.
    syslog(LOG_USER | LOG_NOTICE, "%s", line);
}

} // namespace KorvaneFramework
