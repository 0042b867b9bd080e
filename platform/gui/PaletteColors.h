#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>

// The colours the windows paint with, from the application's palette roles, so that a dark palette gives
// dark windows with readable text. Where a window names a colour for a meaning (red for a missing toner),
// the colour keeps its hue and is made light or dark enough to read on the background it is drawn on.
class PaletteColors
{
public:
    // The least contrast of text against its background (WCAG's 4.5:1 for body text).
    static constexpr double kTextContrast = 4.5;
    // The least contrast of the marks of a picture that stands for something (an icon, a gauge's filled
    // segment) against its background (WCAG's 3:1 for graphics).
    static constexpr double kGraphicContrast = 3.0;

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
    // The colour with its hue and saturation, made lighter or darker just enough to reach kTextContrast (or
    // the contrast given) against the background (black or white when no shade of it does).
    static QColor readableOn(const QColor& colour, const QColor& background);
    static QColor readableOn(const QColor& colour, const QColor& background, double leastContrast);

    // Whether a picture drawn on the background can be made out: a twentieth of what it draws (its pixels
    // that differ from the background at all, so that a large picture is made out by its outline) stands
    // out from it by kGraphicContrast.
    static bool standsOutOn(const QImage& picture, const QColor& background);
    // The picture as it is when it stands out on the background; else with each of its pixels that does not
    // reach kTextContrast made lighter or darker just enough, hue and opacity kept (a dark icon drawn for a
    // light window, on a dark one); on a light background its pixels lighter than it stay as they are.
    static QPixmap visibleOn(const QPixmap& picture, const QColor& background);
    // The picture of an empty place (a gauge's unfilled segment) as it is when it keeps well below standing
    // out on the background (less than a twentieth of it at 2:1); else faded towards the background until
    // it does, so that what is filled is what the eye finds.
    static QPixmap recedingOn(const QPixmap& picture, const QColor& background);

    // A dark palette for the whole application ("--palette dark").
    static QPalette darkPalette();
    // The dark palette with the style that draws every control from it, for the whole application.
    static void applyDarkPalette();
};
