#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

class TMXPaperInfo;

// Small helpers that several device readers and the settings forms share. Safe on any thread.
class TMXUtilityMethods
{
public:
    // value × floatMultiplier as an integer, with a guard of a tenth of a unit against the representation
    // error of single precision (2.35 × 100 gives 235).
    static int convertFloatToInt(float value, int floatMultiplier);
    // The number a device's text starts with, in any locale: blanks skipped, an optional sign, then digits
    // (clamped to the int range; 0 without any) or, for decimals, plain decimal notation (no exponent,
    // hexadecimal, infinity or not-a-number; 0 without any).
    static int integerValue(const char* text);
    static float decimalValue(const char* text);
    // The file names of a PostScript font or form directory answer: every line after the echoed first one
    // that holds " TYPE=FILE ", up to that marker.
    static QStringList parsePSFontFormBytes(const QByteArray& bytes);
    // Moves the first multi-purpose tray or manual feeder to the end; returns the same list.
    static QList<std::shared_ptr<TMXPaperInfo>>& reorderPaperArray(
        QList<std::shared_ptr<TMXPaperInfo>>& papers);
};
