#include "model/TMXUSBStatus.h"

#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"

#include <QUrl>
#include <QUrlQuery>

QString TMXUSBStatus::getUSBPrinterNameForDeviceURI(const QString&)
{
    return {};
}

int TMXUSBStatus::getUSBPrinterStatus(TMXPrinter&)
{
    return TMXPrinterInfo::kInactive;
}

void TMXUSBStatus::updateUSBDeviceInfo(TMXPrinter& printer)
{
    if (const auto& info = printer.printerInfo()) {
        info->setVID(-1);
        info->setPID(-1);
    }
}

void TMXUSBStatus::updateDetailedStatus(TMXPrinter&)
{ }

QString TMXUSBStatus::serialNumberFromDeviceURI(const QString& deviceURI)
{
    const QUrl url(deviceURI, QUrl::TolerantMode);
    return QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
}
