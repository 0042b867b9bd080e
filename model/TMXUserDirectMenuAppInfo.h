#pragma once

#include <QString>

// One entry of a companion-application strip.
class TMXUserDirectMenuAppInfo
{
public:
    // Application path or web address of the entry.
    const QString& mFilePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }
    const QString& mApplicationName() const { return m_applicationName; }
    void setApplicationName(const QString& name) { m_applicationName = name; }
    // Icon image name or path.
    const QString& mIconImagePath() const { return m_iconImagePath; }
    void setIconImagePath(const QString& path) { m_iconImagePath = path; }

private:
    QString m_filePath;
    QString m_applicationName;
    QString m_iconImagePath;
};
