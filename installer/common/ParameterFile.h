#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <sys/types.h>

// The operation library's parameter file (Common::getValueFromParamPlist): a flat dictionary of texts in the
// classic property-list text form ({ key = value; ... }), which the property-list library does not read. The
// install tool takes no such file from its caller: it acts for the user pkexec names.
class ParameterFile
{
public:
    static constexpr qint64 kLargestFile = 64 * 1024;

    // {"CurrentUser": user, "CurrentUserGroup": the group id in decimal} in the classic text form.
    static QByteArray text(const QString& user, gid_t group);
    // The dictionary of a flat classic text; empty when the text is anything else.
    static QVariantMap parse(const QByteArray& text);
    // Writes a new file named from the template (every X replaced at random, TemporaryFile) in folder; its
    // path goes into buffer (at most bufferSize bytes with the terminator) and stays there. True when the
    // file was made and every byte written.
    static bool create(char* buffer, size_t bufferSize, const QString& folder, const QString& fileTemplate,
        const QByteArray& contents);
};
