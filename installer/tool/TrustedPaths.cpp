#include "installer/tool/TrustedPaths.h"

#include "installer/common/FileTree.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace {

bool hasControlCharacter(const QString& text)
{
    return std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool isTrustedOwner(const struct stat& info)
{
    return (info.st_uid == 0 || info.st_uid == ::geteuid()) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString printable(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

TrustedPaths::TrustedPaths(QString systemRoot, QStringList trustedPrefixes)
    : m_root(QDir::cleanPath(std::move(systemRoot)))
{
    for (const QString& prefix : trustedPrefixes)
        m_trustedPrefixes.append(QDir::cleanPath(m_root + prefix));
}

QString TrustedPaths::resolve(const QString& path) const
{
    if (!path.startsWith(QLatin1Char('/')) || path.size() > kLongestPath || hasControlCharacter(path))
        return {};
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral("..")))
        return {};
    const QString clean = QDir::cleanPath(path);
    if (m_root == QLatin1String("/") || clean == m_root || clean.startsWith(m_root + QLatin1Char('/')))
        return clean;
    return QDir::cleanPath(m_root + clean);
}

bool TrustedPaths::isBelow(const QString& path, const QString& folder) const
{
    return path.startsWith(folder + QLatin1Char('/')) || (folder == QLatin1String("/") && path.size() > 1);
}

bool TrustedPaths::hasNoLinksBelowRoot(const QString& path, bool finalMayBeLink) const
{
    QString walked = m_root;
    const QStringList parts = path.mid(m_root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        walked += (walked.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + parts[i];
        const std::optional<struct stat> info = FileTree::status(walked);
        if (!info)
            return true; // nothing further exists, so nothing further can be a link
        if (S_ISLNK(info->st_mode) && !(finalMayBeLink && i == parts.size() - 1))
            return false;
    }
    return true;
}

bool TrustedPaths::isTrustedProgram(const QString& path) const
{
    const std::optional<struct stat> program = FileTree::status(path);
    if (!program || !S_ISREG(program->st_mode) || !isTrustedOwner(*program))
        return false;
    for (QString folder = QFileInfo(path).path(); isBelow(folder, m_root) || folder == m_root;
         folder = QFileInfo(folder).path()) {
        const std::optional<struct stat> info = FileTree::status(folder);
        if (!info || !S_ISDIR(info->st_mode) || !isTrustedOwner(*info))
            return false;
        if (folder == m_root)
            break;
    }
    return true;
}

bool TrustedPaths::admitCallerFile(const QString& path, uid_t caller)
{
    const std::optional<struct stat> info = FileTree::status(path);
    if (!path.startsWith(QLatin1Char('/')) || hasControlCharacter(path) || !info || !S_ISREG(info->st_mode)
        || info->st_uid != caller)
        return false;
    m_callerFiles.append(path);
    return true;
}

std::optional<QString> TrustedPaths::admit(const QString& path, Access access)
{
    if (access == Access::Read && m_callerFiles.contains(path))
        return path;
    const QString real = resolve(path);
    bool admitted = !real.isEmpty() && (real == m_root || isBelow(real, m_root));
    switch (access) {
    case Access::Inspect:
        admitted = admitted && hasNoLinksBelowRoot(real, true);
        return admitted ? std::optional<QString>(real) : std::nullopt;
    case Access::Read:
        admitted = admitted && hasNoLinksBelowRoot(real, false);
        break;
    case Access::Change:
        admitted = admitted
            && std::any_of(m_trustedPrefixes.cbegin(), m_trustedPrefixes.cend(),
                [&](const QString& prefix) { return isBelow(real, prefix); })
            && hasNoLinksBelowRoot(real, false);
        break;
    case Access::Run:
        admitted = admitted
            && std::any_of(m_trustedPrefixes.cbegin(), m_trustedPrefixes.cend(),
                [&](const QString& prefix) { return isBelow(real, prefix); })
            && hasNoLinksBelowRoot(real, false) && isTrustedProgram(real);
        break;
    }
    if (admitted)
        return real;
    static const char* const kNames[] = {"inspect", "read", "change", "run"};
    refuse(QString::fromLatin1(kNames[static_cast<int>(access)]) + QLatin1Char(' ') + path);
    return std::nullopt;
}

void TrustedPaths::refuse(const QString& what)
{
    m_refusals.append(printable(what));
}
