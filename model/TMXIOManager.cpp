#include "model/TMXIOManager.h"

int TMXIOManager::getStatusForPID(int, int, uint8_t*)
{
    return -1;
}
