// purgely's own program with an alert that answers Continue by itself and an elevator that runs nothing, so
// that a test can reach the component chooser of a real purgely process. With PURGELY_TESTHOST_RUN=1 the
// chooser is confirmed with everything chosen and the install tool runs, as the test's own user.
#include "installer/authorization/Elevator.h"
#include "installer/purgely/PurgelyMain.h"
#include "platform/gui/DesktopServices.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool runsTheTool()
{
    const char* run = std::getenv("PURGELY_TESTHOST_RUN");
    return run && std::strcmp(run, "1") == 0;
}

class ContinuingDesktop : public DesktopServices
{
public:
    int runAlert(const Alert&) override
    {
        std::printf("alert answered\n");
        std::fflush(stdout);
        if (runsTheTool()) {
            QTimer::singleShot(0, [] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->objectName() == QLatin1String("componentSelectionWindow"))
                        if (auto* uninstall
                            = window->findChild<QPushButton*>(QStringLiteral("uninstallButton")))
                            uninstall->click();
            });
        }
        return kDefaultButton;
    }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }
};

class TestElevator : public Elevator
{
public:
    QStringList commandFor(const QString& tool, const QStringList& arguments) const override
    {
        if (runsTheTool())
            return QStringList {tool} + arguments;
        return {QStringLiteral("/bin/false")};
    }
    void revokeRights() const override { }
};

} // namespace

int main(int argc, char* argv[])
{
    ContinuingDesktop desktop;
    DesktopServices::install(&desktop);
    TestElevator elevator;
    Elevator::install(&elevator);
    return purgelyMain(argc, argv);
}
