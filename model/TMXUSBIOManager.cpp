#include "model/TMXUSBIOManager.h"

#include "model/TMXDeviceStatus.h"

bool TMXUSBIOManager::isP2Mode(const TMXPrinter::StatusBytes& status)
{
    return status[1] == TMXDeviceStatus::kSleepMark && status[2] == TMXDeviceStatus::kSleepMark
        && status[3] == TMXDeviceStatus::kSleepMark;
}

QByteArray TMXUSBIOManager::getGXXml(int, int)
{
    return {};
}

std::optional<QList<std::shared_ptr<TMXPaperInfo>>> TMXUSBIOManager::updatePaperInfo(int, int)
{
    return std::nullopt;
}
