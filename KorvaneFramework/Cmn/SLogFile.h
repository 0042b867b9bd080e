#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace KorvaneFramework::Logger {

// The file sink of the logger. All of them share one log file of the process, opened for appending by the
// first one made that writes to it, and closed when the last one goes.
class SLogFile
{
public:
    static constexpr const Common::STypes::AChar* lineTerminator = "\n";

    // Writes when the mode has the log-file bit.
    SLogFile(const TKFString& path, uint32_t mode);
    SLogFile(const SLogFile& other);
    SLogFile& operator=(const SLogFile& other) = default;
    ~SLogFile();

    // Writes the text unchanged and flushes it; false when the file is shut, writing is off or text is null.
    bool print(const Common::STypes::AChar* text) const;
    bool canPrint() const { return m_enabled && isValid(); }
    bool isValid() const { return m_file.load(std::memory_order_acquire) != nullptr; }

private:
    void enter();

    bool m_enabled;
    TKFString m_path;

    static std::atomic<std::FILE*> m_file;
    static int m_count_open_file;
    static std::mutex m_open_mutex;
};

} // namespace KorvaneFramework::Logger
