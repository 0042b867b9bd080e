#pragma once

#include <cstddef>
#include <sys/types.h>

namespace KorvaneFramework {

// Mode of a replaced file: the mode the old file had (0644 for a new file), or read and write by the owner
// alone whatever the old file allowed.
enum class EFileAccess { KeepOrShared, OwnerOnly };

// Replaces the file at path with size bytes of data so that a reader sees the old or the new file whole: the
// bytes go to a temporary file beside it, which is synced to disk and renamed over the file. Every step is
// checked; when one fails (a full disk, a size limit, a read-only folder) the temporary file is removed, the
// old file stays as it was and the result is false with errno telling why.
bool WriteFileAtomically(
    const char* path, const void* data, size_t size, EFileAccess access = EFileAccess::KeepOrShared);

} // namespace KorvaneFramework
