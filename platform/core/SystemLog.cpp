#include "platform/core/SystemLog.h"

#include <syslog.h>

void SystemLog::write(const QString& line)
{
    // A device text can hold '%': never let it reach syslog's format.
    syslog(LOG_USER | LOG_NOTICE, "%s", line.toUtf8().constData());
}
