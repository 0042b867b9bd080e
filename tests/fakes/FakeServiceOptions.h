#pragma once

#include <QString>
#include <QStringList>

// How a fake outside service behaves, from its command line:
//   --silent         never answers
//   --delay-ms N     answers N milliseconds (real time) after the request
//   --fail           answers "FAIL" (the daemon manager: the object "FAIL")
//   --enabled        its feature starts switched on, so "ENABLE_STATE" answers "ENABLED"
//   --bus-name NAME  the bus name to own (the daemon manager: its bundle identifier)
//   --exit-answer O  the daemon manager's answer to "EXIT" as it leaves: the object O ("EXIT" by default,
//                    which only removes its login item; any other ends the application's quit at once)
struct FakeServiceOptions
{
    bool silent = false;
    int delayMs = 0;
    bool fail = false;
    bool enabled = false;
    QString busName;
    QString exitAnswer = QStringLiteral("EXIT");

    // Unknown options are an error: the message, and no options.
    static FakeServiceOptions parse(const QStringList& arguments, QString* error);
};
