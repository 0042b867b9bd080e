/*
 * Keeps one shared maker function and creates the page's view through it, without knowing the
 * concrete class.
 */
#include "settings/TMXAddressBookPageView.h"

namespace {

TMXAddressBookPageView::Maker& installedMaker()
{
    // Built on first use, so installing a maker does not depend on static initialisation order.
    static TMXAddressBookPageView::Maker maker;
    return maker;
}

} // namespace

void TMXAddressBookPageView::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}

TMXAddressBookPageView* TMXAddressBookPageView::create(
    const std::shared_ptr<TMXAddressBookSettings>& settings)
{
    const Maker& maker = installedMaker();
    return maker ? maker(settings) : nullptr;
}
