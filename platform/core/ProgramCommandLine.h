#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of one of the suite's programs, read before the toolkit starts, so that --help and
// --version answer without a display and a mistyped option ends with the usage instead of a window.
// Options are written with one dash or two, their value after a blank or "="; the toolkit's own options
// ("-platform offscreen", "-style=fusion") are accepted and left to it.
class ProgramCommandLine
{
public:
    // Exit status of a command line that is not understood.
    static constexpr int kUsageError = 2;

    // name: the program as the user types it; synopsis: what follows the name in the usage line;
    // summary: what the program does, in one sentence.
    ProgramCommandLine(QString name, QString synopsis, QString summary);

    void addOption(const QCommandLineOption& option);
    // The usage writes long options with one dash ("-port USB"), as the program's callers do.
    void setSingleDashUsage() { m_longPrefix = QStringLiteral("-"); }
    // A positional argument that the program takes, shown under "Arguments:".
    void addPositionalArgument(const QString& name, const QString& description);

    // Reads the arguments (the program first). --help writes the usage to standard output and --version the
    // version line, both giving status 0; an unknown option, a missing value or an unexpected argument
    // writes the mistake and the usage to standard error, giving kUsageError (so does a positional count
    // outside minimum..maximum). Nothing when the program goes on.
    std::optional<int> process(
        const QStringList& arguments, qsizetype minimumPositional = 0, qsizetype maximumPositional = 0);
    // The same with main()'s own arguments.
    std::optional<int> process(
        int argc, char** argv, qsizetype minimumPositional = 0, qsizetype maximumPositional = 0);

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

    // "Usage: name synopsis", the summary and the options.
    QString usage() const;
    // "name version".
    static QString versionLine(const QString& name);
    // main()'s arguments as text.
    static QStringList argumentList(int argc, char** argv);

private:
    struct Positional
    {
        QString name;
        QString description;
    };

    QString m_name;
    QString m_synopsis;
    QString m_summary;
    QList<QCommandLineOption> m_options;
    QList<Positional> m_positional;
    QString m_longPrefix = QStringLiteral("--");
    const QCommandLineOption m_help {
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and ends.")};
    const QCommandLineOption m_version {
        QStringLiteral("version"), QStringLiteral("Shows the version and ends.")};
    QCommandLineParser m_parser;
};
