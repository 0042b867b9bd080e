#pragma once

#include <QProxyStyle>

// The style the suite's windows are drawn in: `base` (the desktop's own when null), with
// - the toolbar's extension icons read as the PNG pictures they are. The base style adds them by file name,
//   and Qt then loads every image plugin it has to ask which one knows the file: over a MiB of libraries
//   kept for the rest of the run, for one chevron;
// - the keyboard's focus shown on every push button: the base style shows it in the bevel, which a flat
//   button does not draw and which looks the same on the default button with the focus as without;
// - a focus frame that reads: a ring in the highlight colour where the base style draws a faint tint.
class ApplicationStyle : public QProxyStyle
{
public:
    explicit ApplicationStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
