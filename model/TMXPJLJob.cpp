/*
 * Turns requests into PJL bytes and the device's answers into values, without any input or output
 * of its own. Builders compose one command line and wrap it in a job; readers take fields at fixed
 * offsets after checking the answer's length or its opening text. For macro and font lists,
 * macroInfoSize and fontInfoSize compute the length of the whole answer from its header, and
 * readMacroInfo and readFontInfo then decode it. No state is kept, so the functions can be called
 * in any order.
 */
#include "model/TMXPJLJob.h"

#include "model/TMXConstants.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// The UEL on both sides makes a job self-contained: the first puts the printer back into PJL
// whatever came before, the last ends the job.
QByteArray job(const QByteArray& commands)
{
    return TMX::kUEL + commands + TMX::kUEL;
}

// "@PJL", then one command line.
QByteArray command(const QByteArray& line)
{
    return TMX::kPJLLine + line + "\r\n";
}

const char* kindName(int kind)
{
    return kind == TMX::kStorageDIMM ? TMX::kPJLDIMM : TMX::kPJLHDD;
}

// Reads two bytes without a bounds check; the caller must know that offset + 2 lies within the
// answer.
quint16 bigEndian16(const QByteArray& bytes, qsizetype offset)
{
    return qFromBigEndian<quint16>(bytes.constData() + offset);
}

// A text field of the answer up to its first zero byte. A field that did not arrive whole is missing: the
// digits of a number cut short would read as another number.
QByteArray field(const QByteArray& reply, qsizetype offset, qsizetype size = TMX::kPJLFieldSize)
{
    if (offset + size > reply.size())
        return {};
    const QByteArray bytes = reply.mid(offset, size);
    const qsizetype end = bytes.indexOf('\0');
    // A field filled to its last byte has no zero and is taken whole.
    return end < 0 ? bytes : bytes.left(end);
}

// The number a text starts with: leading white space skipped, reading ends at the first non-digit. A field
// of 16 digits fits; longer numbers stop growing at 18 digits, so that the difference of two always fits.
qint64 leadingNumber(const QByteArray& text)
{
    constexpr qint64 kLargest = 100'000'000'000'000'000;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Below 10^17 a value has at most 17 digits, so one more digit makes 18. Further digits
        // are still consumed but dropped. Two such values differ by less than 2 × 10^18, which a
        // qint64 holds.
        if (value < kLargest)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// leadingNumber, values beyond an int clamped.
int leadingInteger(const QByteArray& text)
{
    // The limits are symmetric: 3000000000 becomes 2147483647 and its negative becomes
    // -2147483647.
    return int(std::clamp<qint64>(
        leadingNumber(text), -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

int availableOffset(int kind)
{
    return kind == TMX::kStorageDIMM ? TMX::kPJLDIMMAvailableOffset : TMX::kPJLHDDAvailableOffset;
}

} // namespace

// deletePSFontFormJob puts names into a command line without quoting, where a line break would end
// the command and a blank or "=" would be read as syntax.
TMXPJLJob::NameProblem TMXPJLJob::nameProblem(const QString& name)
{
    if (name.isEmpty())
        return NameProblem::Empty;
    // The first offending character names the problem.
    for (const QChar c : name) {
        // Tested before the ASCII limit, so that 0x7F and the control characters from 0x80 to 0x9F
        // are reported as such. A tab ends here too and not as a blank, while "é" falls through to
        // NotASCII.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return NameProblem::ControlCharacter;
        if (c.unicode() > 0x7E)
            return NameProblem::NotASCII;
        if (c == QLatin1Char(' '))
            return NameProblem::Blank;
        if (c == QLatin1Char('='))
            return NameProblem::EqualsSign;
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return NameProblem::Quote;
    }
    // Looked for last, so an offending character anywhere in the name takes precedence. Two dots
    // inside a name, as in "a..b", count as well.
    return name.contains(QLatin1String("..")) ? NameProblem::ParentFolder : NameProblem::None;
}

QByteArray TMXPJLJob::uel()
{
    return TMX::kUEL;
}

QByteArray TMXPJLJob::pjlStatusJob()
{
    return job(QByteArray(TMX::kPJLInfoStatus) + "\r\n");
}

QByteArray TMXPJLJob::targetTypeJob()
{
    return job(command(TMX::kPJLInquirePSFileSys));
}

QByteArray TMXPJLJob::memorySizeJob(int kind)
{
    return job(command(kind == TMX::kStorageDIMM ? TMX::kPJLInquirePSDIMMSize : TMX::kPJLInquirePSHDDSize));
}

uint32_t TMXPJLJob::memorySizeReplySize(int kind)
{
    return kind == TMX::kStorageDIMM ? TMX::kPJLDIMMSizeReplySize : TMX::kPJLHDDSizeReplySize;
}

QByteArray TMXPJLJob::psInfoJob(int kind, bool forms)
{
    return job(command(
        (forms ? TMX::kPJLInquirePSFormInfo : TMX::kPJLInquirePSFontInfo) + QByteArray(kindName(kind))));
}

uint32_t TMXPJLJob::psInfoReplySize(int kind)
{
    return kind == TMX::kStorageDIMM ? TMX::kPJLDIMMInfoReplySize : TMX::kPJLHDDInfoReplySize;
}

QByteArray TMXPJLJob::directoryListJob(int kind, bool forms)
{
    const QByteArray folder = kind == TMX::kStorageDIMM ? TMX::kPJLDIMMResource : TMX::kPJLHDDResource;
    return job(command(
        TMX::kPJLDirectoryList + ('"' + folder + '/' + (forms ? TMX::kPJLForms : TMX::kPJLFonts)) + '"'));
}

QByteArray TMXPJLJob::macroInfoJob()
{
    return job(command(TMX::kPJLMacroInfo));
}

QByteArray TMXPJLJob::fontInfoJob()
{
    return job(command(TMX::kPJLFontInfo));
}

QByteArray TMXPJLJob::enableMacroJob(bool enable, int macroID)
{
    // Disabling selects the fixed "no macro" number, and macroID is then ignored.
    return job(command(TMX::kPJLMacroID + QByteArray::number(enable ? macroID : TMX::kPJLNoMacroID)));
}

std::optional<QByteArray> TMXPJLJob::deletePSFontFormJob(const QStringList& names, bool forms)
{
    // One name that fails the check rejects the whole request, so no part of the list is deleted.
    // An empty list passes and gives an empty job rather than nothing.
    if (!std::all_of(names.begin(), names.end(), isSafeName))
        return std::nullopt;
    if (names.size() == 1)
        return job(
            command((forms ? TMX::kPJLPSDeleteForm : TMX::kPJLPSDeleteFont) + names.first().toUtf8()));
    QByteArray result;
    // Several names use the multi-delete command, each in a job of its own; the end marker follows
    // once, after the last.
    for (const QString& name : names)
        result += job(
            command((forms ? TMX::kPJLPSMultiDeleteForm : TMX::kPJLPSMultiDeleteFont) + name.toUtf8()));
    if (!result.isEmpty())
        result += TMX::kPJLMultiJobEnd;
    return result;
}

QByteArray TMXPJLJob::deleteFontMacroJob(const QList<int>& ids, const QVariantMap& commands)
{
    const auto text = [&](QLatin1String key) { return commands.value(key).toString().toUtf8(); };
    // Unlike command, this adds no "@PJL": the text from the map is sent as it stands, and a key
    // missing from the map gives an empty text. For id 12 the line ends in " = 12".
    const auto piece = [](const QByteArray& line, int id, const QByteArray& end = {}) {
        return TMX::kUEL + line + " = " + QByteArray::number(id) + "\r\n" + end + TMX::kUEL;
    };
    if (ids.size() == 1)
        return piece(text(TMX::kPJLSingleCommandKey), ids.first());
    const QByteArray multiple = text(TMX::kPJLMultipleCommandKey);
    QByteArray result;
    // The end command goes into the last piece, before its closing UEL. The ids 3 and 5 give two
    // pieces, and only the one for 5 carries it.
    for (qsizetype i = 0; i < ids.size(); ++i)
        result += piece(multiple, ids[i], i + 1 == ids.size() ? text(TMX::kPJLEndCommandKey) : QByteArray());
    return result;
}

QByteArray TMXPJLJob::printListJob(const QByteArray& listName)
{
    return job(command(TMX::kPJLTestPrint + listName));
}

QByteArray TMXPJLJob::resetStorageJob()
{
    return job(QByteArray(TMX::kPJLFlashFormat) + "\r\n");
}

int TMXPJLJob::readPJLStatus(const QByteArray& reply)
{
    if (!reply.startsWith(TMX::kPJLInfoStatus))
        return TMX::kPJLStatusUnknown;
    const qsizetype ready = reply.indexOf(TMX::kPJLReady);
    const qsizetype busy = reply.indexOf(TMX::kPJLBusy);
    if (ready < 0 && busy < 0)
        return TMX::kPJLStatusUnknown;
    // The word that comes first decides: ready at 20 and busy at 35 reads as ready. The test for
    // ready >= 0 is needed because a missing word has position -1, which would otherwise count as
    // the earlier one.
    if (busy < 0 || (ready >= 0 && ready < busy))
        return TMX::kPJLStatusReady;
    return TMX::kPJLStatusBusy;
}

int TMXPJLJob::readTargetType(const QByteArray& reply, int highestKind)
{
    // "<=" makes sure that the byte at the offset itself has arrived.
    if (reply.size() <= TMX::kPJLFileSysKindOffset || !reply.startsWith(TMX::kPJLInquirePSFileSys))
        return TMX::kStorageNone;
    const char kind = reply[TMX::kPJLFileSysKindOffset];
    // The kind is a digit character. With a highestKind of 2, '1' and '2' are accepted and '3'
    // gives kStorageNone.
    return kind >= '1' && kind <= '0' + highestKind ? kind - '0' : TMX::kStorageNone;
}

int TMXPJLJob::readAvailableMemory(const QByteArray& reply, int kind)
{
    // An answer too short for the field gives -1, while a whole field that does not start with a
    // number gives 0.
    if (reply.size() < availableOffset(kind) + TMX::kPJLFieldSize)
        return -1;
    return leadingInteger(field(reply, availableOffset(kind)));
}

QVariantMap TMXPJLJob::readStorageInformation(const QByteArray& reply, int kind)
{
    const bool dimm = kind == TMX::kStorageDIMM;
    if (!reply.startsWith(dimm ? TMX::kPJLInquirePSDIMMSize : TMX::kPJLInquirePSHDDSize))
        return {};
    const QByteArray total
        = field(reply, dimm ? TMX::kPJLDIMMTotalOffset : TMX::kPJLHDDTotalOffset).trimmed();
    const QByteArray available = field(reply, availableOffset(kind)).trimmed();
    QVariantMap result;
    if (!total.isEmpty())
        result.insert(TMX::kTotalMemoryKey, QString::fromUtf8(total));
    if (!available.isEmpty())
        result.insert(TMX::kAvailableMemoryKey, QString::fromUtf8(available));
    // Used memory is computed only when both fields arrived: "1000" in total and "400" available
    // give "600". The other two entries keep the device's own text.
    if (!total.isEmpty() && !available.isEmpty())
        result.insert(TMX::kUsedMemoryKey, QString::number(leadingNumber(total) - leadingNumber(available)));
    return result;
}

int TMXPJLJob::readListingSize(const QByteArray& reply, int kind)
{
    // A field that did not arrive whole reads as 0.
    return leadingInteger(field(
        reply, kind == TMX::kStorageDIMM ? TMX::kPJLDIMMListingSizeOffset : TMX::kPJLHDDListingSizeOffset)
                              .trimmed());
}

// Needs the header only: its bytes 2 and 3 hold the number of macros, high byte first, so 00 03
// means the header plus three ids. 0 says that the header is not complete yet.
qsizetype TMXPJLJob::macroInfoSize(const QByteArray& head)
{
    if (head.size() < TMX::kPJLMacroHeaderSize)
        return 0;
    return TMX::kPJLMacroHeaderSize + qsizetype(bigEndian16(head, 2)) * TMX::kPJLMacroIDSize;
}

// The font header has its count in the first two bytes, where the macro header has the enabled id.
qsizetype TMXPJLJob::fontInfoSize(const QByteArray& head)
{
    if (head.size() < TMX::kPJLFontHeaderSize)
        return 0;
    return TMX::kPJLFontHeaderSize + qsizetype(bigEndian16(head, 0)) * TMX::kPJLFontRecordSize;
}

QList<std::shared_ptr<TMXMacroInfo>> TMXPJLJob::readMacroInfo(const QByteArray& reply)
{
    QList<std::shared_ptr<TMXMacroInfo>> result;
    if (reply.size() < TMX::kPJLMacroHeaderSize)
        return result;
    const quint16 enabled = bigEndian16(reply, 0);
    const int count = bigEndian16(reply, 2);
    for (int i = 0; i < count; ++i) {
        const qsizetype offset = TMX::kPJLMacroHeaderSize + qsizetype(i) * TMX::kPJLMacroIDSize;
        // The count is the device's claim; an answer cut short yields the records that arrived
        // whole.
        if (offset + TMX::kPJLMacroIDSize > reply.size())
            break;
        auto macro = std::make_shared<TMXMacroInfo>();
        macro->setMacroID(bigEndian16(reply, offset));
        // When the enabled id matches no listed macro, none is marked.
        macro->setIsEnabled(macro->macroID() == enabled);
        result.append(std::move(macro));
    }
    return result;
}

QList<std::shared_ptr<TMXFontInfo>> TMXPJLJob::readFontInfo(const QByteArray& reply)
{
    QList<std::shared_ptr<TMXFontInfo>> result;
    if (reply.size() < TMX::kPJLFontHeaderSize)
        return result;
    const int count = bigEndian16(reply, 0);
    for (int i = 0; i < count; ++i) {
        const qsizetype offset = TMX::kPJLFontHeaderSize + qsizetype(i) * TMX::kPJLFontRecordSize;
        if (offset + TMX::kPJLFontRecordSize > reply.size())
            break;
        auto font = std::make_shared<TMXFontInfo>();
        // The cast keeps an index above 127 positive where char is signed: 200 would otherwise
        // become -56.
        font->setIndex(quint8(reply[offset]));
        font->setFontID(bigEndian16(reply, offset + 1));
        // Both text offsets count from the start of the record, not of the answer.
        font->setTypeFace(QString::fromUtf8(
            field(reply, offset + TMX::kPJLFontTypeFaceOffset, TMX::kPJLFontTypeFaceSize)));
        font->setSymbolSet(QString::fromUtf8(
            field(reply, offset + TMX::kPJLFontSymbolSetOffset, TMX::kPJLFontSymbolSetSize)));
        result.append(std::move(font));
    }
    return result;
}
