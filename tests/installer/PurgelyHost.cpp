// purgely's own program with an alert that answers Continue by itself and an elevator that runs nothing, so
// that a test can reach the component chooser of a real purgely process.
#include "installer/authorization/Elevator.h"
#include "installer/purgely/PurgelyMain.h"
#include "platform/gui/DesktopServices.h"

#include <cstdio>

namespace {

class ContinuingDesktop : public DesktopServices
{
public:
    int runAlert(const Alert&) override
    {
        std::printf("alert answered\n");
        std::fflush(stdout);
        return kDefaultButton;
    }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }
};

class NoElevator : public Elevator
{
public:
    QStringList commandFor(const QString&, const QStringList&) const override
    {
        return {QStringLiteral("/bin/false")};
    }
    void revokeRights() const override { }
};

} // namespace

int main(int argc, char* argv[])
{
    ContinuingDesktop desktop;
    DesktopServices::install(&desktop);
    NoElevator elevator;
    Elevator::install(&elevator);
    return purgelyMain(argc, argv);
}
