/*
 * Supplies the fallback behaviour behind the shell's feature calls and the switch between it and
 * an installed implementation. Callers go through instance(), which hands out the installed object
 * or, while there is none, a built-in one whose panes and controllers are the plain base classes.
 * The installed object is only pointed to, so it must outlive every use made through instance().
 */
#include "app/shell/TMXFeatureServices.h"

#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXDeviceSettingsPane.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXJobAccountingPane.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXUserResources.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserFolders.h"

#include <QDir>

std::atomic<bool> gChangeScanIDNotify{false};

namespace {

TMXFeatureServices gLeastBehaviour;
std::atomic<TMXFeatureServices*> gInstalled{nullptr};

} // namespace

TMXDeviceSettingsPane* TMXFeatureServices::createDeviceSettingsView(QWidget* parent)
{
    return new TMXDeviceSettingsPane(parent);
}

TMXScanPane* TMXFeatureServices::createPCScanSettingsView(QWidget* parent)
{
    return new TMXScanPane(parent);
}

TMXFaxPane* TMXFeatureServices::createPCFaxSettingsView(QWidget* parent)
{
    return new TMXFaxPane(parent);
}

TMXScreenPrintPane* TMXFeatureServices::createScreenPrintView(QWidget* parent)
{
    return new TMXScreenPrintPane(parent);
}

TMXJobAccountingPane& TMXFeatureServices::jobAccountingController()
{
    // A function-local static is built once, on the first call, even when threads race for it. All
    // service objects that do not override this method share it.
    static TMXJobAccountingPane controller;
    return controller;
}

TMXDaemonManagerControl& TMXFeatureServices::sharedDaemonManager()
{
    static TMXDaemonManagerControl control;
    return control;
}

QVariantMap TMXFeatureServices::defaultScanSettings()
{
    const QString path = TMXUserResources::pathForReading(TMXShell::kDefaultScanSettingsFile);
    if (path.isNull())
        return {};
    const QVariantList records
        = PropertyList::readDictionary(path).value(TMXShell::kSettingListKey).toList();
    // A missing or unreadable list arrives here as an empty one; a first entry that is not a
    // dictionary is refused too, so callers get either a usable record or an empty map.
    if (records.isEmpty() || records.first().typeId() != QMetaType::QVariantMap)
        return {};
    QVariantMap record = records.first().toMap();
    // insert replaces a "SaveTo" already in the file, so a folder stored there never reaches the
    // caller.
    record.insert(TMXShell::kSaveToKey, QDir::cleanPath(UserFolders::documents()));
    return record;
}

TMXFeatureServices& TMXFeatureServices::instance()
{
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // install() runs in between.
    TMXFeatureServices* installed = gInstalled.load();
    return installed ? *installed : gLeastBehaviour;
}

void TMXFeatureServices::install(TMXFeatureServices* services)
{
    gInstalled = services;
}
