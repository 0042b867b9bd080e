/*
 * Decodes bracketed hexadecimal text into a caller's buffer, one byte for each piece, with bad
 * digits turned into fixed values instead of an error.
 */
#include "app/shell/TMXHexConversion.h"

#include <QStringList>

namespace {

const QString kDigits = QStringLiteral("0123456789ABCDEF");

} // namespace

uint8_t convertHexStringToChar(const QString& text)
{
    if (text.size() != 2)
        return 0;
    // Only upper-case digits are found: "1B" gives 1 and 11, so 0x1B, while "1b" gives 0xFF and
    // "G1" gives 0xF1.
    const qsizetype high = kDigits.indexOf(text.at(0));
    const qsizetype low = kDigits.indexOf(text.at(1));
    if (low < 0)
        return 0xFF;
    return uint8_t(((high < 0 ? 15 : high) << 4) | low);
}

std::size_t convertByteStringToBinary(const QString& text, std::span<uint8_t> buffer)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isBracket = [](QChar c) { return c == QLatin1Char('[') || c == QLatin1Char(']'); };
    while (start < end && isBracket(text.at(start)))
        ++start;
    while (end > start && isBracket(text.at(end - 1)))
        --end;
    // "[1B][2C]" has become "1B][2C" and splits into "1B" and "2C". An empty text still splits
    // into one empty piece, which writes a single 0 byte if the buffer has room.
    const QStringList pieces = text.mid(start, end - start).split(QStringLiteral("]["));
    std::size_t written = 0;
    for (const QString& piece : pieces) {
        if (written == buffer.size())
            break;
        buffer[written++] = convertHexStringToChar(piece.toUpper());
    }
    return written;
}
