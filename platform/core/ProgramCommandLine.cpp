/*
 * Parses a program's arguments with QCommandLineParser and decides whether the program goes on or
 * ends with a status. Options and positional arguments have to be declared before process() is
 * called, and isSet(), value() and positionalArguments() answer from what it parsed. Program
 * options are kept twice: in the parser, which recognizes them, and in m_options, from which
 * usage() builds its text. The toolkit's options go to the parser alone, so they are accepted
 * without being listed.
 */
#include "platform/core/ProgramCommandLine.h"

#include <cstdio>

namespace {

QCommandLineOption hidden(const QStringList& names, const QString& valueName = {})
{
    QCommandLineOption option(names, QString(), valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// What QApplication and its platform plug-ins take out of the command line themselves.
QList<QCommandLineOption> toolkitOptions()
{
    // The first group takes a value and the second does not. The difference matters: without a
    // declared value, "offscreen" in "-platform offscreen" would be counted as a positional
    // argument and refused.
    QList<QCommandLineOption> options;
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
             "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "display", "name", "session",
             "style", "stylesheet", "qmljsdebugger", "visual"})
        options.append(hidden({QString::fromLatin1(name)}, QStringLiteral("value")));
    for (const char* name : {"reverse", "testability", "widgetcount", "sync", "nograb", "dograb"})
        options.append(hidden({QString::fromLatin1(name)}));
    return options;
}

// Builds the left column of an option's row: names "p" and "port" with the value name "id" give
// "-p, --port id". One-letter names keep a single dash whatever longPrefix is.
QString optionColumn(const QCommandLineOption& option, const QString& longPrefix)
{
    QStringList names;
    for (const QString& name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : longPrefix) + name);
    QString column = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        column += QLatin1Char(' ') + option.valueName();
    return column;
}

void write(std::FILE* stream, const QString& text)
{
    // The text is written in the locale's encoding, the same one in which argumentList() reads the
    // arguments.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

ProgramCommandLine::ProgramCommandLine(QString name, QString synopsis, QString summary)
    : m_name(std::move(name)), m_synopsis(std::move(synopsis)), m_summary(std::move(summary))
{
    // Makes "-port" one long option instead of the bundled letters p, o, r and t.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // The parser refuses an option whose name is already taken, so a program's own options must
    // not reuse the toolkit's names, "h", "help" or "version".
    m_parser.addOptions(toolkitOptions());
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

void ProgramCommandLine::addOption(const QCommandLineOption& option)
{
    m_options.append(option);
    m_parser.addOption(option);
}

void ProgramCommandLine::addPositionalArgument(const QString& name, const QString& description)
{
    m_positional.append({name, description});
}

std::optional<int> ProgramCommandLine::process(
    const QStringList& arguments, qsizetype minimumPositional, qsizetype maximumPositional)
{
    QString mistake;
    // parse() only reports, where QCommandLineParser::process() would end the program itself. A
    // parse error comes before --help, and --help and --version come before the positional count,
    // so they work with required arguments left out.
    if (!m_parser.parse(arguments)) {
        mistake = m_parser.errorText();
    } else if (m_parser.isSet(m_help)) {
        write(stdout, usage());
        return 0;
    } else if (m_parser.isSet(m_version)) {
        write(stdout, versionLine(m_name) + QLatin1Char('\n'));
        return 0;
    } else if (const qsizetype count = m_parser.positionalArguments().size(); count > maximumPositional) {
        // Names the last argument given: with a maximum of 1, "a b c" reports 'c'.
        mistake = QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().last());
    } else if (count < minimumPositional) {
        // count is also the index of the first argument left out: with one given, m_positional[1]
        // is named. The program must therefore declare at least minimumPositional arguments, in
        // their order on the command line.
        mistake = QStringLiteral("Missing argument %1.").arg(m_positional.value(count).name);
    }
    // Callers must test whether there is a status, not its value: 0 also ends the program.
    if (mistake.isEmpty())
        return std::nullopt;
    write(stderr, m_name + QStringLiteral(": ") + mistake + QLatin1Char('\n') + usage());
    return kUsageError;
}

std::optional<int> ProgramCommandLine::process(
    int argc, char** argv, qsizetype minimumPositional, qsizetype maximumPositional)
{
    return process(argumentList(argc, argv), minimumPositional, maximumPositional);
}

QString ProgramCommandLine::usage() const
{
    QString text = QStringLiteral("Usage: ") + m_name;
    if (!m_synopsis.isEmpty())
        text += QLatin1Char(' ') + m_synopsis;
    text += QLatin1Char('\n') + m_summary + QLatin1Char('\n');

    QList<std::pair<QString, QString>> options;
    for (const QCommandLineOption& option : m_options + QList {m_help, m_version})
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp))
            options.append({optionColumn(option, m_longPrefix), option.description()});
    QList<std::pair<QString, QString>> positional;
    for (const Positional& argument : m_positional)
        positional.append({argument.name, argument.description});
    // One width serves both sections, so that their descriptions line up. With only the built-in
    // options it is 10, from "-h, --help", and the descriptions begin after 2 + 10 + 2 characters.
    qsizetype width = 0;
    for (const auto& list : {positional, options})
        for (const auto& [column, description] : list)
            width = qMax(width, column.size());
    const auto section = [&](const QString& title, const QList<std::pair<QString, QString>>& rows) {
        if (rows.isEmpty())
            return;
        text += QLatin1Char('\n') + title + QLatin1Char('\n');
        for (const auto& [column, description] : rows)
            text += QStringLiteral("  ") + column.leftJustified(width + 2) + description + QLatin1Char('\n');
    };
    section(QStringLiteral("Arguments:"), positional);
    section(QStringLiteral("Options:"), options);
    return text;
}

QString ProgramCommandLine::versionLine(const QString& name)
{
    return name + QLatin1Char(' ') + QStringLiteral(NEXOLT_VERSION);
}

QStringList ProgramCommandLine::argumentList(int argc, char** argv)
{
    QStringList arguments;
    // The program's name at index 0 is kept, because parse() skips the first entry.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
