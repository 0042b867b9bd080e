#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class TMXFontInfo;
class TMXMacroInfo;
struct _BookRequestData;
namespace KorvaneFramework::Common {
class SDeadline;
}
struct _RawBinaryData;

// The PJL jobs and the address-book exchanges of one device, the same over every transport: each operation
// opens its own connection, makes its exchanges and closes it again, so nothing stays open between calls. A
// transport supplies the connection and the few timings in which the transports differ. Every reply is taken
// within the budget of the reads it is allowed (TMX::kPJLReplyBudgetMs and its neighbours), however slowly
// the device sends it. Every operation blocks its caller, the deletions and the file download for half a
// minute and more after their last byte (these waits go through the clock seam): call them from a worker or
// where the user waits. An object serves one thread at a time.
class TMXDeviceJobs
{
public:
    virtual ~TMXDeviceJobs() = default;
    TMXDeviceJobs(const TMXDeviceJobs&) = delete;
    TMXDeviceJobs& operator=(const TMXDeviceJobs&) = delete;

    // A connection for PJL jobs can be opened (and is closed again).
    bool isReachable();
    // 1 ready, 2 busy, 0 anything else or no answer.
    int getPJLStatus();
    // The storage that holds fonts and forms: TMX::kStorageDIMM, TMX::kStorageHDD, another kind the device
    // names, or 0 for none or no answer.
    int getTargetType();
    // The free memory of the storage; -1 when it cannot be read.
    int getAvailableMemory();
    // "TotalMemory", "AvailableMemory" and "UsedMemory" as texts; empty when they cannot be read.
    QVariantMap getStorageInformation();
    // The PostScript form (or font) names in the storage; nothing when they cannot be read.
    std::optional<QStringList> getPSFormInfo() { return getPSInfo(true); }
    std::optional<QStringList> getPSFontInfo() { return getPSInfo(false); }
    // The PCL macros and fonts; empty when none can be read.
    QList<std::shared_ptr<TMXMacroInfo>> getMacroInfo();
    QList<std::shared_ptr<TMXFontInfo>> getFontInfo();
    // Enables the macro, or disables every macro; whether the job was written.
    bool setEnableMacro(bool enable, int macroID);
    // One job for the fonts, then one for the forms; true when each non-empty list was written. A name that
    // is not safe (TMXPJLJob::isSafeName) refuses the whole operation before anything is sent.
    bool deletePSFontForm(const QStringList& fonts, const QStringList& forms);
    // One job deleting the PCL fonts or macros with the caller's command texts; whether it was written.
    // Then waits for the device to store the change.
    bool deleteFontMacro(const QList<int>& ids, const QVariantMap& commands);
    // Has the device print one of its lists ("PCLFSFONT", "PCLMACRO", "PSFSFONT").
    void printList(const QByteArray& listName);
    // Formats the storage.
    void resetStorageInformation();
    // Sends the header, the file and the closing sequence, posting "BytesWritten" with the percentage sent
    // after every chunk (on the calling thread), then waits for the device to store the file. True when
    // everything was written.
    bool writeToDevice(const QString& filePath, const QByteArray& header);
    // The device's address book; empty when it has none (a declared length below 4096) or cannot be read.
    QByteArray getDirectoryData(const _BookRequestData& bookData);
    // Writes the address book; whether the device reported success in a whole reply whose header is the one
    // its description states.
    bool setDirectoryData(const _BookRequestData& bookData, const QByteArray& data);

    // A reply header that the device's description (printerToHost) confirms: as long as stated, carrying
    // every byte the description states, and not all zero.
    static bool isReplyHeader(const QByteArray& header, const _RawBinaryData& description);

protected:
    // The device service a connection goes to.
    enum class Service {
        PJL,
        PCLFontList,
        AddressBook,
    };

    // What sets a transport apart.
    struct Policy
    {
        // The highest storage kind the PSFILESYS answer may name.
        int highestStorageKind = 0;
        // The largest piece of a downloaded file in one write.
        uint32_t fileChunkSize = 0;
        // A PCL font or macro deletion waits also when its job was not written.
        bool waitAfterFailedDeletion = false;
        // An address-book write pauses after its data and before the last 4 bytes of the device's result.
        std::chrono::milliseconds bookSettlePause {0};
        std::chrono::milliseconds bookResultPause {0};
        // Debug lines: the readiness query could not open or write (nothing when null), formatting failed.
        const char* statusOpenError = nullptr;
        const char* statusWriteError = nullptr;
        const char* formatError = nullptr;
    };

    explicit TMXDeviceJobs(const Policy& policy);

    virtual bool open(Service service) = 0;
    virtual void close() = 0;
    // Every byte within the time-out (milliseconds); no bytes succeed at once.
    virtual bool write(const QByteArray& bytes, uint32_t timeoutMs) = 0;
    // What one receive brings within the time-out, at most max bytes; empty when nothing came or the device
    // closed the connection.
    virtual QByteArray readSome(uint32_t max, uint32_t timeoutMs) = 0;

private:
    // Opens, sends the query and takes its answer as far as it came (see readAnswer); nothing when the
    // device could not be reached or asked.
    std::optional<QByteArray> inquire(const QByteArray& job, uint32_t replySize);
    // A PJL answer within one read's budget: read after read until it has replySize bytes or its closing
    // form feed, the device closes or the budget is spent. A split answer is joined; a short one is
    // taken as it came.
    QByteArray readAnswer(uint32_t replySize);
    std::optional<QStringList> getPSInfo(bool forms);
    // A list whose first bytes tell its whole size; empty when it does not arrive whole within the budget
    // of two reads.
    QByteArray readList(qsizetype headerSize, qsizetype (*wholeSize)(const QByteArray&));
    // Appends until into holds size bytes: true then; false when the device closed or the deadline passed
    // first (what came stays appended), or, with stopAtAnswerEnd, once a piece holds a PJL answer's end.
    bool readUntil(QByteArray& into, qsizetype size, const KorvaneFramework::Common::SDeadline& deadline,
        bool stopAtAnswerEnd = false);
    bool writeBlock(const _RawBinaryData& block);
    static void waitFor(std::chrono::milliseconds duration);
    static void debugLine(const char* line);

    Policy m_policy;
};
