// Answers of a device to the PJL queries, as the readers of both transports take them.
#include "model/TMXPJLJob.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: reading past the input is seen.
    const QByteArray reply = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TMXPJLJob::readPJLStatus(reply);
    TMXPJLJob::readTargetType(reply, 4);
    for (const int kind : {1, 2}) {
        TMXPJLJob::readAvailableMemory(reply, kind);
        TMXPJLJob::readStorageInformation(reply, kind);
        TMXPJLJob::readListingSize(reply, kind);
    }
    TMXPJLJob::macroInfoSize(reply);
    TMXPJLJob::readMacroInfo(reply);
    TMXPJLJob::fontInfoSize(reply);
    TMXPJLJob::readFontInfo(reply);
    return 0;
}
