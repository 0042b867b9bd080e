#pragma once

#include "KorvaneFramework/Cmn/ISUSBForEachFunctor.h"
#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "model/USBDeviceItem.h"

#include <QList>

// Turns each printer the USB discovery finds into a USBDeviceItem appended to the list, which the creator
// keeps.
class USBForEachFunctor final : public KorvaneFramework::DiscoverySDK::ISUSBForEachFunctor
{
public:
    explicit USBForEachFunctor(QList<USBDeviceItem>& list) : m_list(list) { }

    void execute(const KorvaneFramework::Common::USB::SUSBDeviceInfo& info) override;

    // The attached printers of the mask, in the system's order.
    static QList<USBDeviceItem> listPrinters(KorvaneFramework::DiscoverySDK::SWhatDiscover what);

private:
    QList<USBDeviceItem>& m_list;
};
