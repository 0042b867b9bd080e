#pragma once

#include <QColor>
#include <QPalette>

// The colours the windows paint with, from the application's palette roles, so that a dark palette gives
// dark windows with readable text. Where a window names a colour for a meaning (red for a missing toner),
// the colour keeps its hue and is made light or dark enough to read on the background it is drawn on.
class PaletteColors
{
public:
    // The least contrast of text against its background (WCAG's 4.5:1 for body text).
    static constexpr double kTextContrast = 4.5;

    // The background of content (white under a light palette) and the text drawn on it.
    static QColor contentBackground();
    static QColor contentText();
    // Text that is secondary (a caption, an inactive printer), still readable on the content background.
    static QColor secondaryText();
    // The warning red, readable on the background (the content background unless named).
    static QColor alertText();
    static QColor alertText(const QColor& background);

    // WCAG contrast ratio of two opaque colours, from 1 to 21.
    static double contrast(const QColor& a, const QColor& b);
    // The colour with its hue and saturation, made lighter or darker just enough to reach kTextContrast
    // against the background (black or white when no shade of it does).
    static QColor readableOn(const QColor& colour, const QColor& background);

    // A dark palette for the whole application ("--palette dark").
    static QPalette darkPalette();
    // The dark palette with the style that draws every control from it, for the whole application.
    static void applyDarkPalette();
};
