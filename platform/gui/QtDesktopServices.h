#pragma once

#include "platform/gui/DesktopServices.h"

// The desktop services on Qt Widgets and xdg-open.
class QtDesktopServices : public DesktopServices
{
public:
    int runAlert(const Alert& alert) override;
    bool launchProgram(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool openFileAtAnchor(const QString& path, const QString& anchor) override;
    void showAboutPanel(const QString& applicationName, const QString& version) override;

    // Writes the page that forwards to target into folder (atomically, replacing an earlier one) and gives
    // its path; null when it could not be written.
    static QString writeForwardingPage(const QString& folder, const QUrl& target);
};
