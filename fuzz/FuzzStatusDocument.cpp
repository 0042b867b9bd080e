// The status document readers: the first 8 bytes are the device status, the rest the document.
#include "model/TMXGxXMLParser.h"
#include "model/TMXInkTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Zeroed first because the input may be shorter than the status: 3 bytes fill three entries,
    // leave the others zero and give an empty document.
    TMXPrinter::StatusBytes status {};
    const size_t statusSize = std::min(size, status.size());
    std::copy(data, data + statusSize, status.begin());
    const QByteArray document(
        reinterpret_cast<const char*>(data + statusSize), qsizetype(size - statusSize));
    TMXGxXMLParser::getStatusForStatusCode(status, document);
    TMXGxXMLParser::getStatusNodeStatusCode(status, document);
    TMXGxXMLParser::getTraySensorInformation(document);
    TMXGxXMLParser::getPaperSizeFrom(document, true);
    TMXGxXMLParser::getPaperSizeFrom(document, false);
    TMXInkTool().getTonerIDList(QString(), document);
    // Latin-1 maps every byte to one character, so no byte is replaced or merged before the
    // converter sees it.
    GxXMLRoutines::convertByteStringToBinary(QString::fromLatin1(document));
    return 0;
}
