#include "nexolt/ScratchConfiguration.h"

#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

ScratchConfiguration::ScratchConfiguration(const QStringList& owned)
    : m_folder(QDir::tempPath() + QStringLiteral("/nexolt-configuration-XXXXXX"))
{
    if (!m_folder.isValid()) {
        m_error = m_folder.errorString();
        return;
    }
    const fs::path user = UserFolders::preferences().toStdString();
    const fs::path scratch = m_folder.path().toStdString();
    // The entries of the user's folder that hold what the program writes.
    std::set<fs::path> copied;
    for (const QString& path : owned) {
        const fs::path inside = fs::path(path.toStdString()).lexically_relative(user);
        if (!inside.empty() && *inside.begin() != "..")
            copied.insert(*inside.begin());
    }
    std::error_code error;
    for (fs::directory_iterator entry(user, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path name = entry->path().filename();
        if (copied.contains(name))
            // What lies inside is copied, not linked: no write of the run reaches the user's files.
            fs::copy(entry->path(), scratch / name, fs::copy_options::recursive, error);
        else
            fs::create_symlink(entry->path(), scratch / name, error);
    }
    // A user without a configuration folder yet starts from an empty one.
    if (error && error != std::errc::no_such_file_or_directory) {
        m_error = QString::fromStdString(error.message());
        return;
    }
    m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    m_ready = true;
}

ScratchConfiguration::~ScratchConfiguration()
{
    if (!m_ready)
        return;
    if (m_hadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_configHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // The links go first, on their own: removing the folder never reaches through one.
    std::vector<fs::path> links;
    std::error_code error;
    for (fs::directory_iterator entry(m_folder.path().toStdString(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_symlink())
            links.push_back(entry->path());
    }
    for (const fs::path& link : links)
        fs::remove(link, error);
}
