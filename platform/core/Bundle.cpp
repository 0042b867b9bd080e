/*
 * Finds the main bundle once per process and answers questions about any bundle from its folder
 * path. Paths are built from m_path without touching the disk, except that the executable's name
 * comes from the Info.plist, which is read at the first question about it.
 */
#include "platform/core/Bundle.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

std::mutex gMainMutex;
std::unique_ptr<Bundle> gMain;

// X.app when the executable lies at X.app/Contents/MacOS/x; else the executable's own folder.
QString bundleAroundExecutable()
{
    // Follows links, so a program started through a symbolic link finds the bundle of the real
    // file.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QDir dir = QFileInfo(executable).absoluteDir();
    if (dir.dirName() == QLatin1String("MacOS") && dir.cdUp() && dir.dirName() == QLatin1String("Contents")
        && dir.cdUp())
        return dir.absolutePath();
    // Taken from the executable again because cdUp may have moved dir: for /b/MacOS/x dir is now
    // /b, but the answer is /b/MacOS.
    return QFileInfo(executable).absolutePath();
}

} // namespace

Bundle::Bundle(QString bundlePath)
    : m_path(QDir::cleanPath(std::move(bundlePath)))
{
}

Bundle& Bundle::main()
{
    std::lock_guard lock(gMainMutex);
    if (!gMain) {
        const QString named = qEnvironmentVariable("NEXOLT_MAIN_BUNDLE");
        gMain = std::make_unique<Bundle>(named.isEmpty() ? bundleAroundExecutable() : named);
    }
    return *gMain;
}

// Destroys the previous main bundle, so a reference from an earlier main() must not be used
// afterwards.
void Bundle::setMainBundlePath(const QString& bundlePath)
{
    std::lock_guard lock(gMainMutex);
    gMain = std::make_unique<Bundle>(bundlePath);
}

QString Bundle::resourcePath() const
{
    return m_path + QStringLiteral("/Contents/Resources");
}

QString Bundle::infoPlistPath() const
{
    return m_path + QStringLiteral("/Contents/Info.plist");
}

QString Bundle::executablePath() const
{
    QString name = objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable")).toString();
    // A name with a slash could lead out of Contents/MacOS. The fallback cuts the last suffix
    // only: My.Tool.app gives My.Tool.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        name = QFileInfo(m_path).completeBaseName();
    return m_path + QStringLiteral("/Contents/MacOS/") + name;
}

QVariantMap Bundle::infoDictionary() const
{
    std::call_once(m_infoLoaded, [this] { m_info = PropertyList::readDictionary(infoPlistPath()); });
    return m_info;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    return infoDictionary().value(key);
}

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    // Refuses two dots anywhere in the name, so "a..b" gives a null string too.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString path = resourcePath() + QLatin1Char('/') + fileName;
    return QFileInfo::exists(path) ? path : QString();
}
