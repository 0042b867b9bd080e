#pragma once

#include "installer/tool/TrustedPaths.h"

#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <functional>
#include <map>

// The install tool, which the uninstaller runs as root: it walks the operations list and has the operation
// library carry out each operation, within its guard. Verbs:
//   install BUNDLE-ID HELPER-PATH(empty) JOB-DESCRIPTION OPERATIONS-LIST PARAMETER-FILE APPLICATION-FOLDER
//   enable BUNDLE-ID
// It writes "cricket<PID>bat" first and "oK" or "FailUrE ERRNO" last, each on a line of its own. Every
// operation whose kind is not on its list, whose file cannot be read, or that names a path outside the
// trusted folders is refused; the rest of the list goes on, and the last line is then "FailUrE 1". A bad
// command line gives "FailUrE 22", operations or parameter files that are not the caller's "FailUrE 13".
class InstallTool
{
public:
    static constexpr qint64 kLargestOperationsList = 1024 * 1024;
    static constexpr int kMostOperations = 2000;

    // The system root of a tool that lies at <root>/Library/PrivilegedHelperTools/<id>/InstallTool; empty
    // when it lies elsewhere.
    static QString systemRootOfTool(const QString& toolPath);
    // Replaces the environment with a fixed one for the given root, keeping only pkexec's caller id.
    static void replaceEnvironment(const QString& systemRoot);

    // caller: the user the tool acts for (pkexec's PKEXEC_UID, else the real user).
    InstallTool(QString systemRoot, uid_t caller, FILE* output);

    // Runs one command line (without the program name) and gives the process's exit status.
    int run(const QStringList& arguments);

    const QStringList& refusals() const { return m_guard.refusals(); }

private:
    using Handler = std::function<void(const QVariantMap&)>;

    int install(const QStringList& arguments);
    // The "Operations" array of a list file; empty (and refused) when it cannot be read or is too long.
    QVariantList readOperations(const QString& path);
    void perform(const QVariantList& operations, int depth);
    void finish(int error);

    TrustedPaths m_guard;
    uid_t m_caller;
    FILE* m_output;
    QString m_applicationFolder;
    QString m_parameterFile;
    QString m_listFolder;
    std::map<QString, Handler> m_handlers;
};
