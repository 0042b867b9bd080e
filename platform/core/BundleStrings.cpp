#include "platform/core/BundleStrings.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <mutex>

namespace {

std::mutex gMutex;
QHash<QString, QVariantMap> gTables; // by file path; read once, the tables never change while running

QString lprojPath(const Bundle& bundle, const QString& language)
{
    return bundle.resourcePath() + QLatin1Char('/') + language + QStringLiteral(".lproj");
}

QVariantMap table(const Bundle& bundle)
{
    const QString path
        = lprojPath(bundle, BundleStrings::localization(bundle)) + QStringLiteral("/Localizable.plist");
    std::lock_guard lock(gMutex);
    auto it = gTables.find(path);
    if (it == gTables.end())
        it = gTables.insert(path, PropertyList::readDictionary(path));
    return *it;
}

} // namespace

QString BundleStrings::localization(const Bundle& bundle)
{
    for (QString language : QLocale::system().uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (const QString& candidate : {language, language.section(QLatin1Char('_'), 0, 0)})
            if (!candidate.isEmpty() && !candidate.contains(QLatin1Char('/'))
                && QFileInfo(lprojPath(bundle, candidate)).isDir())
                return candidate;
    }
    return QStringLiteral("en");
}

QString BundleStrings::localizedStringForKey(const Bundle& bundle, const QString& key, const QString& value)
{
    const QVariant text = table(bundle).value(key);
    if (text.typeId() == QMetaType::QString)
        return text.toString();
    return value.isEmpty() ? key : value;
}
