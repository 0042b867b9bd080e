#pragma once

#include <QString>

// Unpacking of zip archives with libarchive. Entries are written only below the destination: an entry whose
// name is absolute or climbs out with "..", or whose way passes through a link, is refused, and owners are
// never restored. An archive that holds too many entries or expands too far is cut short.
class ZipArchive
{
public:
    static constexpr qint64 kLargestExpansion = qint64(1) << 30;
    static constexpr int kMostEntries = 100000;

    // Unpacks the archive into the destination, which is made when missing; true when every entry was
    // written.
    static bool extract(const QString& archivePath, const QString& destination);
};
