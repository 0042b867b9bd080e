/*
 * Turns a fake's command line into its options in one pass, stopping at the first bad argument. An
 * error is told only through the string, so the caller passes an empty one and checks it
 * afterwards.
 */
#include "tests/fakes/FakeServiceOptions.h"

FakeServiceOptions FakeServiceOptions::parse(const QStringList& arguments, QString* error)
{
    FakeServiceOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // An option that lacks its value matches no branch below and ends as unknown: a final
        // --delay-ms gives "unknown option --delay-ms".
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--silent")) {
            options.silent = true;
        } else if (argument == QLatin1String("--fail")) {
            options.fail = true;
        } else if (argument == QLatin1String("--enabled")) {
            options.enabled = true;
        } else if (argument == QLatin1String("--delay-ms") && hasValue) {
            bool number = false;
            options.delayMs = arguments[++i].toInt(&number);
            if (!number || options.delayMs < 0) {
                *error = QStringLiteral("--delay-ms needs a number of milliseconds");
                return {};
            }
        } else if (argument == QLatin1String("--bus-name") && hasValue) {
            options.busName = arguments[++i];
        } else if (argument == QLatin1String("--exit-answer") && hasValue) {
            options.exitAnswer = arguments[++i];
        } else {
            *error = QStringLiteral("unknown option ") + argument;
            return {};
        }
    }
    return options;
}
