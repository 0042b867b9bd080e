#include "installer/purgely/PurgelyMain.h"

#include "installer/authorization/Authorization.h"
#include "installer/authorization/PrivilegedInstall.h"
#include "installer/common/InstallerConstants.h"
#include "installer/purgely/PerformOperations.h"
#include "installer/purgely/QuitSignal.h"
#include "platform/core/Bundle.h"
#include "platform/core/ProgramCommandLine.h"
#include "platform/gui/ApplicationStyle.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/ModalFocusReturn.h"

#include <QApplication>
#include <QTimer>

int purgelyMain(int argc, char* argv[])
{
    // Before the toolkit, which needs a display: --help and --version answer without one.
    ProgramCommandLine commandLine(QStringLiteral("purgely"), QString(),
                                   QStringLiteral("Removes the suite's components that you choose, with "
                                                  "administrator rights, after quitting its applications."));
    if (const std::optional<int> exitStatus = commandLine.process(argc, argv))
        return *exitStatus;
    if (const std::optional<int> exitStatus
        = DisplayCheck::refuseWithoutDisplay(argc, argv, QStringLiteral("purgely")))
        return *exitStatus;

    QuitSignal::block();
    Authorization gAuth;
    QApplication application(argc, argv);
    QApplication::setStyle(new ApplicationStyle);
    ModalFocusReturn::install();
    QApplication::setQuitOnLastWindowClosed(false);
    const QString bundleID
        = Bundle::main().objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString();
    PrivilegedInstall::BASSetDefaultRules(
        gAuth, PrivilegedInstall::commandSet(), bundleID, Installer::kPromptTable);

    PerformOperations controller(gAuth);
    // SIGTERM, SIGINT and SIGHUP quit while the alert or the chooser is up, which run inside the event loop
    // below and end when the application quits. Once the install tool runs, they wait for its result.
    QuitSignal quit([&controller] { controller.kill(); });
    QTimer::singleShot(0, &controller, [&controller] { controller.awakeFromNib(); });
    // The exit status says what the run came to: 0 only when the install tool said it removed everything.
    const int status = application.exec();
    return status != 0 ? status : controller.exitStatus();
}
