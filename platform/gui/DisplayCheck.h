#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whether the toolkit will find somewhere to draw, asked before the QApplication is made: without a display
// the toolkit aborts the process, and a desktop that keeps crash dumps keeps one. Asked after the command
// line, so that --help and --version answer without a display.
class DisplayCheck
{
public:
    // Exit status of a program that found no display.
    static constexpr int kNoDisplay = 1;

    // Nothing when there is a display, or a platform that needs none was chosen. Otherwise writes one line
    // to standard error, "PROGRAM: no display: set DISPLAY, or QT_QPA_PLATFORM=offscreen for OPTION" (only
    // "PROGRAM: no display: set DISPLAY" for a program without a screenshot option), and gives kNoDisplay.
    static std::optional<int> refuseWithoutDisplay(
        int argc, char** argv, const QString& program, const QString& screenshotOption = {});

    // The platform is the one the command line names ("-platform NAME"), else QT_QPA_PLATFORM's, else the
    // desktop's; one of a list ("wayland;xcb") that can draw is enough. X needs a display named by
    // "-display NAME" or DISPLAY that `xServerAnswers`, Wayland one named by WAYLAND_DISPLAY; every other
    // platform (offscreen, minimal, vnc, linuxfb, eglfs...) draws without a display server, and reports its
    // own failures.
    static bool displayAvailable(const QStringList& arguments, const QProcessEnvironment& environment,
        const std::function<bool(const QString&)>& xServerAnswers = localXServerAnswers);

    // Whether an X server takes connections at a display name of this machine (":N", ":N.S", "unix:N"), on
    // its socket (abstract or in /tmp/.X11-unix): a DISPLAY left from a session that has ended names none. A
    // display on another host ("host:N", as ssh forwards it) is taken on trust: reaching it may take long.
    static bool localXServerAnswers(const QString& displayName);
};
