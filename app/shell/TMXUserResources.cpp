/*
 * Lets a per-user file take the place of the shipped resource of the same name.
 */
#include "app/shell/TMXUserResources.h"

#include "model/TMXApplicationData.h"
#include "platform/core/Bundle.h"

#include <QDir>
#include <QFileInfo>

QString TMXUserResources::writablePath(const QString& fileName)
{
    return TMXApplicationData::getPrinterImageFilePath() + QLatin1Char('/') + fileName;
}

QString TMXUserResources::pathForReading(const QString& fileName)
{
    const QString own = writablePath(fileName);
    // A folder of that name does not count.
    if (QFileInfo(own).isFile())
        return own;
    return Bundle::main().pathForResource(fileName, {});
}

bool TMXUserResources::makeWritableFolder()
{
    // mkpath() also succeeds when the folder already exists.
    return QDir().mkpath(TMXApplicationData::getPrinterImageFilePath());
}
