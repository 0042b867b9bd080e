/*
 * Checks the selected printer and the file, builds the job header and hands the path to the USB or
 * network writer.
 */
#include "features/storage/TMXFileSender.h"

#include "model/TMXConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"

#include <QFileInfo>

void TMXFileSender::sendFileWithPath(const QString& path, const QByteArray& header)
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    const QFileInfo file(path);
    // Any missing piece ends the call silently; the caller gets no result.
    if (!printer || !printer->printerInfo() || !file.isFile() || !file.isReadable())
        return;
    const QByteArray jobHeader = QByteArray(TMX::kUEL) + TMX::kPJLLine + header;
    const TMXPrinterInfo& info = *printer->printerInfo();
    // A printer without a device configuration takes the network route.
    if (printer->deviceConfig() && printer->deviceConfig()->isUSB())
        TMXUSBIOManager::writeToDevice(info.VID(), info.PID(), path, jobHeader, info.serialNumber());
    else
        TMXSNMPDeviceInfo::writeToDevice(info.primaryIPAddress(), path, jobHeader);
}
