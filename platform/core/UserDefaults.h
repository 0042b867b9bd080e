#pragma once

#include <QString>
#include <QVariant>

#include <mutex>

// The per-user defaults of one application, in a property list of their own under $XDG_CONFIG_HOME
// (<vendor>/<application>.defaults; an older file in the settings format is read once and replaced). Every
// change rewrites the file atomically; when that fails the file keeps its last contents and the change
// lives on in memory. Safe to use from any thread.
class UserDefaults
{
public:
    // The defaults of the main bundle's application (its "Vendor" and "CFBundleName").
    static UserDefaults& standard();
    // The file of standard(), under the configuration folder as it is named now.
    static QString standardFilePath();
    // Defaults kept in the given file; tests use it.
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    // False when the change could not be written to the file (it is still seen by this process).
    bool setObject(const QVariant& value, const QString& key);
    bool removeObjectForKey(const QString& key);
    QString filePath() const;

private:
    QString m_filePath;
    mutable std::mutex m_mutex;
    QVariantMap m_values;
};
