#pragma once

#include "installer/tool/HelperInstaller.h"
#include "installer/tool/TrustedPaths.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>

class Installation;

// The install tool, which the uninstaller runs as root. Verbs:
//   remove COMPONENT...                        (names of the component table, each at most once)
//   install BUNDLE-ID HELPER-PATH JOB-DESCRIPTION
//   enable BUNDLE-ID
// "remove" takes nothing but the choice from its caller. It finds the installation at its fixed place below
// the system root and takes it only when it is root's alone (Installation), chooses the list for the
// system's version, keeps the operations of the chosen components and has the operation library carry them
// out within its guard (TrustedPaths), for the user pkexec names; once no component of the installation is
// left, it also carries out the installation's own list, which removes the uninstaller and the installation
// folder. Every step is checked: one refused, or that leaves an entry as it was, fails the run, which goes
// on with the rest.
// It writes "cricket<PID>bat" first; at the end one line "NotDone TEXT" for each step it left undone or
// refused (at most Installer::kMostNoteLines, then one that says how many more), and "oK" or "FailUrE
// ERRNO". A bad command line gives "FailUrE 22", no installation "FailUrE 2", one that is not root's alone
// "FailUrE 13". "enable" and "install" put the privileged helper's units in place and enable them
// (HelperInstaller); the helper path may only name the helper at its own place, and the job description,
// which must be the caller's, only the same identifier: the units are always the tool's own.
class InstallTool
{
public:
    // Receives the tool's output lines, a few at a time.
    using Output = std::function<void(const QByteArray& lines)>;

    // The system root of a tool that lies at <root>/Library/PrivilegedHelperTools/<id>/InstallTool; empty
    // when it lies elsewhere.
    static QString systemRootOfTool(const QString& toolPath);
    // Replaces the environment with a fixed one for the given root; scripts run with it too.
    static void replaceEnvironment(const QString& systemRoot);
    // The folder the installation's files outside the system root lie below: "/" when the root is the one
    // the installation was made for, the folder a staged tree lies in when the root lies below it as made
    // (DESTDIR); empty when the root has moved elsewhere.
    static QString outsideBase(const QString& systemRoot, const QString& madeForRoot);

    // caller: the user the tool acts for (pkexec's PKEXEC_UID, else the real user).
    InstallTool(QString systemRoot, uid_t caller, Output output);

    // Called after each operation with its number, counted from 1 over the whole run: lets a test act
    // between two operations of one run.
    void setStepHook(std::function<void(int)> hook) { m_stepHook = std::move(hook); }
    // How the helper's units reach systemd; the system's by default.
    void setSystemd(HelperInstaller::Systemd systemd) { m_systemd = std::move(systemd); }
    // The system's version, as /etc/os-release gives it by default.
    void setSystemVersion(QString version) { m_systemVersion = std::move(version); }

    // Runs one command line (without the program name) and gives the process's exit status.
    int run(const QStringList& arguments);

    // Every refusal of the run, as "what path".
    const QStringList& refusals() const { return m_guard.refusals(); }

private:
    using Handler = std::function<void(const QVariantMap&)>;

    int remove(const QStringList& components);
    int installHelper(const QStringList& arguments);
    int enableHelper(const QString& bundleID);
    void perform(const QVariantList& operations);
    // Whether the installation folder still holds the folder of a component.
    bool componentsLeft();
    void note(const QString& text);
    void finish(int error);

    uid_t m_caller;
    Output m_output;
    TrustedPaths m_guard;
    QString m_user;
    QString m_group;
    QString m_systemVersion;
    QStringList m_notes;
    int m_step = 0;
    std::function<void(int)> m_stepHook;
    HelperInstaller::Systemd m_systemd = HelperInstaller::Systemd::system();
    std::map<QString, Handler> m_handlers;
};
