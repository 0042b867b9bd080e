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
    // Where the program's standard output goes: this process's own, or its standard error (so that what the
    // program writes never stands among this process's output lines).
    enum class Output { Inherited, ToStandardError };
    // The exit status; nothing when the program could not be started or ended by a signal.
    static std::optional<int> run(
        const QString& program, const QStringList& arguments, Output output = Output::Inherited);
    // Runs the program open at fd without arguments, from that descriptor (no path is looked up again): by
    // its interpreter line when it has one, else under /bin/sh. Standard output goes to standard error, so
    // that what a script writes never stands among this process's own output lines. The exit status;
    // nothing when it could not be started or ended by a signal.
    static std::optional<int> runOpened(int fd);
};
