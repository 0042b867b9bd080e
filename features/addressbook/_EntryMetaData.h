#pragma once

#include <cstdint>

// The layout of one address-book record and the record ranges of each kind, as the device describes them.
// Every field starts at 0; an attribute that is absent leaves it so.
struct _EntryMetaData
{
    uint32_t totalEntry = 0;
    uint32_t individualStartIndex = 0;
    uint32_t faxGroupStartIndex = 0;
    uint32_t emailGroupStartIndex = 0;
    uint32_t singleGroupStartIndex = 0;
    uint32_t individualStartEntry = 0;
    uint32_t faxGroupStartEntry = 0;
    uint32_t emailGroupStartEntry = 0;
    uint32_t singleGroupStartEntry = 0;
    uint32_t individualCount = 0;
    uint32_t faxGroupCount = 0;
    uint32_t emailGroupCount = 0;
    uint32_t singleGroupCount = 0;
    uint32_t entryNumberSize = 0;
    uint32_t entryNumberMin = 0;
    uint32_t entryNumberMax = 0;
    uint32_t groupFlagSize = 0;
    uint8_t noGroupData = 0;
    uint8_t faxGroupData = 0;
    uint8_t emailGroupData = 0;
    uint8_t spareGroupData = 0;
    uint32_t busyFlagSize = 0;
    uint8_t busyData = 0;
    uint8_t noBusyData = 0;
    uint32_t nameSize = 0;
    uint32_t phoneNumberSize = 0;
    uint32_t emailAddressSize = 0;
    uint32_t emailGroupMemberLimit = 0;
    uint32_t singleGroupMemberLimit = 0;
};
