#include "platform/gui/NamedImage.h"

#include "platform/core/Bundle.h"

#include <QFileInfo>
#include <QHash>

QString NamedImage::pathForImageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A full path (a companion application's own icon) is taken as it is.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    const Bundle& bundle = Bundle::main();
    QString path = bundle.pathForResource(name, {});
    if (path.isNull() && QFileInfo(name).suffix().isEmpty())
        path = bundle.pathForResource(name, QStringLiteral("png"));
    return path;
}

QPixmap NamedImage::imageNamed(const QString& name)
{
    static QHash<QString, QPixmap> cache;
    const QString path = pathForImageNamed(name);
    if (path.isNull())
        return {};
    auto it = cache.constFind(path);
    if (it == cache.constEnd())
        it = cache.insert(path, QPixmap(path));
    return *it;
}
