#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXAddressBookSettings.h"

#include <functional>

// The view of the address-book page. The address-book feature installs its maker; the settings page shows
// the view alone on that page and saves its entries through the page's model.
class TMXAddressBookPageView : public TMXView
{
public:
    using Maker = std::function<TMXAddressBookPageView*(const std::shared_ptr<TMXAddressBookSettings>&)>;

    // Shows the model's groups, metadata and entries; not dirty afterwards.
    virtual void loadFromSettings(const std::shared_ptr<TMXAddressBookSettings>& settings) = 0;
    virtual QVariantList addressBookEntries() const = 0;
    virtual void setIsDirty(bool dirty) = 0;

    static void setMaker(Maker maker);
    // Null without a maker.
    static TMXAddressBookPageView* create(const std::shared_ptr<TMXAddressBookSettings>& settings);
};
