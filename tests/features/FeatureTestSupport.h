#pragma once

#include "platform/gui/DesktopServices.h"
#include "tests/support/WindowReviewChecks.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <deque>

// Records the alerts the features show and answers them from a queue (the default button when empty).
class AlertRecorder : public DesktopServices
{
public:
    AlertRecorder() { DesktopServices::install(this); }
    ~AlertRecorder() override { DesktopServices::install(nullptr); }

    int runAlert(const Alert& alert) override
    {
        alerts.append(alert);
        if (answers.empty())
            return kDefaultButton;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }

    QStringList messages() const
    {
        QStringList texts;
        for (const Alert& alert : alerts)
            texts.append(alert.message);
        return texts;
    }

    QList<Alert> alerts;
    std::deque<int> answers;
};

// Chooses the tab of that label on a settings page (or anything with its tab bar), as a click does.
template <typename Page> void showTab(Page& page, const QString& label)
{
    QTabBar* tabs = page.settingsTabView();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->tabText(tab) == label)
            tabs->setCurrentIndex(tab);
    }
}

// Saves a picture of the widget for review under the build tree's screenshots folder.
inline void saveScreenshot(QWidget* widget, const QString& name, bool fitToContents = true)
{
    const QString folder = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOT_DIR));
    QDir().mkpath(folder);
    if (fitToContents)
        widget->adjustSize();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
