#pragma once

#include <QString>

// Lines for the system log (syslog, facility user).
class SystemLog
{
public:
    static void write(const QString& line);
};
