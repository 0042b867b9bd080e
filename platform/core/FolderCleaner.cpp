/*
 * Opens a folder by descriptor, one checked component at a time, and empties it through that
 * descriptor. Every component is checked before anything is opened, so one bad name leaves the
 * disk untouched.
 */
#include "platform/core/FolderCleaner.h"

#include "platform/core/FileTree.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

bool FolderCleaner::isSafeComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool FolderCleaner::removeAllEntriesExcept(const QString& base, const QStringList& components,
                                           const QStringList& kept)
{
    QList<QByteArray> path;
    for (const QString& component : components) {
        if (!isSafeComponent(component))
            return false;
        path.append(QFile::encodeName(component));
    }
    const Descriptor baseFolder = FileTree::openFolder(base);
    // A folder that is not there has nothing left to remove, so ENOENT counts as success. errno is
    // read at once, before another call can change it.
    if (!baseFolder.isValid())
        return errno == ENOENT;
    const Descriptor folder = FileTree::descend(baseFolder.get(), path);
    if (!folder.isValid())
        return errno == ENOENT;
    QList<QByteArray> keptNames;
    for (const QString& name : kept)
        keptNames.append(QFile::encodeName(name));
    return FileTree::removeEntries(folder.get(), keptNames);
}
