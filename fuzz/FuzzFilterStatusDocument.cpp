// The command filter's status document reader: the first 8 bytes are the device status, the rest the
// document, whose help part is also read as a second document.
#include "filter/GPXML.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GPXML::StatusBytes status {};
    const size_t statusSize = std::min(size, status.size());
    std::copy(data, data + statusSize, status.begin());
    const std::string_view document(reinterpret_cast<const char*>(data + statusSize), size - statusSize);
    GPXML reader;
    reader.loadXMLofHelpxml(document, document);
    reader.getStatus(status);
    reader.isShowToner(status);
    reader.isLowToner(status);
    reader.getTonerColor(status);
    reader.getHelpHTML(reader.getStatus(status));
    return 0;
}
