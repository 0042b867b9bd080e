#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

// Unpacking of zip archives with libarchive, on descriptors: every entry is placed by walking from the
// destination folder one component at a time without following a link (FileTree), so an entry whose name
// is absolute or climbs out with "..", or whose way passes through a link, lands nowhere. Files are made
// new under a hidden name and renamed into place (a file already there is replaced, never written into), with
// no set-id, sticky or other-writable bit and owned by whoever unpacks; hard-link entries are skipped. An
// archive that holds too many entries or expands too far is cut short, and so is one whose write fails (a
// full disk, the file size limit): the file being written is removed.
class ZipArchive
{
public:
    static constexpr qint64 kLargestExpansion = qint64(1) << 30;
    static constexpr int kMostEntries = 100000;

    // Unpacks the archive open at archiveFd into the folder open at destinationFolder; true when every
    // entry was written. *writeError, when given, receives the errno value of a write that failed (0 when
    // none did).
    static bool extract(int archiveFd, int destinationFolder, int* writeError = nullptr);

    // The regular files of the archive open at archiveFd, read into memory by their names (components
    // joined by "/"), nothing written anywhere: nothing when it cannot be read whole, holds an entry whose
    // name is absolute or climbs out, or holds more than mostEntries entries or largest bytes in all.
    static std::optional<QMap<QString, QByteArray>> readFiles(
        int archiveFd, int mostEntries, qint64 largest);
};
