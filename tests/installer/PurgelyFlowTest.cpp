// The uninstaller's whole run against a temporary system root: the chooser cuts the operations list, the
// other applications are quit, and the install tool, run through a fake elevator, removes exactly the
// chosen components.
#include "installer/authorization/Authorization.h"
#include "installer/authorization/Elevator.h"
#include "installer/purgely/PerformOperations.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunningApplications.h"
#include "platform/gui/DesktopServices.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WindowReviewChecks.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace installer::test;
using namespace std::chrono_literals;

namespace {

// Runs the tool directly as the test's user, or a shell script in its place.
class FakeElevator : public Elevator
{
public:
    QStringList commandFor(const QString& tool, const QStringList& arguments) const override
    {
        if (!script.isEmpty())
            return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script};
        return QStringList {tool} + arguments;
    }
    void revokeRights() const override { ++revoked; }
    mutable int revoked = 0;
    QString script;
};

class AnsweringDesktop : public DesktopServices
{
public:
    int runAlert(const Alert& alert) override
    {
        alerts.append(alert);
        return answer;
    }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }

    int answer = kDefaultButton;
    QList<Alert> alerts;
};

class PurgelyFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("NEXOLT_SYSTEM_ROOT", m_system.root().toUtf8());
        Bundle::setMainBundlePath(m_system.bundle());
        Elevator::install(&m_elevator);
        DesktopServices::install(&m_desktop);
    }
    void TearDown() override
    {
        DesktopServices::install(nullptr);
        Elevator::install(nullptr);
        RunningApplications::unregisterAll();
        qunsetenv("NEXOLT_SYSTEM_ROOT");
    }

    // Runs the uninstall; `inChooser` acts on the chooser while it is shown.
    void runUninstall(std::function<void(PerformOperations&)> inChooser)
    {
        m_controller = std::make_unique<PerformOperations>(m_authorization);
        QTimer::singleShot(0, [this, inChooser] {
            ASSERT_TRUE(m_controller->componentSelectionWindow->isVisible());
            inChooser(*m_controller);
        });
        m_controller->awakeFromNib();
    }

    static void toggle(PerformOperations& controller, const QString& name)
    {
        QAbstractItemModel* model = controller.componentTableView->model();
        const int row = static_cast<int>(controller.componentsArray.indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    }

    // Saves a picture of the window and reviews it.
    static void saveScreenshot(QWidget* window, const char* name)
    {
        const QString folder = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().save(folder + '/' + name));
        WindowReview::reviewWidgets(window);
    }

    InstalledSystem m_system;
    FakeElevator m_elevator;
    AnsweringDesktop m_desktop;
    Authorization m_authorization;
    std::unique_ptr<PerformOperations> m_controller;
};

} // namespace

TEST_F(PurgelyFlowTest, RemovesTheChosenComponentsAndQuitsTheOtherApplications)
{
    // Two running applications: one to quit, and one whose name holds a fragment of the list of spared ones.
    nexolt::testsupport::TempFolder programs("purgely-programs");
    const auto fake = [&](const char* name, const char* identifier) {
        const std::filesystem::path program = programs / name;
        std::filesystem::copy_file("/bin/sleep", program);
        RunningApplications::registerApplication(
            QString::fromLatin1(identifier), QString::fromStdString(program.string()));
        return std::make_unique<nexolt::testsupport::ChildProcess>(
            std::vector<std::string> {program, "600"});
    };
    auto editor = fake("FakeEditor", "com.example.fakeeditor");
    auto spared = fake("mdsHelper", "com.example.mdshelper");

    runUninstall([&](PerformOperations& controller) {
        EXPECT_EQ(controller.componentsArray,
            QStringList({"Fax Utilities", "Scan Driver", "Printer Driver (KC-2860)", "Printer Manager"}));
        toggle(controller, QStringLiteral("Fax Utilities"));
        saveScreenshot(controller.componentSelectionWindow, "purgely-chooser.png");
        controller.uninstallButton->click();
    });

    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts.first().title, "purgely");
    EXPECT_EQ(m_controller->lastResult(), 0);
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Utilities/NXM")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax/FaxUtility.app/Contents/Info.plist")));
    EXPECT_TRUE(exists(m_system.path("/Library/Keep/important")));

    EXPECT_EQ(editor->wait(10s), -1) << "ended by SIGTERM";
    EXPECT_FALSE(spared->wait(0ms).has_value()) << "still running";
    EXPECT_EQ(m_elevator.revoked, 1);
    EXPECT_EQ(m_controller->statusField->text(), "Uninstall completed.");
    EXPECT_EQ(m_controller->exitStatus(), 0);
    EXPECT_TRUE(m_controller->okButton->isVisible() && m_controller->okButton->isEnabled());
    EXPECT_TRUE(m_controller->stagingFolder().isEmpty()) << "staged files removed";
    saveScreenshot(m_controller->progressWindow, "purgely-progress.png");
}

TEST_F(PurgelyFlowTest, DeselectingEveryComponentDisablesUninstallAndRunsNothing)
{
    runUninstall([&](PerformOperations& controller) {
        // With the keys: Space turns the current row off, Down goes on to the next.
        QTableView* table = controller.componentTableView;
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 0));
        for (int row = 0; row < controller.componentsArray.size(); ++row) {
            QTest::keyClick(table, Qt::Key_Space);
            EXPECT_EQ(table->model()->index(row, 0).data(Qt::CheckStateRole), Qt::Unchecked) << row;
            EXPECT_EQ(table->currentIndex().row(), row);
            QTest::keyClick(table, Qt::Key_Down);
        }
        EXPECT_FALSE(controller.uninstallButton->isEnabled());
        controller.componentSelectionWindow->close();
    });
    EXPECT_EQ(m_controller->lastResult(), -128);
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_EQ(m_controller->statusField->text(), "Uninstall cancelled.");
    EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kCancelledStatus);
}

TEST_F(PurgelyFlowTest, CancellingTheAlertQuitsWithoutRunningTheTool)
{
    m_desktop.answer = DesktopServices::kAlternateButton;
    m_controller = std::make_unique<PerformOperations>(m_authorization);
    m_controller->awakeFromNib();
    EXPECT_TRUE(m_controller->isTerminating());
    EXPECT_FALSE(m_controller->componentSelectionWindow->isVisible());
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kCancelledStatus);
}

TEST_F(PurgelyFlowTest, OutsideAnInstallationFolderItSaysSoAndRunsNothing)
{
    for (const bool archiveMissing : {true, false}) {
        SCOPED_TRACE(archiveMissing ? "no archive" : "no MAC_Installer folder");
        if (archiveMissing) {
            QFile::remove(m_system.macInstaller() + "/InstallFiles/Uninstall/CommonInstaller.zip");
        } else {
            // A copy of the uninstaller elsewhere (an installed tree has no installation folder beside it).
            Bundle::setMainBundlePath(m_system.path("/Applications/Korvane/purgely.app"));
        }
        m_controller = std::make_unique<PerformOperations>(m_authorization);
        m_controller->awakeFromNib();
        EXPECT_TRUE(m_desktop.alerts.isEmpty());
        EXPECT_EQ(m_controller->statusField->text(),
            "Nothing was removed: purgely does not lie in an installation folder.");
        EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kNotAnInstallationStatus);
    }
    saveScreenshot(m_controller->progressWindow, "purgely-not-an-installation.png");
}

TEST_F(PurgelyFlowTest, TheToolsFailureIsShownWithItsResult)
{
    // The "tool" says what a failing one says, or nothing at all.
    const std::pair<QString, QString> tools[] = {
        {"echo 'cricket<1>bat'; echo 'FailUrE 13'", "Uninstall failed (result 100013)."},
        {"echo 'cricket<1>bat'; exit 0", "Uninstall failed (result -1278)."},
    };
    for (const auto& [script, text] : tools) {
        SCOPED_TRACE(script.toStdString());
        m_elevator.script = script;
        runUninstall([](PerformOperations& controller) { controller.uninstallButton->click(); });
        EXPECT_EQ(m_controller->statusField->text(), text);
        EXPECT_EQ(m_controller->exitStatus(), PerformOperations::kFailedStatus);
        EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    }
}

TEST(PurgelyOperationsList, ChoosesTheNewestListForTheSystemVersion)
{
    nexolt::testsupport::TempFolder folder("purgely-lists");
    const QString operations = QString::fromStdString(folder.path().string()) + "/";
    const auto list = [&](const char* name) { return operations + QLatin1String(name); };

    EXPECT_EQ(PerformOperations::operationPlistPathForVersion(106, operations), list("Operation.plist"));
    writeFile(list("Operation10.5.plist"));
    EXPECT_EQ(PerformOperations::operationPlistPathForVersion(106, operations), list("Operation10.5.plist"));
    writeFile(list("Operation10.6.plist"));
    EXPECT_EQ(PerformOperations::operationPlistPathForVersion(106, operations), list("Operation10.6.plist"));
    writeFile(list("Operation10.9.plist"));
    EXPECT_EQ(
        PerformOperations::operationPlistPathForVersion(1010, operations), list("Operation10.9.plist"));

    EXPECT_EQ(PerformOperations::versionText(1009), "10.09");
    EXPECT_EQ(PerformOperations::versionText(999), "99.9");
    EXPECT_EQ(PerformOperations::versionText(106), "10.6");
}

TEST(PurgelyOperationsList, KeepsTheFirstOperationOfEachChosenFolderAndTheCommonScript)
{
    const QVariantList all {operation("Operations", "x/MAC_PrinterManager/a"),
        operation("Delete", "/MAC_Twain/b"), operation("Delete", "/MAC_PrinterManager/second"),
        operation("Delete", "/MAC_ICDM/c"), operation("RunScript", "ClipvaneUninstaller.sh"),
        operation("Delete", "/MAC_Quillon/d"), operation("Delete", "/MAC_FAX/e")};
    QVariantList kept;
    PerformOperations::addItemToUserOptionsArray("Printer Manager", kept, all);
    PerformOperations::addItemToUserOptionsArray("Scan Driver", kept, all);
    EXPECT_EQ(kept, QVariantList({all[0], all[5], all[1], all[3]}));

    // A "Printer Driver" name matches "MAC_Printer", which "MAC_PrinterManager" holds too.
    kept.clear();
    PerformOperations::addItemToUserOptionsArray("Printer Driver (KC-2860)", kept, all);
    EXPECT_EQ(kept, QVariantList({all[0]}));
    EXPECT_EQ(PerformOperations::getItem("ClipvaneUninstaller.sh", all), all[4].toMap());
    EXPECT_TRUE(PerformOperations::getItem("MAC_Manual", all).isEmpty());
}
