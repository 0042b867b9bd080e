#pragma once

#include "KorvaneFramework/Linux/KFAtomicFile.h"

#include <QByteArray>
#include <QString>

// The one way files we own are written: the whole file is replaced, or, when any step fails, kept as it
// was (KorvaneFramework::WriteFileAtomically).
class AtomicFile
{
public:
    using Access = KorvaneFramework::EFileAccess;

    // False, with the old file kept, when the bytes could not be written, flushed, synced or renamed.
    static bool write(const QString& path, const QByteArray& bytes, Access access = Access::KeepOrShared);
};
