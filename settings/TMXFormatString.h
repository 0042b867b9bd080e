#pragma once

#include <QString>
#include <QStringList>

// Fills the system's "%@" message formats in one pass, so a value (which may come from the device) is
// never read as a format itself.
class TMXFormatString
{
public:
    // Each "%@" takes the next value; missing values leave nothing.
    static QString fill(const QString& format, const QStringList& values);
    // The translation of the format, filled.
    static QString translatedFill(const QString& format, const QStringList& values);
};
