#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A desktop entry file (*.desktop) of the freedesktop menus, read for the keys of its "[Desktop Entry]"
// group. Files over 1 MiB or without that group read as empty.
class DesktopEntryFile
{
public:
    explicit DesktopEntryFile(const QString& filePath);

    // The key's unlocalised value; null when missing.
    QString value(const QString& key) const;
    // The program and its arguments that the "Exec" key starts with no file or address given, by the
    // desktop-entry rules: the string escapes undone, arguments split at blanks outside double quotes
    // (within which \", \`, \$ and \\ stand for the character), the field codes %f %F %u %U and the
    // deprecated ones dropped, %i giving "--icon" and the icon, %c the name, %k this file and %% a "%".
    // Empty when there is no such key, a quote is left open or a field code is unknown. Never meant for a
    // shell: each argument is one argument of the program.
    QStringList execArguments() const;
    // The picture file of the "Icon" key: an absolute path as it stands, a theme name looked up in the
    // hicolor theme's larger sizes and the pixmaps folders of the XDG data folders (PNG and XPM only);
    // null when none is found.
    QString iconFilePath() const;

private:
    QString m_filePath;
    QList<std::pair<QString, QString>> m_entries;
};
