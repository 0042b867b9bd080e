#pragma once

#include "platform/core/Descriptor.h"

#include <QByteArray>
#include <QString>

// New files under fully random names: every "X" of the template is replaced by a random letter or digit
// (mkstemps would replace the last six only and leave the rest as written).
class TemporaryFile
{
public:
    // Makes folder/fileTemplate as a new file (never an existing one, never through a link), readable and
    // writable by its owner alone; its descriptor, and its path in *path. Invalid, errno set, when it
    // cannot.
    static Descriptor create(const QString& folder, const QString& fileTemplate, QByteArray* path);
    // The same inside an opened folder: *name is the new file's name there.
    static Descriptor createAt(int folder, const QString& fileTemplate, QByteArray* name);
};
