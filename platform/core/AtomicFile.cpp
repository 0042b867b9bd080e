/*
 * Passes a Qt path and byte array to KorvaneFramework::WriteFileAtomically as plain pointers; an
 * empty path fails first.
 */
#include "platform/core/AtomicFile.h"

#include <QFile>

bool AtomicFile::write(const QString& path, const QByteArray& bytes, Access access)
{
    if (path.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    return KorvaneFramework::WriteFileAtomically(
        encoded.constData(), bytes.constData(), size_t(bytes.size()), access);
}
