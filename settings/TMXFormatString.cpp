#include "settings/TMXFormatString.h"

#include "app/shell/TMXShellServices.h"

// Copies the text between markers and puts a value at each marker; surplus values are ignored. "%@
// of %@" with the single value "3" gives "3 of ", since the second marker finds no value left.
QString TMXFormatString::fill(const QString& format, const QStringList& values)
{
    QString result;
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = format.indexOf(QLatin1String("%@")); at >= 0;
         at = format.indexOf(QLatin1String("%@"), from)) {
        result += format.mid(from, at - from);
        if (next < values.size())
            result += values.at(next);
        ++next;
        from = at + 2;
    }
    return result + format.mid(from);
}

QString TMXFormatString::translatedFill(const QString& format, const QStringList& values)
{
    return fill(TMXShellServices::translated(format), values);
}
