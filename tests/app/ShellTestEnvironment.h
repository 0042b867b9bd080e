#pragma once

#include "app/shell/TMXShellServices.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/gui/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Shell services of the test's own (texts, the reply router), installed while they live. Declare them after
// a notification centre that their router observes.
class InstalledShellServices : public TMXShellServices
{
public:
    InstalledShellServices()
        : m_previous(install(this))
    {
    }
    ~InstalledShellServices() { install(m_previous); }

private:
    TMXShellServices* m_previous;
};

// Per-user folders, a system root and a main bundle of the test's own, in one temporary folder, and shell
// services of its own, installed while it lives.
class ShellTestEnvironment
{
public:
    explicit ShellTestEnvironment(const QVariantMap& info = defaultInfo())
    {
        setenv("XDG_DATA_HOME", path("data").toUtf8().constData(), 1);
        setenv("XDG_CONFIG_HOME", path("config").toUtf8().constData(), 1);
        setenv("XDG_CACHE_HOME", path("cache").toUtf8().constData(), 1);
        setenv("XDG_DOCUMENTS_DIR", path("Documents").toUtf8().constData(), 1);
        setenv("NEXOLT_SYSTEM_ROOT", path("root").toUtf8().constData(), 1);
        QDir().mkpath(resourcePath());
        PropertyList::writeFile(bundlePath() + "/Contents/Info.plist", info);
        Bundle::setMainBundlePath(bundlePath());
    }
    ShellTestEnvironment(const ShellTestEnvironment&) = delete;
    ShellTestEnvironment& operator=(const ShellTestEnvironment&) = delete;

    TMXShellServices& services() { return m_services; }

    static QVariantMap defaultInfo()
    {
        return {{"Vendor", "Korvane"},
                {"CFBundleName", "Printer Utility"},
                {"CFBundleShortVersionString", "1.0"},
                {"PrinterSite", "https://printers.example/"},
                {"PrinterApplicationName", "Korvane Printer"},
                {"Printer Application", "1"},
                {"Order Supplies", "1"}};
    }

#ifdef NEXOLT_BUILD_BUNDLE_RESOURCES
    // The pictures and files of the build's bundle, linked into this bundle's resources.
    void linkBuildResources() const
    {
        const QDir build(QStringLiteral(NEXOLT_BUILD_BUNDLE_RESOURCES));
        for (const QString& name : build.entryList(QDir::Files))
            QFile::link(build.filePath(name), resourcePath() + "/" + name);
    }
#endif

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString systemRoot() const { return path("root"); }
    QString applicationFolder() const { return systemRoot() + "/Applications/Korvane"; }
    QString bundlePath() const { return applicationFolder() + "/nexolt.app"; }
    QString resourcePath() const { return bundlePath() + "/Contents/Resources"; }

    // Writes a file (and its folders) with the bytes.
    static void writeFile(const QString& filePath, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(filePath).path());
        QFile file(filePath);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    InstalledShellServices m_services;
};

// Records alerts, launches and opened addresses instead of showing or starting them. Alerts answer with the
// code given.
class RecordingDesktopServices : public DesktopServices
{
public:
    RecordingDesktopServices() { DesktopServices::install(this); }
    ~RecordingDesktopServices() override { DesktopServices::install(nullptr); }

    int runAlert(const Alert& alert) override
    {
        alerts.append(alert);
        return answer;
    }
    bool launchProgram(const QString& program, const QStringList& arguments) override
    {
        launches.append(QStringList{program} + arguments);
        return true;
    }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url.toString());
        return true;
    }
    bool openFile(const QString& filePath) override
    {
        opened.append(filePath);
        return true;
    }
    bool openFileAtAnchor(const QString& filePath, const QString& anchor) override
    {
        opened.append(filePath + "#" + anchor);
        return true;
    }
    void showAboutPanel(const QString& name, const QString& version) override
    {
        opened.append(name + version);
    }

    QList<Alert> alerts;
    QList<QStringList> launches;
    QStringList opened;
    int answer = kDefaultButton;
};
