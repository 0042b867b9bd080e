#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>

// The per-user defaults of one application, in a property list of their own under $XDG_CONFIG_HOME
// (<vendor>/<application>.defaults; an older file in the settings format is read once and replaced). Every
// change rewrites the file atomically, at once or through the writer installed; when that fails the file
// keeps its last contents and the change lives on in memory. Safe to use from any thread.
class UserDefaults
{
public:
    // Runs a write of the file (blocking: the disk is waited for) where it pleases, later or at once; the
    // write takes the values as they are when it runs and never puts older ones over newer.
    using Writer = std::function<void(std::function<void()> write)>;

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
    // False when the change could not be written to the file (it is still seen by this process); true when
    // a writer is installed, which writes it later.
    bool setObject(const QVariant& value, const QString& key);
    bool removeObjectForKey(const QString& key);
    QString filePath() const;

    // Changes are written through the writer from now on (empty: at once, by the caller). An application
    // installs one that writes off the main thread, and takes it away again before it ends.
    void setWriter(Writer writer);
    // Writes the values that no write has put in the file yet; blocking. False when that write failed.
    bool flush();

private:
    // Writes the values unless newer ones are in the file already.
    bool write();

    QString m_filePath;
    mutable std::mutex m_mutex;
    QVariantMap m_values;
    // Counts the changes; the file holds those up to m_written.
    quint64 m_changes = 0;
    Writer m_writer;
    // One write at a time, so that the last one to rename its file is the newest.
    std::mutex m_writeMutex;
    quint64 m_written = 0;
};
