#include "platform/gui/DisplayCheck.h"

#include "platform/core/ProgramCommandLine.h"

#include <cstdio>

namespace {

// The value of a toolkit option ("-platform NAME", "--platform NAME" or "-platform=NAME"); empty when the
// arguments do not name one.
QString toolkitOption(const QStringList& arguments, const QString& name)
{
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        if (argument == QLatin1Char('-') + name && i + 1 < arguments.size())
            value = arguments.at(++i);
        else if (argument.startsWith(QLatin1Char('-') + name + QLatin1Char('=')))
            value = argument.mid(name.size() + 2);
    }
    return value;
}

} // namespace

bool DisplayCheck::displayAvailable(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !toolkitOption(arguments, QStringLiteral("display")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    QString platforms = toolkitOption(arguments, QStringLiteral("platform"));
    if (platforms.isEmpty())
        platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (platforms.isEmpty())
        return x11 || wayland;
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A platform's own options follow its name after a colon ("offscreen:enable_fonts").
        const QString platform = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (platform == QLatin1String("xcb")) {
            if (x11)
                return true;
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return true;
        } else {
            return true;
        }
    }
    return false;
}

std::optional<int> DisplayCheck::refuseWithoutDisplay(
    int argc, char** argv, const QString& program, const QString& screenshotOption)
{
    if (displayAvailable(
            ProgramCommandLine::argumentList(argc, argv), QProcessEnvironment::systemEnvironment()))
        return std::nullopt;
    const QString advice = screenshotOption.isEmpty()
        ? QStringLiteral("set DISPLAY")
        : QStringLiteral("set DISPLAY, or QT_QPA_PLATFORM=offscreen for ") + screenshotOption;
    std::fprintf(stderr, "%s: no display: %s\n", qUtf8Printable(program), qUtf8Printable(advice));
    return kNoDisplay;
}
