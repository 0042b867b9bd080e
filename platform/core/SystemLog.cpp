#include "platform/core/SystemLog.h"

#include "KorvaneFramework/Linux/KFSystemLog.h"

void SystemLog::write(const QString& line)
{
    KorvaneFramework::WriteSystemLogLine(line.toUtf8().constData());
}
