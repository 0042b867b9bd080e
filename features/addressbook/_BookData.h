#pragma once

#include "features/addressbook/TMXAddressbookEntry.h"
#include "features/addressbook/_EntryMetaData.h"
#include "model/_BookRequestData.h"

#include <memory>

// One book of the device's address book: the request templates the transports send, with the record layout
// and the decoded entries that the address-book model alone uses.
struct _BookData : _BookRequestData
{
    std::shared_ptr<_EntryMetaData> setMetaData;
    TMXAddressbookEntryArray entries;
};
