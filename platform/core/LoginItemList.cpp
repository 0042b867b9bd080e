/*
 * Stores an ordered list of applications as numbered desktop files in an autostart folder and
 * reads it back. Writing turns each entry into text, stages the files that differ, renames them
 * into place and then removes the files numbered past the end of the list. Reading sorts the files
 * by number and parses each one. Nothing is kept in memory between calls. The escaping on the way
 * out and the unescaping on the way in must stay in step, or paths change from one write to the
 * next read.
 */
#include "platform/core/LoginItemList.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Bundle.h"
#include "platform/core/SystemRoot.h"
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringTokenizer>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr QLatin1String kFilePrefix("nexolt-login-item-");
constexpr QLatin1String kFileSuffix(".desktop");
// A file staged for the next list; autostart reads only names that end in ".desktop".
constexpr QLatin1String kStagedSuffix(".new");
constexpr QLatin1String kGroup("[Desktop Entry]");
constexpr QLatin1String kPathEntryKey("X-Nexolt-Path");
constexpr QLatin1String kHideEntryKey("X-Nexolt-Hide");
// An entry of ours is a few hundred bytes; anything much larger is not ours to read.
constexpr qint64 kMaximumEntrySize = 64 * 1024;

// The number in "nexolt-login-item-N.desktop" (one to six digits); -1 for any other name.
int entryNumber(const QString& name)
{
    if (!name.startsWith(kFilePrefix) || !name.endsWith(kFileSuffix))
        return -1;
    // The prefix holds no ".", so a name that passed both tests cannot have the two overlapping,
    // and this length is never negative.
    const QStringView digits = QStringView(name).sliced(kFilePrefix.size(), name.size() - kFilePrefix.size()
                                                                               - kFileSuffix.size());
    // Six digits always fit an int. "nexolt-login-item-12.desktop" gives 12; a name with seven
    // digits or with none gives -1.
    const bool plain = !digits.isEmpty() && digits.size() <= 6
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return plain ? digits.toInt() : -1;
}

// write() turns such paths away: escapedValue() leaves a line feed as it is, and in the file it
// would end the line and start another key.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// A string value of a desktop entry.
QString escapedValue(const QString& value)
{
    QString escaped = value;
    // Backslashes are doubled first; done later, this would also double the one in each "\s" added
    // below.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // Blanks at either end would be trimmed away when the line is read.
    if (escaped.endsWith(QLatin1Char(' ')))
        escaped.replace(escaped.size() - 1, 1, QLatin1String("\\s"));
    // A value of one single blank has already become "\s" and is not matched again. " a " becomes
    // "\sa\s".
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QLatin1String("\\s"));
    return escaped;
}

QString unescapedValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as text.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        // Taking both characters in one pass keeps an escaped backslash apart from what follows
        // it: two backslashes and an "s" give one backslash and an "s", not a backslash and a
        // blank.
        const QChar next = value[++i];
        if (next == QLatin1Char('s'))
            text += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else
            text += next;
    }
    return text;
}

// One quoted argument of an Exec line, before the value escaping.
QString quotedArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // These four stay special inside the double quotes of an Exec argument, so each gets a
        // backslash. escapedValue() later doubles that backslash, because the line is unescaped
        // once as a value and once as an argument.
        if (QStringView(u"\"`$\\").contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A single "%" starts a field code in an Exec line: "50% off" has to be written as "50%% off".
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A path that ends in ".app" once resolved stands for the executable inside that bundle; any other
// resolved path is taken as the executable itself.
QString executableFor(const QString& applicationPath)
{
    const QString resolved = SystemRoot::resolve(applicationPath);
    return resolved.endsWith(QLatin1String(".app")) ? Bundle(resolved).executablePath() : resolved;
}

// Blanks and tabs only: any other character at either end of a value belongs to it.
QStringView withoutBlanks(QStringView text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

std::optional<QVariantMap> readEntry(const QString& filePath)
{
    QFile file(filePath);
    // The read below has the same limit, so a file that grows after this check still brings in no
    // more than that.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumEntrySize)
        return std::nullopt;
    return LoginItemList::entryFromText(file.read(kMaximumEntrySize));
}

// Our files in the folder, by their number.
std::vector<std::pair<int, QString>> entryFiles(const QDir& folder)
{
    std::vector<std::pair<int, QString>> files;
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (const int number = entryNumber(name); number >= 0)
            files.emplace_back(number, folder.filePath(name));
    }
    // Pairs compare by number first, so 2 comes before 10, which sorting by name would reverse.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

QString LoginItemList::folder(Scope scope)
{
    if (scope == Scope::CurrentUser)
        return UserFolders::preferences() + QStringLiteral("/autostart");
    const QString configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // Only the first folder of the list counts, and only when absolute: "/opt/xdg/:/etc/xdg" gives
    // "/opt/xdg/autostart", while an empty or relative first part falls back to "/etc/xdg".
    const QString first = configDirs.section(QLatin1Char(':'), 0, 0);
    return (first.startsWith(QLatin1Char('/')) ? QDir::cleanPath(first) : QStringLiteral("/etc/xdg"))
        + QStringLiteral("/autostart");
}

QByteArray LoginItemList::entryText(const QString& path, bool hide)
{
    const QString name = QFileInfo(path).completeBaseName();
    // Exec gets the resolved executable, while the path key keeps the path exactly as given.
    // Reading uses the key alone, so the list comes back without resolved paths in it.
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=") + escapedValue(name)
        + QStringLiteral("\nExec=") + escapedValue(quotedArgument(executableFor(path))) + QLatin1Char('\n')
        + kPathEntryKey + QLatin1Char('=') + escapedValue(path) + QLatin1Char('\n') + kHideEntryKey
        + QLatin1Char('=') + (hide ? QLatin1String("true") : QLatin1String("false")) + QLatin1Char('\n');
    return text.toUtf8();
}

std::optional<QVariantMap> LoginItemList::entryFromText(const QByteArray& text)
{
    bool inGroup = false;
    std::optional<QString> path;
    bool hide = false;
    const QString decoded = QString::fromUtf8(text);
    for (const QStringView rawLine : QStringTokenizer(decoded, QLatin1Char('\n'))) {
        const QStringView line = withoutBlanks(rawLine);
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches this off again, so the same keys in another group
            // are ignored.
            inGroup = line == kGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals < 0)
            continue;
        const QStringView key = withoutBlanks(line.left(equals));
        // Blanks are trimmed before unescaping, so that blanks written as "\s" survive. When a key
        // is repeated, the last one wins.
        const QString value = unescapedValue(withoutBlanks(line.mid(equals + 1)).toString());
        if (key == kPathEntryKey)
            path = value;
        else if (key == kHideEntryKey)
            hide = value == QLatin1String("true");
    }
    // The path key is what marks an entry as ours; the hide key alone is not enough, and without
    // it hide stays false.
    if (!path)
        return std::nullopt;
    return QVariantMap{{kHideKey, hide}, {kPathKey, *path}};
}

std::optional<QVariantList> LoginItemList::read(Scope scope)
{
    const QDir dir(folder(scope));
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    QVariantList list;
    // A file that cannot be read or parsed is skipped without failing the list. Gaps in the
    // numbers do no harm, since only their order matters.
    for (const auto& [number, filePath] : entryFiles(dir))
        if (const std::optional<QVariantMap> entry = readEntry(filePath))
            list.append(*entry);
    return list;
}

bool LoginItemList::write(Scope scope, const QVariantList& list)
{
    const QString folderPath = folder(scope);
    if (!QDir().mkpath(folderPath))
        return false;
    const QDir dir(folderPath);
    // Turns false for a refused path, a failed rename or a failed removal, while the remaining
    // entries are still handled.
    bool written = true;
    QStringList texts;
    for (const QVariant& value : list) {
        const QVariantMap entry = value.toMap();
        const QVariant path = entry.value(kPathKey);
        if (path.typeId() != QMetaType::QString)
            continue;
        if (hasControlCharacter(path.toString())) {
            written = false;
            continue;
        }
        // Files are numbered by place in texts, not in list, so an entry left out makes no gap: of
        // three entries with the second refused, the others become 0 and 1.
        texts.append(QString::fromUtf8(entryText(path.toString(), entry.value(kHideKey).toBool())));
    }
    // Every changed file is staged beside its place before any is replaced, so that a list that cannot be
    // written whole (a full disk) leaves the old list as it was.
    std::vector<std::pair<QString, QString>> staged;
    const auto dropStaged = [&staged] {
        for (const auto& [stagedPath, target] : staged)
            QFile::remove(stagedPath);
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString target = dir.filePath(kFilePrefix + QString::number(i) + kFileSuffix);
        const QByteArray text = texts[i].toUtf8();
        QFile current(target);
        // A file that already holds this text is not rewritten; comparing sizes first avoids most
        // needless reads.
        if (current.open(QIODevice::ReadOnly) && current.size() == text.size() && current.readAll() == text)
            continue;
        const QString stagedPath = target + kStagedSuffix;
        if (!AtomicFile::write(stagedPath, text)) {
            // This file is not in staged yet, so dropStaged() would miss it.
            QFile::remove(stagedPath);
            dropStaged();
            return false;
        }
        staged.emplace_back(stagedPath, target);
    }
    for (const auto& [stagedPath, target] : staged) {
        const QByteArray from = QFile::encodeName(stagedPath);
        // std::rename replaces an existing target in one step, where QFile::rename would refuse
        // it.
        if (std::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
            written = false;
    }
    // Files renamed above no longer have their staged name, so this clears only those whose rename
    // failed.
    dropStaged();
    // Removal comes last, once the new files are in place. Going from five entries to three
    // removes numbers 3 and 4.
    for (const auto& [number, filePath] : entryFiles(dir))
        if (number >= texts.size() && !QFile::remove(filePath))
            written = false;
    return written;
}
