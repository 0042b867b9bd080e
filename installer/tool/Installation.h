#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The installation that the install tool removes, as the install step laid it out below the system root:
// the folder "MAC_Installer" at its fixed place (Installer::kInstallationFolder) and its operations archive
// "InstallFiles/Uninstall/CommonInstaller.zip". It is taken only when the root, every folder from it down to
// the archive, and the archive itself belong to root (or the tool's own user) and nobody else can write
// them: then its lists are root's own. The archive is read once into memory, never unpacked anywhere.
class Installation
{
public:
    enum class State {
        Read,
        Missing,       // no installation folder or archive
        NotRootsAlone, // a folder on the way or the archive could be changed by another user
        Unreadable,    // not an archive of lists, or too large
    };
    static constexpr int kMostEntries = 1000;
    static constexpr qint64 kLargestArchive = 16 * 1024 * 1024;

    // Reads it below the opened system root; rootTrusted: the root itself is root's alone.
    Installation(int rootFolder, bool rootTrusted, const QString& rootPath);

    State state() const { return m_state; }
    // What is wrong with it, in plain words, when it was not read.
    const QString& problem() const { return m_problem; }

    // The common list for the system's version number, cut to the chosen components, with the component
    // lists it names put in their place (from the archive alone, one level deep). A list it names that the
    // archive does not hold is added to *missing.
    QVariantList operationsFor(const QStringList& components, int version, QStringList* missing) const;
    // The installation's own list (what removes the uninstaller and the installation folder), likewise;
    // empty when the archive holds none.
    QVariantList ownOperations(QStringList* missing) const;
    // The system root the installation was made for, as its common list says; empty when it does not.
    QString madeForRoot(int version) const;
    // Every path outside the system root that an operation of its lists names (the files it installed
    // under the prefix): paths whose first folder is none of the root's own.
    QStringList outsidePaths() const;

private:
    QVariantList operationsOf(const QString& listName) const;
    QVariantList expanded(const QVariantList& operations, QStringList* missing) const;

    State m_state = State::Missing;
    QString m_problem;
    // The archive's lists, by their names below "CommonInstaller/Operations/".
    QMap<QString, QByteArray> m_lists;
};
