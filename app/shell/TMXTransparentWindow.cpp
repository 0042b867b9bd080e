/*
 * Sets up a frameless top-level widget whose background stays transparent.
 */
#include "app/shell/TMXTransparentWindow.h"

// The caller's window type is masked out; its other flags are kept.
TMXTransparentWindow::TMXTransparentWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, (flags & ~Qt::WindowType_Mask) | Qt::Window | Qt::FramelessWindowHint)
{
    setWindowOpacity(1.0);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}
