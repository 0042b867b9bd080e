#pragma once

#include <QWidget>

// A borderless window with a clear background, whatever style is asked for: the stage of the progress
// indicator and of the settings forms' pop-ups.
class TMXTransparentWindow : public QWidget
{
public:
    explicit TMXTransparentWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
};
