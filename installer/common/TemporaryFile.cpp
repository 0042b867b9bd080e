/*
 * Both ways of naming the folder end in FileTree::createUnique; a path is the descriptor form with
 * AT_FDCWD, its folder part joined to the template.
 */
#include "installer/common/TemporaryFile.h"

#include "platform/core/FileTree.h"

#include <QFile>

#include <fcntl.h>

Descriptor TemporaryFile::create(const QString& folder, const QString& fileTemplate, QByteArray* path)
{
    return createAt(AT_FDCWD, folder + QLatin1Char('/') + fileTemplate, path);
}

Descriptor TemporaryFile::createAt(int folder, const QString& fileTemplate, QByteArray* name)
{
    return FileTree::createUnique(folder, QFile::encodeName(fileTemplate), name);
}
