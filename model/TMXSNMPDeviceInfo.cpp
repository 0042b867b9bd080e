#include "model/TMXSNMPDeviceInfo.h"

#include "model/TMXConstants.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXNetworkDeviceJobs.h"
#include "model/TMXPrinterInfo.h"

QString TMXSNMPDeviceInfo::getValueForOID(const QString&, const QString&, const QString&)
{
    return {};
}

int TMXSNMPDeviceInfo::getPrinterStatus(TMXPrinter&)
{
    return TMXPrinterInfo::kInactive;
}

int TMXSNMPDeviceInfo::getPJLStatus(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getPJLStatus();
}

int TMXSNMPDeviceInfo::getTargetType(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getTargetType();
}

int TMXSNMPDeviceInfo::getAvailableMemory(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getAvailableMemory();
}

QVariantMap TMXSNMPDeviceInfo::getStorageInformation(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getStorageInformation();
}

QList<std::shared_ptr<TMXMacroInfo>> TMXSNMPDeviceInfo::getMacroInfo(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getMacroInfo();
}

QList<std::shared_ptr<TMXFontInfo>> TMXSNMPDeviceInfo::getFontInfo(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getFontInfo();
}

bool TMXSNMPDeviceInfo::setEnableMacro(bool enable, const QString& IPAddress, int macroID)
{
    return TMXNetworkDeviceJobs(IPAddress).setEnableMacro(enable, macroID);
}

bool TMXSNMPDeviceInfo::deletePSFontForm(
    const QStringList& fonts, const QStringList& forms, const QString& IPAddress)
{
    return TMXNetworkDeviceJobs(IPAddress).deletePSFontForm(fonts, forms);
}

bool TMXSNMPDeviceInfo::deleteFontMacro(
    const QList<int>& ids, const QString& IPAddress, const QVariantMap& commands)
{
    return TMXNetworkDeviceJobs(IPAddress).deleteFontMacro(ids, commands);
}

void TMXSNMPDeviceInfo::printList(const QString& ipAddress, const QByteArray& command)
{
    TMXNetworkDeviceJobs(ipAddress).printList(command);
}

void TMXSNMPDeviceInfo::resetStorageInformation(const QString& ipAddress)
{
    TMXNetworkDeviceJobs(ipAddress).resetStorageInformation();
}

bool TMXSNMPDeviceInfo::writeToDevice(
    const QString& ipAddress, const QString& filePath, const QByteArray& header)
{
    return TMXNetworkDeviceJobs(ipAddress).writeToDevice(filePath, header);
}

QByteArray TMXSNMPDeviceInfo::getDirectoryData(const QString& ipAddress, const _BookData& bookData)
{
    return TMXNetworkDeviceJobs(ipAddress).getDirectoryData(bookData);
}

bool TMXSNMPDeviceInfo::setDirectoryData(
    const QString& ipAddress, const _BookData& bookData, const QByteArray& dataBuffer)
{
    return TMXNetworkDeviceJobs(ipAddress).setDirectoryData(bookData, dataBuffer);
}
