/*
 * Passes each line to the framework's system log as UTF-8.
 */
#include "platform/core/SystemLog.h"

#include "KorvaneFramework/Cmn/KFSystemLog.h"

void SystemLog::write(const QString& line)
{
    KorvaneFramework::WriteSystemLogLine(line.toUtf8().constData());
}
