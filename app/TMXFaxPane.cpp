#include "app/TMXFaxPane.h"

#include "app/TMXAppController.h"

void TMXFaxPane::updateCurrentSettings(const QVariantMap&)
{
    // The request that this reply answers ran the progress indicator.
    TMXAppController::endShownProgressIndicator();
}
