#pragma once

#include "installer/common/OperationGuard.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

// The install tool's guard. Paths are absolute system paths ("/Applications/...") resolved under the system
// root, or real paths already inside it; "." and ".." components, control characters and links among the
// components below the root are refused. Changes are admitted only strictly below the trusted prefixes (the
// folders that the installation put in place), programs only when they and every folder on their way down
// from the root belong to root (or to the tool's own user) and are writable by nobody else, and reads below
// the root or of the caller's own files that the tool was given.
class TrustedPaths : public OperationGuard
{
public:
    static constexpr int kLongestPath = 4096;

    TrustedPaths(QString systemRoot, QStringList trustedPrefixes);

    // Admits reads of this regular file that belongs to the caller (no link).
    bool admitCallerFile(const QString& path, uid_t caller);

    std::optional<QString> admit(const QString& path, Access access) override;

    // The real path for a system path; empty when it is not absolute or holds a refused component.
    QString resolve(const QString& path) const;
    const QString& systemRoot() const { return m_root; }
    // Every refused read, change or run, as "access path".
    const QStringList& refusals() const { return m_refusals; }
    void refuse(const QString& what);

private:
    bool isBelow(const QString& path, const QString& folder) const;
    bool hasNoLinksBelowRoot(const QString& path, bool finalMayBeLink) const;
    bool isTrustedProgram(const QString& path) const;

    QString m_root;
    QStringList m_trustedPrefixes;
    QStringList m_callerFiles;
    QStringList m_refusals;
};
