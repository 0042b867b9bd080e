#pragma once

#include <QFont>
#include <QString>

// Text measurement for the model's utilities, which hold no fonts themselves.
class TMXTextMetrics
{
public:
    // The width in whole points (truncated) that the text needs set on one line in the font.
    static int getRequiredWidthOf(const QString& text, const QFont& font);
};
