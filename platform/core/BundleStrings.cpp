#include "platform/core/BundleStrings.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <mutex>

namespace {

std::mutex gMutex;
// By the bundle's resource folder; read once: neither the tables nor the user's languages change while
// running, and choosing the language asks the file system (a page of settings asks for hundreds of texts).
QHash<QString, QVariantMap> gTables;

QString lprojPath(const Bundle& bundle, const QString& language)
{
    return bundle.resourcePath() + QLatin1Char('/') + language + QStringLiteral(".lproj");
}

QVariantMap table(const Bundle& bundle)
{
    const QString resources = bundle.resourcePath();
    {
        std::lock_guard lock(gMutex);
        const auto found = gTables.constFind(resources);
        if (found != gTables.constEnd())
            return *found;
    }
    const QVariantMap read = PropertyList::readDictionary(
        lprojPath(bundle, BundleStrings::localization(bundle)) + QStringLiteral("/Localizable.plist"));
    std::lock_guard lock(gMutex);
    return *gTables.insert(resources, read);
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
