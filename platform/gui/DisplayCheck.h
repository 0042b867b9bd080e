#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// Whether the toolkit will find somewhere to draw, asked before the QApplication is made: without a display
// the toolkit aborts the process, and a desktop that keeps crash dumps keeps one. Asked after the command
// line, so that --help and --version answer without one.
class DisplayCheck
{
public:
    // Exit status of a program that found no display.
    static constexpr int kNoDisplay = 1;
    // How long an X server on another host ("host:N", as ssh forwards it) may take to take a connection.
    static constexpr std::chrono::milliseconds kRemotePatience {1500};

    // Nothing when there is a display, or a platform that needs none was chosen; the platform found is then
    // the toolkit's (QT_QPA_PLATFORM), unless the command line names one. Otherwise writes one line to
    // standard error, "PROGRAM: no display: set DISPLAY, or QT_QPA_PLATFORM=offscreen for OPTION" (only
    // "PROGRAM: no display: set DISPLAY" for a program without a screenshot option), and gives kNoDisplay.
    static std::optional<int> refuseWithoutDisplay(
        int argc, char** argv, const QString& program, const QString& screenshotOption = {});

    // What the check asks of the machine; tests answer for it.
    struct Probes
    {
        // An X server takes this process as its client at this display name.
        std::function<bool(const QString&)> xServerAnswers
            = [](const QString& display) { return DisplayCheck::xServerAcceptsUs(display); };
        // A Wayland compositor takes connections at this socket path.
        std::function<bool(const QString&)> waylandAnswers = &DisplayCheck::waylandCompositorAnswers;
        // The toolkit's plug-in for this platform name is installed.
        std::function<bool(const QString&)> platformInstalled = &DisplayCheck::platformPluginInstalled;
    };

    // The platform the toolkit can draw on, with its options ("xcb", "offscreen:enable_fonts"); nothing when
    // it can draw on none. Those named by the command line ("-platform NAME"), else by QT_QPA_PLATFORM, are
    // tried in their order ("wayland;xcb"); without either, the desktop's: Wayland first in a Wayland
    // session, else X, and the other one after it. X needs the display named by "-display NAME" or DISPLAY
    // to answer, Wayland the compositor named by WAYLAND_DISPLAY (its default "wayland-0" only when Wayland
    // is asked for by name), and each its plug-in. Every other platform (offscreen, minimal, vnc, linuxfb,
    // eglfs...) draws without a display server, and reports its own failures.
    static std::optional<QString> usablePlatform(
        const QStringList& arguments, const QProcessEnvironment& environment, const Probes& probes);
    static std::optional<QString> usablePlatform(
        const QStringList& arguments, const QProcessEnvironment& environment);

    // Whether an X server takes connections at a display name as the X library reads it
    // ("[PROTOCOL/][HOST]:N[.S]", or the path of its socket): on this machine at its socket (abstract or in
    // /tmp/.X11-unix), so that a DISPLAY left from a session that has ended names none; on another host
    // ("localhost:10", as ssh forwards it) at TCP port 6000 + N, within `patience`, name look-up included.
    // A name it cannot read names no display.
    static bool xServerAnswers(
        const QString& displayName, std::chrono::milliseconds patience = kRemotePatience);

    // Whether the X server there answers (xServerAnswers) and then, within the same patience, takes this
    // process as its client as the toolkit will ask it, authorization included.
    static bool xServerAcceptsUs(
        const QString& displayName, std::chrono::milliseconds patience = kRemotePatience);

    // Whether a Wayland compositor takes connections at its socket.
    static bool waylandCompositorAnswers(const QString& socketPath);

    // Whether the toolkit's plug-in for a platform of the X or Wayland family ("xcb", "wayland",
    // "wayland-egl") lies in one of the folders it loads platforms from; true for every other platform.
    static bool platformPluginInstalled(const QString& platform);
};
