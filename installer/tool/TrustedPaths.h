#pragma once

#include "installer/common/OperationGuard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// The install tool's guard. Paths are absolute system paths ("/Applications/...") taken below the system
// root, or real paths already inside it; "." and ".." components and control characters are refused. Every
// path is walked from the system root, opened once when the guard is made, one component at a time without
// following a link (FileTree), so what the library then checks and changes is what the walk reached.
//
// - Inspect and Read: anywhere below the root.
// - Change and Create: only strictly below the trusted prefixes (the folders the installation put in place).
// - Source and Run: strictly below the trusted prefixes, and only where the root and every folder on the
//   way belong to root (or the tool's own user) and nobody else can write; the entries copied, unpacked or
//   run must be such too. What the caller could have written is data at most, never a source or a program.
// - Owners and groups: root, or the caller that the verified parameter file names.
class TrustedPaths : public OperationGuard
{
public:
    static constexpr int kLongestPath = 4096;

    // callerGroup: the caller's own group, as the verified parameter file gives it.
    TrustedPaths(QString systemRoot, QStringList trustedPrefixes, uid_t caller, gid_t callerGroup);

    // The bytes of a file of the caller's (an operations list, a component list, the parameter file, a job
    // description): opened as a path only, without following a link (O_PATH | O_NOFOLLOW, which opens no
    // device, FIFO or socket), checked on that descriptor (a regular file of the caller's of at most
    // `largest` bytes), and only then opened for reading through it and read. Nothing when it is anything
    // else.
    static std::optional<QByteArray> readCallerFile(const QString& path, uid_t caller, qint64 largest);

    std::optional<Place> locate(const QString& path, Access access) override;
    FileTree::Rules rules(Access access) override;
    uid_t callerUser() const override { return m_caller; }
    gid_t callerGroup() const override { return m_callerGroup; }
    void refuse(const QString& what) override;
    void writeFailed(const QString& what, int error) override;

    // The components below the root for a system path; nothing when it is not absolute or holds a refused
    // component.
    std::optional<QList<QByteArray>> resolve(const QString& path) const;
    const QString& systemRoot() const { return m_rootPath; }
    // Every refused operation, as "what path".
    const QStringList& refusals() const { return m_refusals; }
    // Every write that failed, as "path: reason"; the errno value of the first, 0 when none did.
    const QStringList& failedWrites() const { return m_failedWrites; }
    int firstWriteError() const { return m_firstWriteError; }

private:
    bool isBelowTrustedPrefix(const QList<QByteArray>& components, qsizetype* prefixLength) const;

    QString m_rootPath;
    Descriptor m_root;
    bool m_rootTrusted = false;
    QList<QList<QByteArray>> m_trustedPrefixes;
    uid_t m_caller;
    gid_t m_callerGroup;
    QStringList m_refusals;
    QStringList m_failedWrites;
    int m_firstWriteError = 0;
};
