#pragma once

#include "installer/common/OperationGuard.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// The install tool's guard. Paths are absolute system paths ("/Applications/...") taken below the system
// root, or real paths already inside it; "." and ".." components and control characters are refused. Every
// path is walked from the system root, opened once when the guard is made, one component at a time without
// following a link (FileTree), so what the library then checks and changes is what the walk reached.
//
// - Inspect, Read, Change and Create: only strictly below the trusted prefixes (the folders the installation
//   put in place): nothing outside them is looked at, so nothing tells what lies there.
// - Source and Run: the same, and only where the root and every folder on the way belong to root (or the
//   tool's own user) and nobody else can write; the entries copied, unpacked or run must be such too.
// - The installation's own files outside the system root (under the prefix): only those it names
//   (admitOutside), each found below the folder the installation lies in, and only inspected or removed.
// - Owners and groups: root, or the user the tool acts for.
//
// It keeps what the run refused and what it left undone, for the tool's result.
class TrustedPaths : public OperationGuard
{
public:
    static constexpr int kLongestPath = 4096;

    TrustedPaths(QString systemRoot, QStringList trustedPrefixes, uid_t caller, gid_t callerGroup);

    // The bytes of a file of the caller's (a job description): opened as a path only, without following a
    // link (O_PATH | O_NOFOLLOW, which opens no device, FIFO or socket), checked on that descriptor (a
    // regular file of the caller's of at most `largest` bytes), and only then opened for reading through it
    // and read. Nothing when it is anything else.
    static std::optional<QByteArray> readCallerFile(const QString& path, uid_t caller, qint64 largest);

    // Admits the installation's own files outside the system root: exactly these absolute paths, walked
    // from the folder base ("/", or the folder a staged tree lies in).
    void admitOutside(const QString& base, const QStringList& paths);

    std::optional<Place> locate(const QString& path, Access access) override;
    FileTree::Rules rules(Access access) override;
    uid_t callerUser() const override { return m_caller; }
    gid_t callerGroup() const override { return m_callerGroup; }
    void refuse(const QString& what) override;
    int refusalCount() const override { return static_cast<int>(m_refusals.size()); }
    void writeFailed(const QString& what, int error) override;
    void leftUndone(Undone what, const QString& path, const QString& cause, int error) override;

    // The components below the root for a system path; nothing when it is not absolute or holds a refused
    // component.
    std::optional<QList<QByteArray>> resolve(const QString& path) const;
    // The path as it stands on the system: below the root for a system path.
    QString systemPath(const QString& path) const;
    const QString& systemRoot() const { return m_rootPath; }
    // The opened root; invalid when it could not be opened.
    int rootFolder() const { return m_root.get(); }
    // The root belongs to root (or the tool's own user) and nobody else can write it.
    bool rootIsTrusted() const { return m_rootTrusted; }

    // Every refused operation, as "what path".
    const QStringList& refusals() const { return m_refusals; }
    // What the run left undone, in plain words ("/opt/.../Fax was not removed (sub/file: ...)").
    const QStringList& undone() const { return m_undone; }
    // The errno value the run's failure is told by: that of the first step left undone, else EPERM when
    // something was refused; 0 when everything was done.
    int error() const;

private:
    bool isBelowTrustedPrefix(const QList<QByteArray>& components, qsizetype* prefixLength) const;
    std::optional<Place> locateOutside(const QString& path, Access access);

    QString m_rootPath;
    Descriptor m_root;
    bool m_rootTrusted = false;
    QList<QList<QByteArray>> m_trustedPrefixes;
    Descriptor m_outsideBase;
    QSet<QString> m_outsidePaths;
    uid_t m_caller;
    gid_t m_callerGroup;
    QStringList m_refusals;
    QStringList m_undone;
    int m_firstError = 0;
};
