#pragma once

#include "installer/tool/HelperInstaller.h"
#include "installer/tool/TrustedPaths.h"

#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

// The install tool, which the uninstaller runs as root: it reads the operations list (and the component
// lists it names) and the parameter file of its caller once, as data, and has the operation library carry
// out each operation within its guard (TrustedPaths). Verbs:
//   install BUNDLE-ID HELPER-PATH(empty) JOB-DESCRIPTION OPERATIONS-LIST PARAMETER-FILE APPLICATION-FOLDER
//   install BUNDLE-ID HELPER-PATH JOB-DESCRIPTION
//   enable BUNDLE-ID
// It writes "cricket<PID>bat" first and "oK" or "FailUrE ERRNO" last, each on a line of its own. Every
// operation whose kind is not on its list, whose list cannot be read, or that reaches outside what the guard
// admits is refused; the rest of the list goes on, and the last line is then "FailUrE 1". A bad command
// line gives "FailUrE 22", operations or parameter files that are not the caller's "FailUrE 13".
// "enable" and the short "install" put the privileged helper's units in place and enable them
// (HelperInstaller); the helper path may only name the helper at its own place, and the job description,
// which must be the caller's, only the same identifier: the units are always the tool's own.
class InstallTool
{
public:
    static constexpr qint64 kLargestOperationsList = 1024 * 1024;
    static constexpr int kMostOperations = 2000;

    // The system root of a tool that lies at <root>/Library/PrivilegedHelperTools/<id>/InstallTool; empty
    // when it lies elsewhere.
    static QString systemRootOfTool(const QString& toolPath);
    // Replaces the environment with a fixed one for the given root; scripts run with it too.
    static void replaceEnvironment(const QString& systemRoot);

    // caller: the user the tool acts for (pkexec's PKEXEC_UID, else the real user).
    InstallTool(QString systemRoot, uid_t caller, FILE* output);

    // Called after each operation with its number, counted from 1 over the whole list: lets a test act
    // between two operations of one run.
    void setStepHook(std::function<void(int)> hook) { m_stepHook = std::move(hook); }
    // How the helper's units reach systemd; the system's by default.
    void setSystemd(HelperInstaller::Systemd systemd) { m_systemd = std::move(systemd); }

    // Runs one command line (without the program name) and gives the process's exit status.
    int run(const QStringList& arguments);

    // Every refusal of the run, as "what path".
    const QStringList& refusals() const { return m_guard.refusals(); }

private:
    using Handler = std::function<void(const QVariantMap&)>;

    int install(const QStringList& arguments);
    int installHelper(const QStringList& arguments);
    int enableHelper(const QString& bundleID);
    // The operations of a list file of the caller's, with the component lists it names put in their place;
    // nothing when the file is not the caller's, empty (and refused) when the list is too long.
    std::optional<QVariantList> readOperations(const QString& path, bool expandLists);
    void perform(const QVariantList& operations);
    void finish(int error);

    uid_t m_caller;
    FILE* m_output;
    TrustedPaths m_guard;
    QString m_applicationFolder;
    QString m_listFolder;
    QString m_user;
    QString m_group;
    std::function<void(int)> m_stepHook;
    HelperInstaller::Systemd m_systemd = HelperInstaller::Systemd::system();
    std::map<QString, Handler> m_handlers;
};
