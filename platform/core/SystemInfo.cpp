/*
 * Reads the keyboard layout and the system version from shell-style files under /etc. Both go
 * through one small line parser. A layout code found there is translated to a display name,
 * whereas a name from the environment is returned as it stands.
 */
#include "platform/core/SystemInfo.h"

#include <QFile>

namespace {

// The value of KEY=value or KEY="value" in a shell-style file; null when absent.
QString shellVariable(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView entry = line.trimmed();
        // The equals sign must follow the key at once: a search for VERSION passes over
        // VERSION_ID=12, where an underscore comes next.
        if (!entry.startsWith(key) || !entry.sliced(key.size()).startsWith(u'='))
            continue;
        QStringView value = entry.sliced(key.size() + 1);
        if (value.startsWith(u'"'))
            value = value.sliced(1);
        if (value.endsWith(u'"'))
            value.chop(1);
        // A quote left inside means more than one simple quoted word; the line is skipped and the
        // search goes on.
        if (!value.contains(u'"'))
            return value.toString();
    }
    return {};
}

} // namespace

// "us:intl,de" is cut to "us:intl", then to "us", and gives "U.S."; "fr" stays "fr".
QString SystemInfo::layoutNameForXkbLayout(const QString& xkbLayout)
{
    // Only the first of several layouts is the current one; a variant does not change the name.
    const QString code = xkbLayout.section(QLatin1Char(','), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    if (code == QLatin1String("us"))
        return kUSLayout;
    if (code == QLatin1String("gb"))
        return kBritishLayout;
    if (code == QLatin1String("au"))
        return kAustralianLayout;
    return code;
}

QString SystemInfo::keyboardLayoutName()
{
    const QString configured = qEnvironmentVariable("NEXOLT_KEYBOARD_LAYOUT");
    if (!configured.isEmpty())
        return configured;
    const QString layout = shellVariable(QStringLiteral("/etc/default/keyboard"), QStringLiteral("XKBLAYOUT"));
    // A key that is present but has no value counts the same as a missing one.
    return layout.isEmpty() ? QString(kUSLayout) : layoutNameForXkbLayout(layout);
}

QString SystemInfo::systemVersion()
{
    const QString version = shellVariable(QStringLiteral("/etc/os-release"), QStringLiteral("VERSION_ID"));
    return version.isNull() ? QStringLiteral("") : version;
}
