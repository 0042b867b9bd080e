// purgely: removes the suite. The whole run happens as the window opens: the operations archive is staged,
// the user chooses the components, the other applications are quit and the install tool removes the chosen
// components with administrator rights; afterwards the user can only confirm and quit.
#include "installer/authorization/Authorization.h"
#include "installer/authorization/PrivilegedInstall.h"
#include "installer/common/InstallerConstants.h"
#include "installer/purgely/PerformOperations.h"
#include "installer/purgely/QuitSignal.h"
#include "platform/core/Bundle.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QuitSignal::block();
    Authorization gAuth;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString bundleID
        = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")).toString();
    PrivilegedInstall::BASSetDefaultRules(
        gAuth, PrivilegedInstall::commandSet(), bundleID, Installer::kPromptTable);

    PerformOperations controller(gAuth);
    QuitSignal quit([] { QCoreApplication::quit(); });
    QObject::connect(
        &application, &QGuiApplication::lastWindowClosed, &controller, [&controller] { controller.kill(); });
    controller.awakeFromNib();
    return application.exec();
}
