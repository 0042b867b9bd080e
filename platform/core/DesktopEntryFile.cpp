/*
 * Reads a desktop entry once, in the constructor, into a list of key and value pairs, and answers
 * later questions from that list without opening the file again. value() is the lookup that the
 * other methods build on: execArguments() turns the "Exec" text into arguments in two passes, and
 * iconFilePath() turns the "Icon" text into an existing file. A file that cannot be opened leaves
 * the list empty, so lookups then give null or empty results.
 */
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
        // An equals sign at 0 (no key) or -1 (none at all) drops the line. The split is at the
        // first one: "Exec=env A=b" gives the key "Exec" and the value "env A=b".
        if (!inEntryGroup || line.startsWith(QLatin1Char('#')) || equals < 1)
            continue;
        m_entries.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
}

QString DesktopEntryFile::value(const QString& key) const
{
    // The first of duplicate keys wins. Localised keys are stored under their full name, such as
    // "Name[de]", and so never match "Name".
    for (const auto& [name, value] : m_entries)
        if (name == key)
            return value;
    return {};
}

QStringList DesktopEntryFile::execArguments() const
{
    const QString exec = value(QStringLiteral("Exec"));
    if (exec.isEmpty())
        return {};
    // The escapes of every string value first; any other backslash stays for the quoting rules below.
    QString text;
    // This must be a pass of its own, since quoting works on its result: "\\$x" inside quotes in
    // the file becomes "\$x" here and $x below. A lone backslash at the very end is kept.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c != QLatin1Char('\\') || i + 1 == exec.size()) {
            text += c;
            continue;
        }
        switch (exec.at(++i).unicode()) {
        case 's':
            text += QLatin1Char(' ');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case '\\':
            text += QLatin1Char('\\');
            break;
        default:
            text += c;
            text += exec.at(i);
        }
    }
    QStringList arguments;
    QString argument;
    // Tells an empty argument from none: a pair of quotes with nothing between sets it and yields
    // an empty argument, while a dropped code such as %f standing alone does not, so "app %f"
    // gives just "app".
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Field codes are not expanded within quotes; a "%" there is an ordinary character.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < text.size()
                && QStringView(u"\"`$\\").contains(text.at(i + 1))) {
                argument += text.at(++i);
            } else {
                argument += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument)
                arguments.append(argument);
            argument.clear();
            inArgument = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
            continue;
        }
        if (c != QLatin1Char('%')) {
            argument += c;
            inArgument = true;
            continue;
        }
        // A "%" with nothing after it makes the whole line invalid, as an unknown code does.
        if (i + 1 == text.size())
            return {};
        const QChar code = text.at(++i);
        if (code == QLatin1Char('%')) {
            argument += code;
            inArgument = true;
        } else if (code == QLatin1Char('c')) {
            argument += value(QStringLiteral("Name"));
            inArgument = true;
        } else if (code == QLatin1Char('k')) {
            argument += m_filePath;
            inArgument = true;
        } else if (code == QLatin1Char('i')) {
            // Only as an argument of its own, and only with an icon.
            const QString icon = value(QStringLiteral("Icon"));
            if (!icon.isEmpty() && !inArgument)
                arguments << QStringLiteral("--icon") << icon;
        } else if (!QStringView(u"fFuUdDnNvm").contains(code)) {
            return {};
        }
    }
    if (quoted)
        return {};
    if (inArgument)
        arguments.append(argument);
    return arguments;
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
    // The order of the candidates is the order of preference: a 32x32 picture in an earlier data
    // folder wins over a 256x256 one in a later folder.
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
