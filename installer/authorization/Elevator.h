#pragma once

#include <QString>
#include <QStringList>

// How the install tool gets administrator rights: the program and arguments that run it as root. The
// system's is polkit's pkexec, which asks for an administrator's password when the action's rule says so;
// tests install one that runs the tool directly as their own user.
class Elevator
{
public:
    // pkexec's exit statuses when the user dismissed the dialog or was not authorized.
    static constexpr int kDismissedStatus = 126;
    static constexpr int kNotAuthorizedStatus = 127;

    virtual ~Elevator() = default;

    // The argument vector (program first) that runs tool with arguments as root.
    virtual QStringList commandFor(const QString& tool, const QStringList& arguments) const;
    // True when an exit status of the command means that the rights were refused, not that the tool failed.
    virtual bool isRefusal(int exitStatus) const;
    // Makes polkit forget the authentication it keeps for this session ("pkcheck --revoke-temp").
    virtual void revokeRights() const;

    // The installed elevator, else pkexec.
    static const Elevator& instance();
    // Installs an elevator for the whole process (not owned); nullptr restores pkexec.
    static void install(const Elevator* elevator);
};
