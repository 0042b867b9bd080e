#pragma once

#include <QPointer>

class TMXIconScrollerView;

// Holds the advanced window's strip of the user's applications; the one made with the advanced window is
// the shared instance from then on.
class TMXAppLauncherController
{
public:
    explicit TMXAppLauncherController(TMXIconScrollerView* iconScrollView);
    ~TMXAppLauncherController();
    TMXAppLauncherController(const TMXAppLauncherController&) = delete;
    TMXAppLauncherController& operator=(const TMXAppLauncherController&) = delete;

    // Null before one is made.
    static TMXAppLauncherController* sharedController();
    TMXIconScrollerView* mIconScrollView() const { return m_iconScrollView; }

private:
    QPointer<TMXIconScrollerView> m_iconScrollView;
};
