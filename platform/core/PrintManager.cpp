#include "platform/core/PrintManager.h"

#include <cups/cups.h>

#include <memory>

namespace {

constexpr int kMaximumQueueNameBytes = 127;

struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

} // namespace

bool PrintManager::isPlausibleQueueName(const QString& queueId)
{
    const QByteArray name = queueId.toUtf8();
    if (name.isEmpty() || name.size() > kMaximumQueueNameBytes)
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '/' || c == '#')
            return false;
    }
    return true;
}

QString PrintManager::deviceURIForQueue(const QString& queueId)
{
    if (!isPlausibleQueueName(queueId))
        return {};
    std::unique_ptr<http_t, HttpClose> http(httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMilliseconds, nullptr));
    if (!http)
        return {};
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", queueId.toUtf8().constData())
        != HTTP_URI_STATUS_OK)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kAttributes[] = {"device-uri", "printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  kAttributes);
    // cupsDoRequest frees the request.
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return {};
    // The scheduler finds queues without regard to case; the queue asked for is the one of exactly that
    // name.
    ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    const char* nameText = name ? ippGetString(name, 0, nullptr) : nullptr;
    if (!nameText || QString::fromUtf8(nameText) != queueId)
        return {};
    ipp_attribute_t* deviceURI = ippFindAttribute(response.get(), "device-uri", IPP_TAG_URI);
    const char* text = deviceURI ? ippGetString(deviceURI, 0, nullptr) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}
