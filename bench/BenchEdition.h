#pragma once

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QString>
#include <QVariantMap>

#include <cstdlib>

// The Korvane edition's bundle and per-user data in a folder of their own, for as long as this lives.
class BenchEdition
{
public:
    BenchEdition()
    {
        const QString folder = QString::fromStdString(m_folder.path().string());
        setenv("XDG_DATA_HOME", (folder + "/data").toUtf8().constData(), 1);
        const QString app = folder + "/nexolt.app";
        QDir().mkpath(app + "/Contents/Resources");
        PropertyList::writeFile(
            app + "/Contents/Info.plist", QVariantMap {{"Vendor", "Korvane"}, {"CFBundleName", "nexolt"}});
        Bundle::setMainBundlePath(app);
    }

private:
    nexolt::testsupport::TempFolder m_folder;
};
