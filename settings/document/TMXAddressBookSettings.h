#pragma once

#include "settings/document/TMXControl.h"

#include <QVariantList>

#include <functional>

class TMXPrinter;

// The model of the address-book page. Its content (the book's layout, records and transfer) belongs to the
// address-book feature, which installs its maker at start; without one the page is left out.
class TMXAddressBookSettings : public TMXControl
{
public:
    using Maker = std::function<std::shared_ptr<TMXAddressBookSettings>(const TMXXMLElement& pageElement)>;

    // Installs the feature's maker for the whole process; an empty one removes it.
    static void setMaker(Maker maker);
    // The feature's model of the page; nil without a maker or when it refuses the element.
    static std::shared_ptr<TMXAddressBookSettings> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    virtual bool isSingleGroup() const = 0;
    virtual bool isEmailBookAvailable() const = 0;
    // Writes the edited records to the printer; true when the device took them.
    virtual bool setUserBasedAddressBookDataToPrinter(const QVariantList& entries, TMXPrinter& printer) = 0;
};
