/*
 * Plays the PJL side of a simulated printer from state that tests set. serve() collects the bytes
 * of a connection, cuts them into job-accounting requests or text lines, and gets a reply from
 * jobAccountingAnswer() or answer(). The setters and both answer functions lock m_mutex, so a test
 * can change the state while a connection is served. Replies are built under the lock and sent
 * after it is released, with the fault in force at that moment. listing() takes no lock itself and
 * relies on its caller to hold it.
 */
#include "tests/support/PjlResponder.h"

#include <algorithm>
#include <chrono>

namespace nexolt::testsupport {
namespace {

constexpr std::string_view kUEL = "\x1B%-12345X";
// A job-accounting request: its first two bytes and its size.
constexpr std::string_view kJobAccountingSignature = "\x1B\x91";
constexpr size_t kJobAccountingRequestSize = 193;
// The payload of the device's reply: the counters, then the permission and limit bytes at 68 and 74.
constexpr size_t kJobAccountingPayloadSize = 80;
// Bytes of a download that hold no line end are dropped beyond this.
constexpr size_t kLineCap = 1 << 20;

// A number right-aligned in a 16-character field, as the device pads it.
std::string field(uint64_t value)
{
    // 512 becomes 13 spaces and "512". A number of more than 16 digits is kept whole, which makes
    // the field longer.
    std::string text = std::to_string(value);
    return std::string(text.size() < 16 ? 16 - text.size() : 0, ' ') + text;
}

void appendBigEndian16(std::string& bytes, uint16_t value)
{
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value & 0xFF);
}

// Writes value big-endian into bytes at offset.
void putBigEndian32(std::string& bytes, size_t offset, int32_t value)
{
    // Going through the unsigned type gives negative numbers their two's complement bytes: -1 is
    // written as FF FF FF FF.
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The text padded with zero bytes (or cut) to size.
std::string fixed(const std::string& text, size_t size)
{
    std::string result = text.substr(0, size);
    result.resize(size, '\0');
    return result;
}

} // namespace

void PjlResponder::serve(TcpConnection& connection)
{
    // Holds what has arrived but is not yet complete, since a request or line may be spread over
    // several reads.
    std::string pending;
    for (;;) {
        // A download keeps its connection quiet for a long while after its last byte.
        const std::string chunk = connection.read(65536, std::chrono::hours(1));
        if (chunk.empty())
            return;
        pending += chunk;
        // This test comes before the search for line ends because a binary request may contain a
        // '\n' byte. The second byte tells it from the UEL, which also starts with an escape.
        if (pending.starts_with(kJobAccountingSignature)) {
            if (pending.size() < kJobAccountingRequestSize)
                continue;
            const std::string reply
                = jobAccountingAnswer(std::string_view(pending).substr(0, kJobAccountingRequestSize));
            pending.erase(0, kJobAccountingRequestSize);
            // An empty reply means that the device stays quiet: the request is consumed and the
            // connection stays open.
            if (!reply.empty() && !sendWithFault(connection.channel(), reply, fault()))
                return;
            continue;
        }
        size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string_view line(pending.data(), end);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            // The UEL may stand in front of a command on the same line, even repeatedly. It is
            // removed so that answer() sees the bare "@PJL ..." text.
            while (line.starts_with(kUEL))
                line.remove_prefix(kUEL.size());
            // The line is a view into pending, so it must be answered before the erase below
            // invalidates it.
            const std::optional<std::string> reply = answer(line);
            pending.erase(0, end + 1);
            if (reply && !sendWithFault(connection.channel(), *reply, fault()))
                return;
        }
        if (pending.size() > kLineCap)
            pending.clear();
    }
}

// While these bytes are not empty they answer every accounting request as they stand, whatever
// accounts exist. An empty string brings the accounts back into use.
void PjlResponder::setJobAccountingReply(std::string bytes)
{
    std::lock_guard lock(m_mutex);
    m_jobAccountingReply = std::move(bytes);
}

void PjlResponder::addJobAccount(
    const std::string& id, const std::string& password, const JobAccountingQuotas& quotas)
{
    std::lock_guard lock(m_mutex);
    m_jobAccounts.push_back({id, password, quotas});
}

std::string PjlResponder::jobAccountingPayload(const JobAccountingQuotas& quotas, size_t size)
{
    std::string bytes(kJobAccountingPayloadSize, '\0');
    // The permission and limit bytes list colour print before mono copy.
    constexpr size_t kFlagIndex[] = {0, 2, 1, 3, 4, 5};
    // For mode 1 the total goes to bytes 12 to 15, the used count to 16 to 19, the permission to
    // byte 70 and the limit flag to byte 76.
    for (size_t mode = 0; mode < quotas.size(); ++mode) {
        putBigEndian32(bytes, 4 + 8 * mode, quotas[mode].total);
        putBigEndian32(bytes, 8 + 8 * mode, quotas[mode].used);
        bytes[68 + kFlagIndex[mode]] = quotas[mode].permitted ? 1 : 0;
        bytes[74 + kFlagIndex[mode]] = quotas[mode].limited ? 1 : 0;
    }
    // The size is applied only after filling, so a smaller one gives a cut-off payload and a
    // larger one is padded with zero bytes.
    bytes.resize(size, '\0');
    return bytes;
}

std::string PjlResponder::jobAccountingFrame(const std::string& payload, int32_t declared)
{
    std::string frame(16, '\0');
    frame[0] = kJobAccountingSignature[0];
    frame[1] = kJobAccountingSignature[1];
    // Bytes 12 to 15 hold the payload length, 00 00 00 50 for 80 bytes. A declared length of zero
    // or more is written instead of the real one, so a test can build a frame whose length does
    // not match.
    putBigEndian32(frame, 12, declared < 0 ? int32_t(payload.size()) : declared);
    return frame + payload;
}

std::string PjlResponder::jobAccountingAnswer(std::string_view request) const
{
    // The ID and the password, each up to its first zero byte.
    const auto text = [request](size_t offset, size_t size) {
        const std::string_view field = request.substr(offset, size);
        return std::string(field.substr(0, field.find('\0')));
    };
    // The ID takes bytes 16 to 47 and the password bytes 48 to 175, both inside the 193 bytes that
    // serve() passes.
    const std::string id = text(16, 32);
    const std::string password = text(48, 128);
    std::lock_guard lock(m_mutex);
    if (m_silent)
        return {};
    if (!m_jobAccountingReply.empty())
        return m_jobAccountingReply;
    if (m_jobAccounts.empty())
        return {};
    JobAccountingQuotas quotas;
    // An unknown ID or a wrong password still gets a well-formed frame, but one with no mode
    // permitted. Only a device without accounts does not answer.
    for (JobAccountingQuota& quota : quotas)
        quota.permitted = false;
    // The loop does not stop at a match, so of two accounts with the same ID and password the one
    // added last counts.
    for (const JobAccount& account : m_jobAccounts) {
        if (account.id == id && account.password == password)
            quotas = account.quotas;
    }
    return jobAccountingFrame(jobAccountingPayload(quotas));
}

std::optional<std::string> PjlResponder::answer(std::string_view line) const
{
    std::lock_guard lock(m_mutex);
    if (m_silent)
        return std::nullopt;
    // Scripted answers come before the built-in ones, so a test can override any command or add an
    // unknown one. Silence takes precedence over both.
    if (const auto scripted = m_answers.find(line); scripted != m_answers.end())
        return scripted->second;
    const std::string echo = std::string(line) + "\r\n";
    if (line == "@PJL INFO STATUS") {
        if (!m_statusReply.empty())
            return m_statusReply;
        std::string reply = echo;
        for (const std::string& status : m_statusLines)
            reply += status + "\r\n";
        return reply + "\f";
    }
    if (line == "@PJL INQUIRE PSFILESYS")
        return echo + m_storageKind + "\r\n\f";
    // Both commands report the same two numbers, total before available, as 32 characters between
    // the echo and the form feed.
    if (line == "@PJL INQUIRE PSDIMMSIZE" || line == "@PJL INQUIRE PSHDDSIZE")
        return echo + field(m_totalMemory) + field(m_availableMemory) + "\f";
    // The second field is the byte length of the listing that FSPSDIRLIST returns for this folder,
    // taken from the same function so that the two agree. DIMM maps to "1:/RESOURCE", other kinds
    // to "0:/RESOURCE".
    for (const auto& [prefix, forms] :
        {std::pair {"@PJL INQUIRE PSFRMINFO=", true}, std::pair {"@PJL INQUIRE PSFNTINFO=", false}}) {
        if (!line.starts_with(prefix))
            continue;
        const std::string_view kind = line.substr(std::string_view(prefix).size());
        const std::string folder = kind == "DIMM" ? "1:/RESOURCE" : "0:/RESOURCE";
        const size_t count = (forms ? m_psForms : m_psFonts).size();
        return echo + field(count) + field(listing(folder, forms).size()) + "\f";
    }
    if (line.starts_with("@PJL FSPSDIRLIST NAME=\"") && line.ends_with("\"")) {
        // 23 is the length of the prefix with its opening quote, and 24 adds the closing one. If
        // the line ends right after the prefix, the count wraps to npos, the name is empty and the
        // missing slash leads to no answer.
        const std::string_view name = line.substr(23, line.size() - 24);
        const size_t slash = name.rfind('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        // "1:/RESOURCE/forms" splits into the folder "1:/RESOURCE" and the kind "forms".
        const std::string_view kind = name.substr(slash + 1);
        if (kind != "forms" && kind != "fonts")
            return std::nullopt;
        return listing(name.substr(0, slash), kind == "forms");
    }
    // This reply is binary, without echo or form feed: the enabled macro, the count, then the IDs,
    // two bytes for each number. Macro 3 enabled out of 3 and 5 gives 00 03 00 02 00 03 00 05.
    if (line == "@PJL FSMACROINFO") {
        std::string reply;
        appendBigEndian16(reply, m_enabledMacro);
        appendBigEndian16(reply, static_cast<uint16_t>(m_macros.size()));
        for (const uint16_t id : m_macros)
            appendBigEndian16(reply, id);
        return reply;
    }
    if (line == "@PJL FSFONTINFO") {
        std::string reply;
        appendBigEndian16(reply, static_cast<uint16_t>(m_pclFonts.size()));
        // A font takes 26 bytes: one for the index, two for the ID, 20 for the typeface and 3 for
        // the symbol set. Two fonts with the count make 54 bytes.
        for (const PclFont& font : m_pclFonts) {
            reply += static_cast<char>(font.index);
            appendBigEndian16(reply, font.fontID);
            reply += fixed(font.typeFace, 20) + fixed(font.symbolSet, 3);
        }
        return reply;
    }
    return std::nullopt;
}

// Takes the lock for callers outside answer(), which holds it already when it calls listing().
std::string PjlResponder::directoryListing(std::string_view folder, bool forms) const
{
    std::lock_guard lock(m_mutex);
    return listing(folder, forms);
}

std::string PjlResponder::listing(std::string_view folder, bool forms) const
{
    std::string text
        = "@PJL FSPSDIRLIST NAME=\"" + std::string(folder) + (forms ? "/forms" : "/fonts") + "\"\r\n";
    // The file size is made up from the length of the name, so it is the same on each call: "a.ps"
    // gives 1024 * 5 = 5120.
    for (const std::string& name : forms ? m_psForms : m_psFonts)
        text += name + " TYPE=FILE SIZE=" + std::to_string(1024 * (name.size() + 1)) + "\r\n";
    return text + "\f";
}

void PjlResponder::setStatusLines(std::vector<std::string> lines)
{
    std::lock_guard lock(m_mutex);
    m_statusLines = std::move(lines);
}

// A reply that is not empty is sent as it stands, without the echo, status lines or form feed. An
// empty one returns to the lines of setStatusLines().
void PjlResponder::setStatusReply(std::string bytes)
{
    std::lock_guard lock(m_mutex);
    m_statusReply = std::move(bytes);
}

// The line is matched as serve() passes it on, without UEL or line end. Passing no bytes removes
// the script and brings the built-in answer back.
void PjlResponder::setAnswer(const std::string& line, std::optional<std::string> bytes)
{
    std::lock_guard lock(m_mutex);
    if (bytes)
        m_answers.insert_or_assign(line, std::move(*bytes));
    else
        m_answers.erase(line);
}

void PjlResponder::setStorageKind(char kind)
{
    std::lock_guard lock(m_mutex);
    m_storageKind = kind;
}

void PjlResponder::setMemory(uint64_t total, uint64_t available)
{
    std::lock_guard lock(m_mutex);
    m_totalMemory = total;
    m_availableMemory = available;
}

void PjlResponder::setPSForms(std::vector<std::string> names)
{
    std::lock_guard lock(m_mutex);
    m_psForms = std::move(names);
}

void PjlResponder::setPSFonts(std::vector<std::string> names)
{
    std::lock_guard lock(m_mutex);
    m_psFonts = std::move(names);
}

void PjlResponder::setMacros(uint16_t enabled, std::vector<uint16_t> ids)
{
    std::lock_guard lock(m_mutex);
    m_enabledMacro = enabled;
    m_macros = std::move(ids);
}

void PjlResponder::setPclFonts(std::vector<PclFont> fonts)
{
    std::lock_guard lock(m_mutex);
    m_pclFonts = std::move(fonts);
}

// A silent device still reads and consumes what it is sent; it only stops replying.
void PjlResponder::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void PjlResponder::setFault(DeviceFault fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = std::move(fault);
}

// Returns a copy, so a slow send does not hold the lock, and a fault set during a connection
// applies from the next reply on.
DeviceFault PjlResponder::fault() const
{
    std::lock_guard lock(m_mutex);
    return m_fault;
}

} // namespace nexolt::testsupport
