#include "platform/core/UserDefaults.h"

#include "platform/core/Bundle.h"
#include "platform/core/UserFolders.h"

#include <QSettings>

namespace {

QString standardFilePath()
{
    const Bundle& bundle = Bundle::main();
    QString vendor = bundle.objectForInfoDictionaryKey(QStringLiteral("Vendor")).toString();
    QString application = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
    // The names become path components: keep them to one plain component each.
    for (QString* name : {&vendor, &application}) {
        name->remove(QLatin1Char('/'));
        if (name->isEmpty() || name->startsWith(QLatin1Char('.')))
            *name = QStringLiteral("nexolt");
    }
    return UserFolders::preferences() + QLatin1Char('/') + vendor + QLatin1Char('/') + application
        + QStringLiteral(".defaults");
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

UserDefaults::UserDefaults(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return objectForKey(key).toLongLong();
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (value.isValid())
        m_settings->setValue(key, value);
    else
        m_settings->remove(key);
    m_settings->sync();
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    setObject(QVariant(), key);
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}
