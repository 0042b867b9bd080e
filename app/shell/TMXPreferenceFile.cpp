/*
 * Resolves the path and reads the dictionary afresh at each call, so nothing is cached between
 * calls; a save is a read, one insert and a rewrite of the whole dictionary.
 */
#include "app/shell/TMXPreferenceFile.h"

#include "app/shell/TMXShellConstants.h"
#include "model/TMXApplicationData.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFileInfo>

QString TMXPreferenceFile::path()
{
    return UserFolders::resolveHomePath(TMXApplicationData::getApplicationPreferencePath());
}

QVariant TMXPreferenceFile::valueForKey(const QString& key)
{
    return PropertyList::readDictionary(path()).value(key);
}

bool TMXPreferenceFile::saveValue(const QVariant& value, const QString& key)
{
    if (!value.isValid())
        return false;
    const QString file = path();
    QVariantMap preferences = PropertyList::readDictionary(file);
    preferences.insert(key, value);
    // The folder may not exist at a first save; if it cannot be made, no write is tried.
    return QDir().mkpath(QFileInfo(file).path()) && PropertyList::writeFile(file, preferences);
}

int TMXPreferenceFile::launchWindowMode()
{
    // A missing or non-numeric mode converts to 0 and so falls to the mode used last; when that is
    // missing too, the result is basic.
    const int mode = valueForKey(TMXShell::kViewModeKey).toInt();
    if (mode == TMXShell::kViewModeBasic || mode == TMXShell::kViewModeAdvanced)
        return mode;
    return valueForKey(TMXShell::kLastModeUsedKey).toString() == TMXShell::kLastModeAdvanced
        ? TMXShell::kViewModeAdvanced
        : TMXShell::kViewModeBasic;
}
