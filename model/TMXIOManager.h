#pragma once

#include <cstdint>

// Raw vendor requests on a USB printer's default pipe. Blocking. Until the USB transfers are built, no
// device is found.
class TMXIOManager
{
public:
    // The 8 status bytes into buffer; 8 when they all arrived, -1 (buffer untouched) otherwise. The product
    // id comes first.
    static int getStatusForPID(int productID, int vendorID, uint8_t* buffer);
};
