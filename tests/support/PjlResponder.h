#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/DeviceFault.h"
#include "tests/support/TcpConnection.h"

namespace nexolt::testsupport {

// The simulated device's PJL service on TCP 9100: answers the readiness, storage, listing, font and macro
// queries with the device's byte layouts and takes every other job (deletions, downloads, formatting)
// without an answer. The TcpService that runs it records every job. Setters are thread-safe and apply to the
// next query.
class PjlResponder
{
public:
    // One PCL font of the FSFONTINFO answer, a record of 26 bytes.
    struct PclFont
    {
        uint8_t index = 0;
        uint16_t fontID = 0;
        std::string typeFace;  // at most 20 bytes
        std::string symbolSet; // at most 3 bytes
    };

    // Answers the queries of one connection until the peer closes it.
    void serve(TcpConnection& connection);

    // The INFO STATUS answer: its variable lines, such as "FMU=GOOD". setStatusReply replaces the whole
    // answer by raw bytes; an empty text goes back to the lines.
    void setStatusLines(std::vector<std::string> lines);
    void setStatusReply(std::string bytes);
    // The query line (without its line end) is answered with these raw bytes; nothing goes back to the
    // device's own answer.
    void setAnswer(const std::string& line, std::optional<std::string> bytes);
    // The PSFILESYS digit: '0' none, '1' a memory module, '2' a hard disk, '3' and '4' other kinds.
    void setStorageKind(char kind);
    // Sizes of the storage in kilobytes, as the 16-character fields show them.
    void setMemory(uint64_t total, uint64_t available);
    // The PostScript forms and fonts of the directory listings.
    void setPSForms(std::vector<std::string> names);
    void setPSFonts(std::vector<std::string> names);
    // The FSMACROINFO answer: the enabled macro and the identifiers (its count is the number of
    // identifiers).
    void setMacros(uint16_t enabled, std::vector<uint16_t> ids);
    // The FSFONTINFO answer: the count, then the records.
    void setPclFonts(std::vector<PclFont> fonts);
    // One mode's quota of a job-accounting account. Not permitted: the user has no quota for the mode;
    // not limited: his quota is unlimited.
    struct JobAccountingQuota
    {
        int32_t total = 0;
        int32_t used = 0;
        bool permitted = true;
        bool limited = true;
    };
    // Per mode, in the payload's order: colour copy, mono copy, colour print, mono print, scan, fax.
    using JobAccountingQuotas = std::array<JobAccountingQuota, 6>;
    // The payload that carries these quotas (80 bytes, or `size`: cut, or padded with zeros).
    static std::string jobAccountingPayload(const JobAccountingQuotas& quotas, size_t size = 80);
    // The 16-byte header (1B 91, the length at 12 big-endian: the payload's unless declared) and payload.
    static std::string jobAccountingFrame(const std::string& payload, int32_t declared = -1);

    // A job-accounting request (a 193-byte frame that starts with 1B 91) is answered as the device does:
    // with the quotas of the account whose ID and password it names, and with no mode permitted for any
    // other. Without accounts the device keeps no job accounting and does not answer.
    void addJobAccount(
        const std::string& id, const std::string& password, const JobAccountingQuotas& quotas);
    // Replaces that answer by these bytes, sent as given; empty: back to the accounts.
    void setJobAccountingReply(std::string bytes);
    // Silent: jobs are received and recorded, queries are not answered.
    void setSilent(bool silent);
    // Every answer goes out as the fault says.
    void setFault(DeviceFault fault);

    // The directory listing of the forms (or fonts) as the device sends it.
    std::string directoryListing(std::string_view folder, bool forms) const;

private:
    // The answer to one PJL line; nothing for a line that asks nothing.
    std::optional<std::string> answer(std::string_view line) const;
    DeviceFault fault() const;
    // directoryListing, with the lock held.
    std::string listing(std::string_view folder, bool forms) const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_statusLines {"CODE=10001", "DISPLAY=\"Ready\"", "ONLINE=TRUE", "FMU=GOOD"};
    std::string m_statusReply;
    std::map<std::string, std::string, std::less<>> m_answers;
    char m_storageKind = '1';
    uint64_t m_totalMemory = 65536;
    uint64_t m_availableMemory = 49152;
    std::vector<std::string> m_psForms;
    std::vector<std::string> m_psFonts;
    uint16_t m_enabledMacro = 0;
    std::vector<uint16_t> m_macros;
    std::vector<PclFont> m_pclFonts;
    struct JobAccount
    {
        std::string id;
        std::string password;
        JobAccountingQuotas quotas;
    };
    // The answer to one job-accounting request, empty for none.
    std::string jobAccountingAnswer(std::string_view request) const;

    std::string m_jobAccountingReply;
    std::vector<JobAccount> m_jobAccounts;
    bool m_silent = false;
    DeviceFault m_fault;
};

} // namespace nexolt::testsupport
