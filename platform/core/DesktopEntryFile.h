#pragma once

#include <QList>
#include <QString>

#include <utility>

// A desktop entry file (*.desktop) of the freedesktop menus, read for the keys of its "[Desktop Entry]"
// group. Files over 1 MiB or without that group read as empty.
class DesktopEntryFile
{
public:
    explicit DesktopEntryFile(const QString& filePath);

    // The key's unlocalised value; null when missing.
    QString value(const QString& key) const;
    // The picture file of the "Icon" key: an absolute path as it stands, a theme name looked up in the
    // hicolor theme's larger sizes and the pixmaps folders of the XDG data folders (PNG and XPM only);
    // null when none is found.
    QString iconFilePath() const;

private:
    QString m_filePath;
    QList<std::pair<QString, QString>> m_entries;
};
