/*
 * Asks a device over SNMP for its extended command string and, when that string marks it as
 * supported, downloads its capability document over HTTP. The static entry point fills a temporary
 * object with the address, and the later steps read it from there. A failure at either stage comes
 * back as a null array, so callers can tell it from an empty document.
 */
#include "model/TMXCapXMLDownloader.h"

#include "model/HTTPDownload.h"
#include "model/TMXConstants.h"
#include "model/TMXEventWait.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinter.h"
#include "model/TMXSNMPGet.h"

QByteArray TMXCapXMLDownloader::getCapXml(const QString& address)
{
    TMXCapXMLDownloader downloader;
    downloader.setSDevNetAddress(address);
    downloader.setSDevUSBSerialNo(QString());
    return downloader.downloadCAPXmlViaNetworkPort();
}

QByteArray TMXCapXMLDownloader::downloadCAPXmlViaNetworkPort()
{
    const QString command = getExtCommandViaNetworkPort();
    if (command.isEmpty() || !TMXPrinter::isTMXSupported(command))
        return {};
    return getCapabilityXML();
}

QString TMXCapXMLDownloader::getExtCommandViaNetworkPort()
{
    return getEXTcommand();
}

QString TMXCapXMLDownloader::getEXTcommand()
{
    // Without an address no request is sent, and the empty result stops the download before HTTP.
    if (m_sDevNetAddress.isEmpty())
        return {};
    const QByteArray oid(TMX::kExtendedCommandOID);
    const std::optional<TMXSNMPGet::Answer> answer
        = TMXSNMPGet().request(m_sDevNetAddress, {oid}, kExtCommandTimeoutMs);
    if (!answer || !answer->contains(oid))
        return {};
    const QByteArray value = answer->value(oid);
    const qsizetype end = value.indexOf('\0');
    return QString::fromUtf8(end < 0 ? value : value.left(end));
}

// Drives the download as a small state machine: idle starts a request, done leaves the loop, and
// failed returns to idle until the fourth failure gives up. The run loop turns between checks, so
// a retry starts only after another pass.
QByteArray TMXCapXMLDownloader::getCapabilityXML()
{
    HTTPDownload download(TMXNetAddress::httpURL(m_sDevNetAddress, TMX::kCapXMLPath).toStdString());
    int failures = 0;
    for (;;) {
        if (download.isGetHTTPresponse() == HTTPDownload::kIdle) {
            download.setGetHTTPresponse(HTTPDownload::kRunning);
            download.getDataFromURL();
        }
        if (download.isGetHTTPresponse() == HTTPDownload::kDone)
            break;
        if (download.isGetHTTPresponse() == HTTPDownload::kFailed) {
            if (++failures >= kMaximumAttempts)
                return {};
            download.setGetHTTPresponse(HTTPDownload::kIdle);
        }
        download.runRunLoopUntil(TMXEventWait::now() + kPassLength);
    }
    // Never null, also when empty: an empty document is still one the device gave.
    return QByteArray::fromStdString(download.getResponseData());
}
