/*
 * Registers each newly made controller as the shared one; the destructor clears the pointer only
 * while it is still its own, so deleting an older controller leaves a newer one reachable.
 */
#include "app/windows/TMXAppLauncherController.h"

#include "app/windows/TMXIconScrollerView.h"

namespace {

TMXAppLauncherController* gSharedController = nullptr;

} // namespace

TMXAppLauncherController::TMXAppLauncherController(TMXIconScrollerView* iconScrollView)
    : m_iconScrollView(iconScrollView)
{
    gSharedController = this;
}

TMXAppLauncherController::~TMXAppLauncherController()
{
    if (gSharedController == this)
        gSharedController = nullptr;
}

TMXAppLauncherController* TMXAppLauncherController::sharedController()
{
    return gSharedController;
}
