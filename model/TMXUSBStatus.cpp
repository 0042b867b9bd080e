#include "model/TMXUSBStatus.h"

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

QString TMXUSBStatus::serialNumberFromDeviceURI(const QString& deviceURI)
{
    const QUrl url(deviceURI, QUrl::TolerantMode);
    return QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
}
