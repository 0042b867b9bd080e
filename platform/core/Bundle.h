#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <mutex>

// An application bundle: the folder X.app around Contents/{MacOS/X, Info.plist, Resources/}.
class Bundle
{
public:
    // Info.plist keys: the bundle's identifier (also its bus name), name and icon, and the edition's vendor.
    static constexpr QLatin1String kIdentifierKey {"CFBundleIdentifier"};
    static constexpr QLatin1String kNameKey {"CFBundleName"};
    static constexpr QLatin1String kIconFileKey {"CFBundleIconFile"};
    static constexpr QLatin1String kVendorKey {"Vendor"};

    explicit Bundle(QString bundlePath);

    // The bundle around the running executable, or the one named by $NEXOLT_MAIN_BUNDLE (tests and tools that
    // run outside a bundle point it there).
    static Bundle& main();
    // Points the main bundle at another folder; tests use it.
    static void setMainBundlePath(const QString& bundlePath);

    QString bundlePath() const { return m_path; }
    QString resourcePath() const;
    QString infoPlistPath() const;
    // Contents/MacOS/ and the Info.plist's "CFBundleExecutable", or the bundle's name without ".app" when
    // that is missing or is not a plain file name.
    QString executablePath() const;
    // The Info.plist as read when first asked; empty when it is missing or malformed.
    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString& key) const;
    // Resources/name.type when it exists (type may be empty); a null string otherwise.
    QString pathForResource(const QString& name, const QString& type) const;

private:
    QString m_path;
    mutable std::once_flag m_infoLoaded;
    mutable QVariantMap m_info;
};
