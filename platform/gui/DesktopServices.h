#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The one owner of what the application shows or starts outside its own windows: alert panels, child
// programs, URLs and files opened with the desktop's applications. The application installs nothing;
// tests install a recorder instead of the desktop.
class DesktopServices
{
public:
    // Button codes of an alert.
    static constexpr int kDefaultButton = 1;
    static constexpr int kAlternateButton = 0;
    static constexpr int kOtherButton = -1;

    // Texts as they are shown: already translated, never used as a format or as markup. A null button text
    // gives no button; without any, the panel has its own "OK" as the default button.
    struct Alert
    {
        QString title;
        QString message;
        QString defaultButton;
        QString alternateButton;
        QString otherButton;
        // The code Escape (and closing the panel) answers: the safe answer, the one that loses nothing.
        int escapeButton = kDefaultButton;
    };

    virtual ~DesktopServices() = default;

    // An application-modal alert panel; returns the code of the button chosen. Main thread only; it runs a
    // nested event loop, so queued calls keep running while it is shown.
    virtual int runAlert(const Alert& alert) = 0;
    // Starts the program with the argument vector (no shell) and does not wait for it; false when it is not
    // an executable file or could not be started.
    virtual bool launchProgram(const QString& program, const QStringList& arguments) = 0;
    // Opens a URL with the desktop's default application for it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Opens a local file with the desktop's default application for its type.
    virtual bool openFile(const QString& path) = 0;
    // Opens a local web page at an anchor. Desktop openers drop the fragment of a file URL, so this opens a
    // small local page that forwards to path#anchor.
    virtual bool openFileAtAnchor(const QString& path, const QString& anchor) = 0;
    // The application's about panel.
    virtual void showAboutPanel(const QString& applicationName, const QString& version) = 0;

    // The installed services; the desktop's own when none is installed.
    static DesktopServices& instance();
    // Installs services for the whole process (not owned); nullptr restores the desktop's.
    static void install(DesktopServices* services);
};
