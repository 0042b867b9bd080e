#include "model/TMXSNMPDeviceInfo.h"

#include "model/TMXPrinterInfo.h"

QString TMXSNMPDeviceInfo::getValueForOID(const QString&, const QString&, const QString&)
{
    return {};
}

int TMXSNMPDeviceInfo::getPrinterStatus(TMXPrinter&)
{
    return TMXPrinterInfo::kInactive;
}
