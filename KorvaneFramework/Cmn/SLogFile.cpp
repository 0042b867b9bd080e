#include "KorvaneFramework/Cmn/SLogFile.h"

#include "KorvaneFramework/Cmn/KFConstants.h"

namespace KorvaneFramework::Logger {

std::atomic<std::FILE*> SLogFile::m_file {nullptr};
int SLogFile::m_count_open_file = 0;
std::mutex SLogFile::m_open_mutex;

SLogFile::SLogFile(const TKFString& path, uint32_t mode)
    : m_enabled((mode & kModeLogFile) != 0), m_path(path)
{
    enter();
}

SLogFile::SLogFile(const SLogFile& other) : m_enabled(other.m_enabled), m_path(other.m_path)
{
    enter();
}

SLogFile::~SLogFile()
{
    const std::lock_guard lock(m_open_mutex);
    if (--m_count_open_file == 0) {
        if (std::FILE* file = m_file.exchange(nullptr))
            std::fclose(file);
    }
}

void SLogFile::enter()
{
    const std::lock_guard lock(m_open_mutex);
    ++m_count_open_file;
    // Only a sink that writes opens the file: a process whose modules are silent leaves no file behind.
    if (m_enabled && !m_file.load() && !m_path.empty())
        m_file.store(std::fopen(m_path.c_str(), "a+e"), std::memory_order_release);
}

bool SLogFile::print(const Common::STypes::AChar* text) const
{
    std::FILE* file = m_file.load(std::memory_order_acquire);
    if (!file || !m_enabled || !text)
        return false;
    // One write per line, so lines of several threads do not mix.
    std::fputs(text, file);
    std::fflush(file);
    return true;
}

} // namespace KorvaneFramework::Logger
