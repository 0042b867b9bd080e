/*
 * Holds one process-wide maker function and calls it to build the page's model, so this code needs
 * no concrete class.
 */
#include "settings/document/TMXAddressBookSettings.h"

namespace {

TMXAddressBookSettings::Maker& installedMaker()
{
    // Constructed at the first call, so a maker can be installed even during static
    // initialisation.
    static TMXAddressBookSettings::Maker maker;
    return maker;
}

} // namespace

void TMXAddressBookSettings::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}

std::shared_ptr<TMXAddressBookSettings> TMXAddressBookSettings::createFromElement(
    const TMXXMLElement& element, const QString&)
{
    const Maker& maker = installedMaker();
    return maker ? maker(element) : nullptr;
}
