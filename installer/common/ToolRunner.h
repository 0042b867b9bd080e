#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Runs a program with an argument vector (never through a shell), standard input the null device, and waits
// for its end.
class ToolRunner
{
public:
    // The program of that name on the standard search path (never $PATH); a name with "/" is taken as it is.
    static QString findTool(const QString& name);
    // The exit status; nothing when the program could not be started or ended by a signal.
    static std::optional<int> run(const QString& program, const QStringList& arguments);
};
