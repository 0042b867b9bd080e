/*
 * Derives folder paths from the place of the running bundle and from the vendor name, and checks
 * on disk that a model's manual folder is there before handing it out.
 */
#include "model/TMXModelInfo.h"

#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "platform/core/Bundle.h"
#include "platform/core/SystemRoot.h"

#include <QFileInfo>

QString TMXModelInfo::getApplicationPath()
{
    return QFileInfo(Bundle::main().bundlePath()).path() + QLatin1Char('/');
}

QString TMXModelInfo::getManualPathForModelName(const QString& modelName)
{
    // The model name comes from the device: it must stay one path component.
    if (modelName.isNull() || modelName.contains(QLatin1Char('/')) || modelName == QLatin1String("..")
        || modelName == QLatin1String("."))
        return {};
    const QString folder = QString(TMX::kManualFolderFormat).arg(TMXApplicationData::getVendorName());
    const QString path = SystemRoot::resolve(folder) + modelName + QLatin1Char('/');
    // A plain file of that name is refused like a missing folder.
    return QFileInfo(path).isDir() ? path : QString();
}

QString TMXModelInfo::getManualPath(const QString& modelName)
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor == TMX::kVendorKorvane || vendor == TMX::kVendorVorn)
        return getManualPathForModelName(modelName);
    // Empty but not null: isNull() tells an edition without manuals from a folder that was not
    // found.
    return QStringLiteral("");
}
