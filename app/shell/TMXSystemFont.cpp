/*
 * Derives both fonts from the application's font, so family follows it while pixel size and weight
 * are set.
 */
#include "app/shell/TMXSystemFont.h"

#include <QApplication>

QFont TMXSystemFont::systemFontOfSize(int size)
{
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setBold(false);
    return font;
}

QFont TMXSystemFont::boldSystemFontOfSize(int size)
{
    QFont font = systemFontOfSize(size);
    font.setBold(true);
    return font;
}
