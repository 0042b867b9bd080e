#pragma once

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QString>
#include <QVariantMap>

#include <cstdlib>

namespace nexolt::testsupport {

// The Korvane edition as the main bundle, and per-user data, in a folder of their own for as long as this
// lives. Header only: its users link the platform core already.
class KorvaneEdition
{
public:
    KorvaneEdition()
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
    TempFolder m_folder;
};

} // namespace nexolt::testsupport
