/*
 * Hands out fixed strings through static functions, so callers share one spelling of them; the
 * first three are mixed-case and the folder values upper-case, joined by underscores.
 */
#pragma once

#include <QString>

// Keys and values of the scan file-name prefix record.
class TMXStringConstants
{
public:
    static QString prefixKey() { return QStringLiteral("Prefix"); }
    static QString prefix_String() { return QStringLiteral("PrefixString"); }
    static QString prefix_Type() { return QStringLiteral("PrefixType"); }
    static QString no_Folder() { return QStringLiteral("NO_FOLDER"); }
    static QString date_FOLDER() { return QStringLiteral("DATE_FOLDER"); }
    static QString prefix_FOLDER() { return QStringLiteral("PREFIX_FOLDER"); }
};
