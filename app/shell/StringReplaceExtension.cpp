/*
 * Small stateless text helpers: each computes a new value and leaves its arguments as they were.
 */
#include "app/shell/StringReplaceExtension.h"

#include "app/shell/TMXShellServices.h"

#include <QStringList>

namespace StringReplaceExtension {

QString replaceString(const QString& text, const QString& find, const QString& replacement)
{
    // A null text also comes back as an empty, non-null one.
    if (text.isEmpty())
        return QStringLiteral("");
    // An empty find has to stop here, because QString::replace would match it between all
    // characters and insert the replacement there.
    if (find.isEmpty() || !text.contains(find))
        return text;
    QString result = text;
    return result.replace(find, replacement);
}

bool isEmptyString(const QString& text)
{
    return removeWhiteSpaces(text).isEmpty();
}

QString stringByCompressingWhitespaceTo(const QString& text, const QString& joiner)
{
    // With "-" as joiner, "  a  b " becomes "a-b": blanks at the ends and repeated blanks leave no
    // joiner behind.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(joiner);
}

bool hasSpecialCharactersInSet(const QString& text, const QString& characters)
{
    for (const QChar character : characters)
        if (text.contains(character))
            return true;
    return false;
}

QString trimStartAndEndWhiteSpaces(const QString& text)
{
    // For " a b " start stops at 1 and end at 4, so mid(1, 3) gives "a b". In a text of blanks
    // only, start runs up to end and the result is empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString removeWhiteSpaces(const QString& text)
{
    QString result = text;
    return result.remove(QLatin1Char(' '));
}

bool isEqualToLocalizedString(const QString& text, const QString& key)
{
    return text == TMXShellServices::translated(key);
}

} // namespace StringReplaceExtension
