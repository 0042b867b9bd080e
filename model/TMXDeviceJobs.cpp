/*
 * Runs the PJL and address-book exchanges on top of open, write, readSome and close, while the
 * policy supplies the limits, pauses and debug texts that differ between transports. A typical job
 * opens a service, writes a prepared request, collects the reply under a deadline, closes, and
 * hands the bytes to a parser. Each public query holds its own connection, so one that needs the
 * storage kind asks for it before opening. The calls block, some for many seconds, because the
 * device needs the connection while it stores data.
 */
#include "model/TMXDeviceJobs.h"

#include "model/TMXConstants.h"
#include "model/TMXDebugLog.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXModelNotifications.h"
#include "model/TMXPJLJob.h"
#include "model/TMXUtilityMethods.h"
#include "model/_BookRequestData.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/SDeadline.h"
#include "platform/core/NotificationCenter.h"

#include <QFile>
#include <QtEndian>

using KorvaneFramework::Common::SDeadline;

namespace {

// The follow-up jobs are built for these two kinds only; with another kind the caller stops before
// sending a second job.
bool isListedKind(int kind)
{
    return kind == TMX::kStorageDIMM || kind == TMX::kStorageHDD;
}

uint32_t replyTimeout(int32_t timeOutValue)
{
    return timeOutValue < 1 ? TMX::kBookDefaultTimeoutMs : uint32_t(timeOutValue);
}

// The most one read asks for, so that a large reply does not need a buffer of its whole size per read.
constexpr qsizetype kLargestRead = 64 * 1024;

// Multiplies in 64 bits and caps the result, so a large time-out cannot wrap round to a short one.
// Two reads of 20000 ms give 40000.
uint32_t budget(uint32_t timeoutMs, uint32_t reads)
{
    return uint32_t(std::min<uint64_t>(uint64_t(timeoutMs) * reads, UINT32_MAX));
}

void postBytesWritten(int percentage)
{
    NotificationCenter::defaultCenter().postNotificationName(
        TMX::kBytesWrittenNotification, nullptr, {{TMX::kPercentageKey, percentage}});
}

} // namespace

TMXDeviceJobs::TMXDeviceJobs(const Policy& policy) : m_policy(policy)
{ }

// Sends nothing: a successful open is the whole test. As in several methods below, close is also
// called after a failed open and has to accept that.
bool TMXDeviceJobs::isReachable()
{
    const bool opened = open(Service::PJL);
    close();
    return opened;
}

int TMXDeviceJobs::getPJLStatus()
{
    if (!open(Service::PJL)) {
        debugLine(m_policy.statusOpenError);
        return TMX::kPJLStatusUnknown;
    }
    QByteArray reply;
    // A failed write leaves the reply empty, and the parser still decides which status that means.
    if (write(TMXPJLJob::pjlStatusJob(), TMX::kPJLTimeoutMs))
        reply = readAnswer(TMX::kPJLStatusReplySize);
    else
        debugLine(m_policy.statusWriteError);
    close();
    return TMXPJLJob::readPJLStatus(reply);
}

int TMXDeviceJobs::getTargetType()
{
    const std::optional<QByteArray> reply = inquire(TMXPJLJob::targetTypeJob(), TMX::kPJLFileSysReplySize);
    return reply ? TMXPJLJob::readTargetType(*reply, m_policy.highestStorageKind) : TMX::kStorageNone;
}

// Uses two connections in turn, one for the storage kind and one for the sizes. The result is -1
// when the kind is not listed or the second inquiry could not be sent.
int TMXDeviceJobs::getAvailableMemory()
{
    const int kind = getTargetType();
    if (!isListedKind(kind))
        return -1;
    const std::optional<QByteArray> reply
        = inquire(TMXPJLJob::memorySizeJob(kind), TMXPJLJob::memorySizeReplySize(kind));
    return reply ? TMXPJLJob::readAvailableMemory(*reply, kind) : -1;
}

QVariantMap TMXDeviceJobs::getStorageInformation()
{
    const int kind = getTargetType();
    if (!isListedKind(kind))
        return {};
    const std::optional<QByteArray> reply
        = inquire(TMXPJLJob::memorySizeJob(kind), TMXPJLJob::memorySizeReplySize(kind));
    return reply ? TMXPJLJob::readStorageInformation(*reply, kind) : QVariantMap();
}

// Two exchanges share one connection: the first answer gives the listing's size, the second is
// read to exactly that size. No value means an unlisted kind, a failed exchange, or a size that is
// not positive or is above the cap.
std::optional<QStringList> TMXDeviceJobs::getPSInfo(bool forms)
{
    const int kind = getTargetType();
    if (!isListedKind(kind) || !open(Service::PJL))
        return std::nullopt;
    std::optional<QStringList> names;
    if (write(TMXPJLJob::psInfoJob(kind, forms), TMX::kPJLTimeoutMs)) {
        const int size = TMXPJLJob::readListingSize(readAnswer(TMXPJLJob::psInfoReplySize(kind)), kind);
        // A listing cut short could end in part of a name, which a deletion would then be sent.
        QByteArray listing;
        if (size > 0 && size <= TMX::kMaximumDocumentSize
            && write(TMXPJLJob::directoryListJob(kind, forms), TMX::kPJLTimeoutMs)
            && readUntil(listing, size, SDeadline(TMX::kPJLReplyBudgetMs)))
            names = TMXUtilityMethods::parsePSFontFormBytes(listing);
    }
    close();
    return names;
}

QList<std::shared_ptr<TMXMacroInfo>> TMXDeviceJobs::getMacroInfo()
{
    if (!open(Service::PJL))
        return {};
    const QByteArray reply = write(TMXPJLJob::macroInfoJob(), TMX::kPJLTimeoutMs)
        ? readList(TMX::kPJLMacroHeaderSize, &TMXPJLJob::macroInfoSize)
        : QByteArray();
    close();
    return TMXPJLJob::readMacroInfo(reply);
}

QList<std::shared_ptr<TMXFontInfo>> TMXDeviceJobs::getFontInfo()
{
    if (!open(Service::PCLFontList))
        return {};
    const QByteArray reply = write(TMXPJLJob::fontInfoJob(), TMX::kPJLTimeoutMs)
        ? readList(TMX::kPJLFontHeaderSize, &TMXPJLJob::fontInfoSize)
        : QByteArray();
    close();
    return TMXPJLJob::readFontInfo(reply);
}

bool TMXDeviceJobs::setEnableMacro(bool enable, int macroID)
{
    const bool written
        = open(Service::PJL) && write(TMXPJLJob::enableMacroJob(enable, macroID), TMX::kPJLTimeoutMs);
    close();
    return written;
}

// Both jobs are built before the connection opens, so if either cannot be built nothing is sent.
// An empty job counts as done. False does not prove that nothing was deleted, since the fonts may
// have gone out before the forms failed.
bool TMXDeviceJobs::deletePSFontForm(const QStringList& fonts, const QStringList& forms)
{
    const std::optional<QByteArray> fontJob = TMXPJLJob::deletePSFontFormJob(fonts, false);
    const std::optional<QByteArray> formJob = TMXPJLJob::deletePSFontFormJob(forms, true);
    if (!fontJob || !formJob)
        return false;
    const bool written = open(Service::PJL) && (fontJob->isEmpty() || write(*fontJob, TMX::kPJLTimeoutMs))
        && (formJob->isEmpty() || write(*formJob, TMX::kPJLTimeoutMs));
    close();
    return written;
}

bool TMXDeviceJobs::deleteFontMacro(const QList<int>& ids, const QVariantMap& commands)
{
    // The pause below lasts 30 seconds and, where the policy asks for it, follows a failed open as
    // well as a failed write.
    const bool written
        = open(Service::PJL) && write(TMXPJLJob::deleteFontMacroJob(ids, commands), TMX::kPJLTimeoutMs);
    // The device needs the connection until it has stored the change.
    if (written || m_policy.waitAfterFailedDeletion)
        waitFor(TMX::kPJLDeletionWait);
    close();
    return written;
}

void TMXDeviceJobs::printList(const QByteArray& listName)
{
    if (open(Service::PJL))
        write(TMXPJLJob::printListJob(listName), TMX::kPJLTimeoutMs);
    close();
}

void TMXDeviceJobs::resetStorageInformation()
{
    if (open(Service::PJL) && !write(TMXPJLJob::resetStorageJob(), TMX::kPJLTimeoutMs))
        debugLine(m_policy.formatError);
    close();
}

// Sends the header, the file in chunks and the closing exit sequence, all on one connection. False
// can come after part of the file has already been sent.
bool TMXDeviceJobs::writeToDevice(const QString& filePath, const QByteArray& header)
{
    if (!open(Service::PJL) || !write(header, TMX::kPJLTimeoutMs)) {
        close();
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        close();
        return false;
    }
    const qint64 size = file.size();
    // With chunks of 1460 bytes, a 4000-byte file goes out as 1460, 1460 and 1080 and reports 36,
    // 73 and 100 percent. An empty file skips the loop, and with it the division by size.
    for (qint64 sent = 0; sent < size;) {
        const QByteArray chunk = file.read(std::min<qint64>(m_policy.fileChunkSize, size - sent));
        // An empty chunk means the file could not be read as far as its size promised; without
        // this test the loop would never end.
        if (chunk.isEmpty() || !write(chunk, TMX::kPJLTimeoutMs)) {
            close();
            return false;
        }
        sent += chunk.size();
        postBytesWritten(int(sent * 100 / size));
    }
    file.close();
    const bool written = write(TMXPJLJob::uel(), TMX::kPJLTimeoutMs);
    if (written) {
        postBytesWritten(100);
        // The device needs the connection until it has stored the file.
        waitFor(TMX::kPJLDownloadWait);
    }
    close();
    return written;
}

// Writes the request, checks the reply header, and then reads as many bytes as that header
// declares. A failure, or a declared length outside the accepted range, gives an empty result.
QByteArray TMXDeviceJobs::getDirectoryData(const _BookRequestData& bookData)
{
    const _PrinterRequestData& request = bookData.getData;
    const uint32_t headerSize = request.printerToHost.length;
    if (headerSize > TMX::kMaximumDocumentSize || !open(Service::AddressBook))
        return {};
    QByteArray book;
    QByteArray header;
    if (writeBlock(request.hostToPrinter)) {
        const uint32_t timeout = replyTimeout(request.timeOutValue);
        // This deadline starts before the header is read, so the book gets whatever time the
        // header left. With the default time-out the header has 20 seconds and both together 40.
        const SDeadline deadline(budget(timeout, TMX::kBookReadReads));
        // The header is one read's answer: a silent device is given up after one time-out, not the whole
        // exchange's.
        if (readUntil(header, headerSize, SDeadline(timeout)) && isReplyHeader(header, request.printerToHost)
            && header.size() >= TMX::kBookLengthOffset + 4) {
            // Bytes 12 to 15 hold the length, so 00 00 20 00 means 8192. The range is checked
            // before any of the book is read.
            const quint32 length = qFromBigEndian<quint32>(header.constData() + TMX::kBookLengthOffset);
            if (length >= TMX::kBookMinimumLength && length <= TMX::kMaximumDocumentSize
                && !readUntil(book, length, deadline))
                book.clear();
        }
    }
    close();
    return book;
}

// Sends the request and the book, pauses, and then reads the reply in two steps with a second
// pause between them. True needs a matching header and a result of zero.
bool TMXDeviceJobs::setDirectoryData(const _BookRequestData& bookData, const QByteArray& data)
{
    const _PrinterRequestData& request = bookData.setData;
    const uint32_t headerSize = request.printerToHost.length;
    if (headerSize > TMX::kMaximumDocumentSize || !open(Service::AddressBook))
        return false;
    QByteArray reply;
    bool accepted = false;
    if (writeBlock(request.hostToPrinter) && write(data, TMX::kPJLTimeoutMs)) {
        waitFor(m_policy.bookSettlePause);
        // Only a whole reply that is the device's own says the book was stored.
        const SDeadline headerDeadline(
            budget(replyTimeout(request.timeOutValue), TMX::kBookWriteHeaderReads));
        if (readUntil(reply, headerSize, headerDeadline) && isReplyHeader(reply, request.printerToHost)) {
            waitFor(m_policy.bookResultPause);
            // The reply already holds the header, so this call waits for just the 4 bytes after
            // it. The size test that follows keeps the result at offset 16 inside the buffer: a
            // 16-byte header makes 20 bytes in all.
            accepted = readUntil(reply, qsizetype(headerSize) + TMX::kBookResultSize,
                           SDeadline(TMX::kBookResultBudgetMs))
                && headerSize >= uint32_t(TMX::kBookResultOffset)
                && qFromBigEndian<quint32>(reply.constData() + TMX::kBookResultOffset) == 0;
        }
    }
    close();
    return accepted;
}

// Compares only the bytes that the description marks as known; the others may hold anything. A
// header that is empty or all zeros is refused even when no marked byte differs.
bool TMXDeviceJobs::isReplyHeader(const QByteArray& header, const _RawBinaryData& description)
{
    if (header.size() != qsizetype(description.length))
        return false;
    const qsizetype stated
        = std::min({description.described.size(), description.dataPtr.size(), header.size()});
    for (qsizetype i = 0; i < stated; ++i) {
        if (description.described[i] && header[i] != description.dataPtr[i])
            return false;
    }
    return header.count('\0') != header.size();
}

// One job and one answer on a connection of its own. No value means the job could not be sent,
// whereas a silent device gives an empty reply.
std::optional<QByteArray> TMXDeviceJobs::inquire(const QByteArray& job, uint32_t replySize)
{
    if (!open(Service::PJL))
        return std::nullopt;
    std::optional<QByteArray> reply;
    if (write(job, TMX::kPJLTimeoutMs))
        reply = readAnswer(replySize);
    close();
    return reply;
}

QByteArray TMXDeviceJobs::readAnswer(uint32_t replySize)
{
    QByteArray reply;
    // The result is ignored on purpose: a short answer goes to the parser as it came.
    readUntil(reply, replySize, SDeadline(TMX::kPJLReplyBudgetMs), true);
    return reply;
}

// The list's length is known only from its header, so the header must be complete before wholeSize
// is asked. The first read may already bring the whole list, and then the later calls return at
// once. All reads share one 10-second budget.
QByteArray TMXDeviceJobs::readList(qsizetype headerSize, qsizetype (*wholeSize)(const QByteArray&))
{
    const SDeadline deadline(TMX::kPJLListBudgetMs);
    QByteArray reply = readSome(TMX::kPJLListReplySize, deadline.cut(TMX::kPJLTimeoutMs));
    if (reply.isEmpty() || !readUntil(reply, headerSize, deadline))
        return {};
    if (!readUntil(reply, wholeSize(reply), deadline))
        return {};
    return reply;
}

// Appends to what the buffer already holds and returns true at once if that is enough. After a
// failure the bytes received so far stay in the buffer, so the caller must drop them if a partial
// reply is no use.
bool TMXDeviceJobs::readUntil(
    QByteArray& into, qsizetype size, const SDeadline& deadline, bool stopAtAnswerEnd)
{
    while (into.size() < size) {
        // The remaining time is taken anew for each piece, so a device that trickles bytes cannot
        // stretch the total wait.
        const uint32_t wait = deadline.remainingMs();
        if (wait == 0)
            return false;
        const QByteArray piece = readSome(uint32_t(std::min(size - into.size(), kLargestRead)), wait);
        if (piece.isEmpty())
            return false;
        into += piece;
        // Only text answers ask for this stop; in binary lists and books a form feed can be
        // ordinary data.
        if (stopAtAnswerEnd && piece.contains(TMX::kPJLAnswerEnd))
            return into.size() >= size;
    }
    return true;
}

bool TMXDeviceJobs::writeBlock(const _RawBinaryData& block)
{
    // A block that claims more bytes than it holds is not sent at all; one that claims fewer is
    // sent up to its stated length.
    if (block.length > uint32_t(block.dataPtr.size()))
        return false;
    return write(block.dataPtr.left(block.length), TMX::kPJLTimeoutMs);
}

// A null line means the policy has no text for this event. The fixed format keeps percent signs in
// the text from being read as conversions.
void TMXDeviceJobs::debugLine(const char* line)
{
    if (line)
        DebugMessage("%s", line);
}

void TMXDeviceJobs::waitFor(std::chrono::milliseconds duration)
{
    KorvaneFramework::Common::ISClock::instance().sleepFor(duration);
}
