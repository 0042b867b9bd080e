#include "model/TMXPrinterEnumerator.h"

#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBStatus.h"
#include "platform/core/Bundle.h"
#include "platform/core/PrintManager.h"
#include "platform/core/PropertyList.h"

#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dns_sd.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QStringList kServiceTypes{QStringLiteral("_printer._tcp."), QStringLiteral("_ipp._tcp."),
                                QStringLiteral("_pdl-datastream._tcp.")};

// The finished-record counter and the name-resolution workers' hand-over. A worker of an enumeration whose
// wait is over (an older generation) writes nothing.
std::mutex gCountMutex;
std::condition_variable gCountChanged;
int gPrinterCount = 0;
quint64 gGeneration = 0;

void raisePrinterCount()
{
    std::lock_guard lock(gCountMutex);
    ++gPrinterCount;
    gCountChanged.notify_all();
}

bool isNetworkScheme(const QString& scheme)
{
    return scheme == QLatin1String("ipp") || scheme == QLatin1String("lpd") || scheme == QLatin1String("socket");
}

// Runs task(0) to task(count - 1) on at most TMXPrinterEnumerator::kDeviceReadWorkers threads, the calling
// one among them, and returns when all have run. Each task touches only what its index names.
void forEachConcurrently(qsizetype count, const std::function<void(qsizetype)>& task)
{
    std::atomic<qsizetype> next {0};
    const auto work = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::thread> workers;
    const qsizetype helpers = std::min<qsizetype>(count, TMXPrinterEnumerator::kDeviceReadWorkers) - 1;
    for (qsizetype i = 0; i < helpers; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace

bool isVendorPrinter(const QString& identity)
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (identity.isNull() || vendor.isEmpty())
        return false;
    if (identity.startsWith(vendor))
        return vendor == TMX::kVendorVorn ? TMXPrinterEnumerator::isVornPrinterSupportedByNXM(identity) : true;
    return identity.startsWith(QStringLiteral("MFG:") + vendor);
}

bool isValidDeviceUrl(const QString& deviceURI)
{
    if (deviceURI.isNull())
        return false;
    const QString vendor = TMXApplicationData::getVendorName();
    if (!vendor.isEmpty() && deviceURI.contains(vendor, Qt::CaseInsensitive))
        return true;
    const std::optional<QVariantList> entries = TMXApplicationData::readAddressTable();
    return entries && TMXApplicationData::isItemPresent(deviceURI, *entries);
}

QString getServiceType(const QString& host)
{
    for (const QString& type : kServiceTypes)
        if (host.contains(type))
            return type;
    return {};
}

QString getServiceName(const QString& host)
{
    const QString type = getServiceType(host);
    if (type.isNull())
        return {};
    return host.left(std::max<qsizetype>(0, host.indexOf(type) - 1));
}

QString getServiceDomain(const QString& host)
{
    const QString type = getServiceType(host);
    if (type.isNull())
        return {};
    return host.mid(host.indexOf(type) + type.size());
}

namespace {

// What a resolution hands its callback: where the addresses go, and whether an answer came at all.
struct Resolution
{
    QStringList* addresses = nullptr;
    bool answered = false;
};

void DNSSD_API resolve_callback(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error,
                                const char*, const char* hostTarget, uint16_t, uint16_t, const unsigned char*,
                                void* context)
{
    auto* resolution = static_cast<Resolution*>(context);
    if (!resolution)
        return;
    resolution->answered = true;
    if (error != kDNSServiceErr_NoError || !hostTarget || !resolution->addresses)
        return;
    // The target is fully qualified ("host.local."); the system's host table knows its names without the
    // root's dot.
    QByteArray target(hostTarget);
    if (target.size() > 1 && target.endsWith('.'))
        target.chop(1);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(target.constData(), nullptr, &hints, &found) != 0)
        return;
    QStringList* addresses = resolution->addresses;
    bool haveIPv6 = false;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = "";
        if (entry->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text);
        } else if (entry->ai_family == AF_INET6 && !haveIPv6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr, text, sizeof text);
            haveIPv6 = true;
        }
        if (text[0] && !addresses->contains(QString::fromLatin1(text)))
            addresses->append(QString::fromLatin1(text));
    }
    freeaddrinfo(found);
}

// What stands between a URL's "://" and its path or query, as the text holds it.
QString authorityOfURL(const QString& url)
{
    qsizetype start = url.indexOf(QLatin1String("://"));
    start = start < 0 ? 0 : start + 3;
    qsizetype end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?')}) {
        const qsizetype at = url.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    return url.mid(start, end - start);
}

// The host of a URL as its text holds it, percent escapes decoded. A service instance name may hold
// blanks, parentheses and any other character that a host name may not, so it is not parsed as one.
QString hostOfURL(const QString& url)
{
    return QUrl::fromPercentEncoding(authorityOfURL(url).toUtf8());
}

} // namespace

QStringList getIPAddress(const QString& urlText, std::chrono::seconds timeout)
{
    QStringList addresses;
    const QString scheme = QUrl(urlText, QUrl::TolerantMode).scheme();
    if (!isNetworkScheme(scheme) && scheme != QLatin1String("mdns") && scheme != QLatin1String("dnssd"))
        return addresses;
    const QString host = hostOfURL(urlText);
    const QString type = getServiceType(host);
    if (type.isNull())
        return addresses;

    setenv("AVAHI_COMPAT_NOWARN", "1", 0);
    Resolution resolution{&addresses};
    DNSServiceRef resolve = nullptr;
    if (DNSServiceResolve(&resolve, 0, kDNSServiceInterfaceIndexAny, getServiceName(host).toUtf8().constData(),
                          type.toUtf8().constData(), getServiceDomain(host).toUtf8().constData(),
                          resolve_callback, &resolution) != kDNSServiceErr_NoError)
        return addresses;
    // The daemon's library wakes its socket for its own traffic too: results are processed until the
    // answer has come or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd descriptor{DNSServiceRefSockFD(resolve), POLLIN, 0};
    while (descriptor.fd >= 0 && !resolution.answered) {
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0
            || DNSServiceProcessResult(resolve) != kDNSServiceErr_NoError)
            break;
    }
    DNSServiceRefDeallocate(resolve);
    return addresses;
}

QString TMXPrinterEnumerator::getIPAddressFromURI(const QString& deviceURI)
{
    // The port of "socket://host:9100" stays in the URI, but SNMP and HTTP reach the device's own ports.
    return TMXNetAddress::hostWithoutPort(authorityOfURL(deviceURI));
}

bool TMXPrinterEnumerator::isVornPrinterSupportedByNXM(const QString& identity)
{
    const QString listPath = Bundle::main().pathForResource(TMX::kSupportedVornPrintersResource, TMX::kPlistType);
    if (listPath.isNull())
        return false;
    for (const QVariant& entry : PropertyList::readFile(listPath).toList()) {
        const QString model = entry.toString();
        if (!model.isEmpty() && identity.contains(model))
            return true;
    }
    return false;
}

void TMXPrinterEnumerator::getSystemPrintersInArray(TMXPrinterArray& printers)
{
    quint64 generation = 0;
    {
        std::lock_guard lock(gCountMutex);
        gPrinterCount = 0;
        generation = gGeneration;
    }
    struct Queue
    {
        QString name;
        QString deviceURI;
        QString scheme;
        QString host;
        QString identity;
        std::shared_ptr<TMXPrinter> printer;
    };
    QList<Queue> queues;
    for (const PrintManager::Queue& listed : PrintManager::queues()) {
        if (listed.deviceURI.isNull() || listed.fax)
            continue;
        Queue queue;
        queue.name = listed.name;
        queue.deviceURI = listed.deviceURI;
        queue.scheme = QUrl(queue.deviceURI, QUrl::TolerantMode).scheme();
        if (isNetworkScheme(queue.scheme))
            queue.host = getIPAddressFromURI(queue.deviceURI);
        auto printer = std::make_shared<TMXPrinter>();
        printer->setPrinterName(listed.info);
        printer->setPrinterID(queue.name);
        printer->setPrinterKind(listed.makeAndModel);
        printer->setPrinterDeviceURL(queue.deviceURI);
        queue.printer = printer;
        queues.append(queue);
    }

    // Every queue's identity at once: a device that does not answer holds up no other.
    // Raw access: the workers must not touch the list itself.
    Queue* const asked = queues.data();
    forEachConcurrently(queues.size(), [asked](qsizetype i) {
        Queue& queue = asked[i];
        if (queue.scheme == QLatin1String("usb"))
            queue.identity = TMXUSBStatus::getUSBPrinterNameForDeviceURI(queue.deviceURI);
        else if (isNetworkScheme(queue.scheme) && !queue.host.isEmpty())
            queue.identity
                = TMXSNMPDeviceInfo::getValueForOID(TMX::kDeviceIDOID, queue.host, TMX::kStringType);
        else if (!isNetworkScheme(queue.scheme) && !queue.scheme.isEmpty())
            queue.identity = queue.name;
    });

    QList<Queue> kept;
    for (Queue& queue : queues) {
        if (!isVendorPrinter(queue.identity) && !isValidDeviceUrl(queue.deviceURI))
            continue;
        if (queue.scheme.isEmpty())
            continue;
        auto info = std::make_shared<TMXPrinterInfo>();
        auto config = std::make_shared<TMXDeviceConfig>();
        queue.printer->setPrinterInfo(info);
        queue.printer->setDeviceConfig(config);
        if (queue.scheme == QLatin1String("usb")) {
            info->setIpAddressArray({TMX::kUSBPortAddress});
            config->setIsUSB(true);
        } else if (isNetworkScheme(queue.scheme)) {
            info->setIpAddressArray(queue.host.isEmpty() ? QStringList() : QStringList {queue.host});
        }
        kept.append(queue);
    }

    // Then every kept queue's state at once; a Bonjour queue's host is resolved by a worker of its own.
    Queue* const read = kept.data();
    forEachConcurrently(kept.size(), [read](qsizetype i) {
        Queue& queue = read[i];
        TMXPrinter& printer = *queue.printer;
        if (queue.scheme == QLatin1String("usb")) {
            printer.printerInfo()->setPrinterStatus(TMXUSBStatus::getUSBPrinterStatus(printer));
            raisePrinterCount();
        } else if (isNetworkScheme(queue.scheme)) {
            printer.printerInfo()->setPrinterStatus(TMXSNMPDeviceInfo::getPrinterStatus(printer));
            raisePrinterCount();
        }
    });
    for (const Queue& queue : kept) {
        if (queue.scheme != QLatin1String("usb") && !isNetworkScheme(queue.scheme))
            std::thread(&TMXPrinterEnumerator::getIP, queue.printer, generation).detach();
        printers.append(queue.printer);
    }
}

void TMXPrinterEnumerator::getIP(std::shared_ptr<TMXPrinter> printer, quint64 generation)
{
    // The record holds the URI with its escapes decoded; they are added again for the parse.
    const QString url = QString::fromLatin1(
        QUrl::toPercentEncoding(printer->printerDeviceURL(), QByteArrayLiteral(":/?")));
    const QStringList addresses = getIPAddress(url, std::chrono::seconds(1));
    std::lock_guard lock(gCountMutex);
    // The enumeration that started this worker may have stopped waiting; its list is no longer ours to touch.
    if (generation != gGeneration)
        return;
    printer->printerInfo()->setIpAddressArray(addresses);
    ++gPrinterCount;
    gCountChanged.notify_all();
}

TMXPrinterArray TMXPrinterEnumerator::getPrinters()
{
    TMXPrinterArray printers;
    getSystemPrintersInArray(printers);
    {
        std::unique_lock lock(gCountMutex);
        gCountChanged.wait_for(lock, kResolutionWaitLimit,
                               [&] { return gPrinterCount >= printers.size(); });
        gPrinterCount = 0;
        ++gGeneration;
    }
    forEachConcurrently(printers.size(), [&printers](qsizetype i) {
        TMXPrinter& printer = *printers.at(i);
        if (printer.deviceConfig()->isUSB())
            return;
        TMXPrinterInfo& info = *printer.printerInfo();
        // A device the enumeration already read and found silent is not waited for a second time: a
        // switched-off printer would hold up the whole list for another round of time-outs.
        const bool readSilent = info.printerStatus() == TMXPrinterInfo::kInactive
            && isNetworkScheme(QUrl(printer.printerDeviceURL(), QUrl::TolerantMode).scheme());
        if (!info.ipAddressArray().isEmpty()) {
            if (readSilent)
                return;
            info.setPrinterStatus(TMXSNMPDeviceInfo::getPrinterStatus(printer));
        } else {
            info.appendIpAddress(TMX::kUnknownAddress);
            info.setPrinterStatus(TMXPrinterInfo::kInactive);
        }
    });
    return printers;
}
