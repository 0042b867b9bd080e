#include "platform/core/DesktopEntryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr qint64 kMaxFileSize = 1 << 20;
const QLatin1String kEntryGroup("[Desktop Entry]");

} // namespace

DesktopEntryFile::DesktopEntryFile(const QString& filePath) : m_filePath(filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return;
    bool inEntryGroup = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntryGroup = line == kEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntryGroup || line.startsWith(QLatin1Char('#')) || equals < 1)
            continue;
        m_entries.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
}

QString DesktopEntryFile::value(const QString& key) const
{
    for (const auto& [name, value] : m_entries)
        if (name == key)
            return value;
    return {};
}

QString DesktopEntryFile::iconFilePath() const
{
    const QString icon = value(QStringLiteral("Icon"));
    if (icon.isEmpty())
        return {};
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo(icon).isFile() ? icon : QString();
    // A theme name is a plain file name; anything else is not looked up.
    if (icon.contains(QLatin1Char('/')) || icon.startsWith(QLatin1Char('.')))
        return {};
    static const char* const kSizes[] = {"256x256", "128x128", "96x96", "64x64", "48x48", "32x32"};
    QStringList candidates;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char* size : kSizes)
            candidates
                << QStringLiteral("%1/icons/hicolor/%2/apps/%3.png").arg(data, QLatin1String(size), icon);
        candidates << QStringLiteral("%1/pixmaps/%2.png").arg(data, icon)
                   << QStringLiteral("%1/pixmaps/%2.xpm").arg(data, icon);
    }
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}
