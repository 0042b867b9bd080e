// Datagrams from an SNMP agent, as the raw requests read them.
#include "model/SNMPRequestController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!SNMPRequestController::isResponsePDU(data, size))
        return 0;
    uint8_t status[8] = {};
    SNMPRequestController::scanStatusFromAnswer(data, size, status);
    QByteArray deviceID;
    SNMPRequestController::deviceIDFromAnswer(data, size, deviceID);
    return 0;
}
