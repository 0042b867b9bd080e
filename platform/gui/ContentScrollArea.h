#pragma once

#include <QScrollArea>

// The central area of a window whose content needs a size of its own: the window asks the window manager
// for no less, and should it be made smaller all the same (a manager that ignores the hint, a tiling one),
// the content scrolls instead of being cut off. Made larger, content that can grow follows the window and
// content of a fixed size stays centred. Tab goes to the content's controls, never to the area itself.
class ContentScrollArea : public QScrollArea
{
public:
    // Takes the content; its minimum size (a fixed size, or none) is what the window needs.
    explicit ContentScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};
