/*
 * Asks the CUPS scheduler about print queues over IPP. Each of the two lookups opens its own
 * connection, sends its request and copies the texts out of the answer before answer and
 * connection are released, so no CUPS pointer outlives the call. queues() has queuesInAnswer() cut
 * the flat attribute list into queues, which needs no connection, and then fetches PPDs over the
 * connection it still holds. A failed request comes back as a null string or an empty list; a
 * failed PPD fetch only leaves that queue's fax mark false.
 */
#include "platform/core/PrintManager.h"

#include "platform/core/CupsHandles.h"

#include <QUrl>

#include <cstring>

#include <unistd.h>

namespace {

// Counted in UTF-8 bytes, not characters: 63 times "ü" is 126 bytes and fits, 64 times is 128 and
// does not.
constexpr int kMaximumQueueNameBytes = 127;

Cups::Http connectToScheduler()
{
    // This timeout bounds the connecting only and is in milliseconds; httpSetTimeout below bounds
    // the later reads and writes and counts seconds, 10000 / 1000.0 = 10.
    Cups::Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 PrintManager::kTimeoutMilliseconds, nullptr));
    // A scheduler that accepts and never answers must not hold the caller forever.
    if (http)
        httpSetTimeout(http.get(), PrintManager::kTimeoutMilliseconds / 1000.0, nullptr, nullptr);
    return http;
}

// The first value of the last attribute named key among attributes[first, stop), percent escapes decoded.
QString attributeValue(const QList<ipp_attribute_t*>& attributes, qsizetype first, qsizetype stop,
                       const char* key)
{
    // The loop does not stop at a match, so a repeated attribute counts with its last occurrence.
    // Attributes without a name, such as group separators, are passed over.
    ipp_attribute_t* found = nullptr;
    for (qsizetype i = first; i < stop && i < attributes.size(); ++i) {
        const char* name = ippGetName(attributes[i]);
        if (name && std::strcmp(name, key) == 0)
            found = attributes[i];
    }
    const char* value = found ? ippGetString(found, 0, nullptr) : nullptr;
    return value ? QUrl::fromPercentEncoding(QByteArray(value)) : QString();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// Any failure, from the fetch to the parsing, counts as "not a fax".
bool isFax(http_t* http, const QString& queueName)
{
    // An empty path makes cupsGetPPD3 create a temporary file and write its name here; a time of 0
    // means that no earlier copy is held, so the PPD is fetched.
    char ppdPath[1024] = "";
    time_t modified = 0;
    const QByteArray name = queueName.toUtf8();
    if (cupsGetPPD3(http, name.constData(), &modified, ppdPath, sizeof ppdPath) != HTTP_STATUS_OK)
        return false;
    const Cups::Ppd ppd(ppdOpenFile(ppdPath));
    // The temporary file is the caller's to remove. The PPD is in memory by now, and removing it
    // before the test below covers a failed parse as well.
    unlink(ppdPath);
    if (!ppd)
        return false;
    ppd_attr_t* attribute = ppdFindAttr(ppd.get(), "cupsFax", nullptr);
    return attribute && attribute->value && std::strcmp(attribute->value, "true") == 0;
}
#pragma GCC diagnostic pop

} // namespace

bool PrintManager::isPlausibleQueueName(const QString& queueId)
{
    const QByteArray name = queueId.toUtf8();
    if (name.isEmpty() || name.size() > kMaximumQueueNameBytes)
        return false;
    for (const char c : name) {
        // Unsigned, because the bytes of non-ASCII letters are 0x80 and up: as a signed char they
        // would be negative and fall under the blank test.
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
    const Cups::Http http = connectToScheduler();
    if (!http)
        return {};
    char uri[HTTP_MAX_URI];
    // The name is an argument of the format, not part of it, and is escaped on the way: a queue
    // "a%b" is asked for as "/printers/a%25b".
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
    const Cups::Ipp response(cupsDoRequest(http.get(), request, "/"));
    // IPP success codes run from 0 up to this one, so an answer that ignored or substituted
    // attributes is still used.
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
    // Decoded as the queue list decodes it, so the queue's printer is found by it.
    return text ? QUrl::fromPercentEncoding(QByteArray(text)) : QString();
}

QList<PrintManager::Queue> PrintManager::queues()
{
    const Cups::Http http = connectToScheduler();
    if (!http)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    // cupsDoRequest frees the request.
    const Cups::Ipp response(cupsDoRequest(http.get(), request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return {};

    QList<Queue> queues = queuesInAnswer(response.get());
    // By reference, as the mark is set in the list itself. The null test saves a PPD round trip
    // for queues without a device URI.
    for (Queue& queue : queues)
        queue.fax = !queue.deviceURI.isNull() && isFax(http.get(), queue.name);
    return queues;
}

QList<PrintManager::Queue> PrintManager::queuesInAnswer(ipp_t* answer)
{
    // The attributes from one "printer-name" up to the next belong to one queue, whatever the groups say.
    QList<ipp_attribute_t*> attributes;
    // Indexes into attributes, one for each queue name. With starts {3, 7} and 10 attributes the
    // queues are [3, 7) and [7, 10); what stands before the first name, such as the answer's
    // charset, belongs to no queue.
    QList<qsizetype> starts;
    for (ipp_attribute_t* attribute = ippFirstAttribute(answer); attribute;
         attribute = ippNextAttribute(answer)) {
        const char* name = ippGetName(attribute);
        if (name && std::strcmp(name, "printer-name") == 0 && ippGetValueTag(attribute) == IPP_TAG_NAME)
            starts.append(attributes.size());
        attributes.append(attribute);
    }
    QList<Queue> queues;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype first = starts[i];
        const qsizetype stop = i + 1 < starts.size() ? starts[i + 1] : attributes.size();
        const char* name = ippGetString(attributes[first], 0, nullptr);
        Queue queue;
        // The name is taken as it is, without decoding escapes, because deviceURIForQueue()
        // compares it unchanged with the id it is given.
        queue.name = name ? QString::fromUtf8(name) : QString();
        queue.deviceURI = attributeValue(attributes, first, stop, "device-uri");
        queue.info = attributeValue(attributes, first, stop, "printer-info");
        queue.makeAndModel = attributeValue(attributes, first, stop, "printer-make-and-model");
        queues.append(queue);
    }
    return queues;
}
