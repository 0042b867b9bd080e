#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

class QSettings;

// The per-user defaults of one application, in a settings file of their own under $XDG_CONFIG_HOME
// (<vendor>/<application>.defaults). Safe to use from any thread.
class UserDefaults
{
public:
    // The defaults of the main bundle's application (its "Vendor" and "CFBundleName").
    static UserDefaults& standard();
    // Defaults kept in the given file; tests use it.
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    QString filePath() const;

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
