#include "app/TMXScanPane.h"

#include "app/TMXAppController.h"

void TMXScanPane::updateCurrentSettings(const QVariantMap&)
{
    // The request that this reply answers ran the progress indicator.
    TMXAppController::endShownProgressIndicator();
}
