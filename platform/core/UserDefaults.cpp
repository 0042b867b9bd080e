/*
 * Keeps one application's settings in memory and mirrors them to a property list. Reads are
 * answered from the map; a change updates the map, raises a counter and then writes the file or
 * hands that job to the installed writer. A write copies the map and its count together, so the
 * count tells whether the file is already as new. m_writeMutex is taken before m_mutex, and the
 * disk is waited for with only the former held.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString UserDefaults::standardFilePath()
{
    const Bundle& bundle = Bundle::main();
    QString vendor = bundle.objectForInfoDictionaryKey(Bundle::kVendorKey).toString();
    QString application = bundle.objectForInfoDictionaryKey(Bundle::kNameKey).toString();
    // The names become path components: keep them to one plain component each.
    for (QString* name : {&vendor, &application}) {
        // "A/B" becomes "AB", while ".." is replaced as a whole, so neither name can lead to
        // another folder.
        name->remove(QLatin1Char('/'));
        if (name->isEmpty() || name->startsWith(QLatin1Char('.')))
            *name = QStringLiteral("nexolt");
    }
    return UserFolders::preferences() + QLatin1Char('/') + vendor + QLatin1Char('/') + application
        + QStringLiteral(".defaults");
}

UserDefaults& UserDefaults::standard()
{
    // The path is settled at the first call; a later change of the environment does not move the
    // file.
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

UserDefaults::UserDefaults(const QString& filePath) : m_filePath(filePath)
{
    // Loading leaves m_changes at 0, so flush() writes nothing until a value has been set or
    // removed.
    const QVariant stored = PropertyList::readFile(filePath);
    if (stored.typeId() == QMetaType::QVariantMap) {
        m_values = stored.toMap();
    } else if (QFileInfo(filePath).isFile()) {
        // Written by an earlier version in the settings format: read once, replaced at the first change.
        const QSettings earlier(filePath, QSettings::IniFormat);
        for (const QString& key : earlier.allKeys())
            m_values.insert(key, earlier.value(key));
    }
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return objectForKey(key).toLongLong();
}

bool UserDefaults::setObject(const QVariant& value, const QString& key)
{
    Writer writer;
    {
        std::lock_guard lock(m_mutex);
        if (value.isValid())
            m_values.insert(key, value);
        else
            m_values.remove(key);
        ++m_changes;
        // Copied here and called after the lock is released: a writer may run write() at once, and
        // that takes m_mutex again.
        writer = m_writer;
    }
    if (!writer)
        return write();
    // The job holds a bare pointer to this object, which must therefore outlive every job the
    // writer has yet to run.
    writer([this] { write(); });
    return true;
}

void UserDefaults::setWriter(Writer writer)
{
    std::lock_guard lock(m_mutex);
    m_writer = std::move(writer);
}

bool UserDefaults::flush()
{
    return write();
}

bool UserDefaults::write()
{
    std::lock_guard writing(m_writeMutex);
    QVariantMap values;
    quint64 changes = 0;
    {
        std::lock_guard lock(m_mutex);
        values = m_values;
        changes = m_changes;
    }
    // If changes 1 and 2 each queue a write, the first to run may store both and set m_written to
    // 2; the second then has nothing to do.
    if (changes <= m_written)
        return true;
    const bool written
        = QDir().mkpath(QFileInfo(m_filePath).path()) && PropertyList::writeFile(m_filePath, values);
    // After a failure the count stays behind, so the next write or flush() tries again.
    if (written)
        m_written = changes;
    return written;
}

bool UserDefaults::removeObjectForKey(const QString& key)
{
    return setObject(QVariant(), key);
}

QString UserDefaults::filePath() const
{
    return m_filePath;
}
