/*
 * Runs a TMXAppController against a temporary shell environment in which alerts, launches and
 * opened pages are recorded, and checks what the controller asked the desktop to do. The fixture
 * loads a small language file, so a translated text can be told from its key. The selected printer
 * and the installed services are shared state outside the fixture, so a test that changes them
 * puts them back before it ends. Two tests take the recorder out and operate a real message box
 * from a timer queued before the blocking call.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/windows/TMXAppController.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Installs itself on construction and uninstalls on destruction, so the lifetime of a local object
// marks the span in which posts are caught. The posts are kept in order and go no further.
class RecordingDistributedCenter : public DistributedNotificationCenter
{
public:
    RecordingDistributedCenter() { DistributedNotificationCenter::install(this); }
    ~RecordingDistributedCenter() override { DistributedNotificationCenter::install(nullptr); }
    void postNotificationName(const DistributedNotificationName& name, const QString& object,
                              const QVariantMap& userInfo) override
    {
        posts.append({name.wireName(), object, userInfo});
    }
    struct Post
    {
        QString name;
        QString object;
        QVariantMap userInfo;
    };
    QList<Post> posts;
};

class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString lang = m_environment.applicationFolder() + "/LANG";
        // The entries are key=value lines ending in CRLF, and a key keeps its own colon.
        // "Location:" has a translation that ends in the full-width colon U+FF1A, while "Host :"
        // has one that ends in no colon at all, which gives both cases of the colon rule.
        ShellTestEnvironment::writeFile(
            lang + "/PSU/STR_EN.DAT",
            QString("Status=Etat\r\nLocation:=Lieu\uFF1A\r\nPrinter Utility=Utilitaire\r\n"
                    "Yes=Oui\r\nHost :=Hote\r\nPrinter=Drucker\r\n")
                .toUtf8());
        // Has to follow the write above, because the language is read from that folder.
        m_controller.languageTranslator().loadLanguageFile("EN", lang);
    }

    // Members are built in this order and destroyed in reverse, so the folders and the recorder
    // exist before the controller and are still there when it goes.
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
};

} // namespace

TEST_F(ControllerTest, FetchLocalizedStringTrimsAndAppends)
{
    // The blanks around the text are dropped before the lookup, otherwise the key "Status" would
    // not match.
    EXPECT_EQ(m_controller.fetchLocalizedString("  Status  "), "Etat");
    EXPECT_EQ(m_controller.fetchLocalizedString("Location:"), QString("Lieu\uFF1A")); // nothing appended
    // The key ends in a blank and a colon and its translation "Hote" has neither, so both are put
    // back. In the line before, U+FF1A already counts as the colon.
    EXPECT_EQ(m_controller.fetchLocalizedString("Host :"), "Hote :"); // the lost colon comes back
    EXPECT_EQ(m_controller.fetchLocalizedString("Printer", "*"), "Drucker *");
    // An appended text that brings its own blank gets no second one.
    EXPECT_EQ(m_controller.fetchLocalizedString("Printer", " :"), "Drucker :");
    // A null and an empty text both compare equal to "", so either may be returned here.
    EXPECT_EQ(m_controller.fetchLocalizedString(QString()), "");
    EXPECT_EQ(m_controller.fetchLocalizedString(""), "");
}

TEST_F(ControllerTest, AlertsAreTitledAndTranslated)
{
    // The recorder will answer each alert with the alternate button, for which the call is
    // expected to return 0.
    m_desktop.answer = DesktopServices::kAlternateButton;
    EXPECT_EQ(TMXAppController::runTMXAlertPanelWithMessage("Status %d %@"), 0);
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts[0].title, "Printer Utility"); // untranslated application name
    EXPECT_EQ(m_desktop.alerts[0].message, "Status %d %@"); // never a format
    // Null rather than empty text marks a button that the panel does not have.
    EXPECT_TRUE(m_desktop.alerts[0].alternateButton.isNull());

    // The arguments are title, message, default, alternate and other button, then the text to
    // append. A null title falls back to the application name, and "?" joins the translated
    // message after one blank, giving "Etat ?". Leaving out the alternate button does not shift
    // the other one into its place.
    TMXAppController::runTMXAlertPanelWithTitle(QString(), "Status", "Yes", QString(), "Printer", "?");
    ASSERT_EQ(m_desktop.alerts.size(), 2);
    EXPECT_EQ(m_desktop.alerts[1].title, "Utilitaire"); // translated application name
    EXPECT_EQ(m_desktop.alerts[1].message, "Etat ?");
    EXPECT_EQ(m_desktop.alerts[1].defaultButton, "Oui");
    EXPECT_TRUE(m_desktop.alerts[1].alternateButton.isNull());
    EXPECT_EQ(m_desktop.alerts[1].otherButton, "Drucker");
}

TEST_F(ControllerTest, NotifyDeamonPostsAndKeepsTheCommand)
{
    RecordingDistributedCenter center;
    // The invalid QVariant adds no "ScanSetting" entry: the comparison of keys below leaves room
    // for "PrinterName" alone.
    m_controller.notifyDeamon("GET_SCANSETTING", "ScanSetting", QVariant());
    m_controller.notifyDeamon("ENABLE_FAX2PC", "FaxSetting", QVariantMap{{"On", true}});
    ASSERT_EQ(center.posts.size(), 2);
    EXPECT_EQ(center.posts[0].name, "_Dev2PC_Notification_Center_");
    EXPECT_TRUE(center.posts[0].object.isNull());
    EXPECT_EQ(center.posts[0].userInfo.value("Command"), "GET_SCANSETTING");
    EXPECT_EQ(center.posts[0].userInfo.value("Data").toMap().keys(), QStringList{"PrinterName"});
    EXPECT_EQ(center.posts[1].userInfo.value("Data").toMap().value("FaxSetting"),
              (QVariantMap{{"On", true}}));
    // One command is remembered, not a history, so the second call has replaced "GET_SCANSETTING".
    EXPECT_EQ(UserDefaults::standard().stringForKey("NotificationCommand"), "ENABLE_FAX2PC");
}

TEST_F(ControllerTest, CompanionsAndHelp)
{
    m_controller.launchDirectMenuApp(1002);
    m_controller.launchDirectMenuApp(1000); // nothing selected: nothing to start
    EXPECT_TRUE(m_desktop.launches.isEmpty());
    EXPECT_FALSE(m_controller.isPictoraAppPresent());
    // The bundle folder is enough for the application to count as present. Nothing has to be
    // inside it, and the answer changes without a new controller, so it is looked up on each call.
    QDir().mkpath(m_environment.systemRoot() + "/Applications/Korvane/Pictora.app");
    EXPECT_TRUE(m_controller.isPictoraAppPresent());

    m_controller.showHelpGuide(nullptr);
    // With no help page on disk the user gets an alert and nothing is opened.
    ASSERT_EQ(m_desktop.alerts.size(), 1);
    EXPECT_EQ(m_desktop.alerts[0].message, "Help guide is unavailable.");
    // Language "FN" has no page of its own: the English one opens.
    m_controller.languageTranslator().setLocal("FN");
    // The file is written only now, after the alert case, because its presence is what turns the
    // second showHelpGuide call into an opened page.
    const QString english = m_environment.applicationFolder() + "/HELP/EN/start_here.htm";
    ShellTestEnvironment::writeFile(english, "<html></html>");
    m_controller.showHelpGuide(nullptr);
    EXPECT_EQ(m_desktop.opened, QStringList{english});

    // The part after "#" must reach the desktop unchanged, since it selects the place within the
    // page.
    TMXAppController::openHelpString("/help/page.htm#state_12");
    EXPECT_EQ(m_desktop.opened.last(), "/help/page.htm#state_12");
    EXPECT_EQ(m_controller.getGuideButtonTitleForPrinterError(), "Troubleshooting Guide");
}

TEST_F(ControllerTest, CompanionsGetThePrintersArguments)
{
    auto printer = std::make_shared<TMXPrinter>();
    // The "%s" shows that the name is passed on as plain text: it has to come out unaltered in the
    // "-p:" argument below.
    printer->setPrinterName("Office %s");
    printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    printer->printerInfo()->setIpAddressArray({"192.168.7.20"});
    printer->printerInfo()->setModelName("LP-3100");
    // Selected while inactive, so nothing is fetched from the address.
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(printer);
    // The selection is kept in two shared objects and the test sets both. The status turns ready
    // only afterwards, which keeps the printer inactive at the moment it is selected.
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    printer->printerInfo()->setPrinterStatus(TMXPrinterInfo::kReady);

    m_controller.launchDirectMenuApp(1000); // not installed: nothing starts
    EXPECT_TRUE(m_desktop.launches.isEmpty());
    const QString pictora
        = m_environment.systemRoot() + "/Applications/Korvane/Pictora.app/Contents/MacOS/Pictora";
    const QString chromira = m_environment.systemRoot()
        + "/Applications/Korvane/Korvane Chromira.app/Contents/MacOS/Korvane Chromira";
    // Both programs need a file at the full path inside their bundles before a launch is recorded.
    // The scripts are never run, because the recorder only notes the command line.
    for (const QString& program : {pictora, chromira}) {
        ShellTestEnvironment::writeFile(program, "#!/bin/sh\n");
        QFile(program).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    }
    // With a network address, 1000 starts the first program with the address and model, 1004
    // starts the second with the printer name, and 1003 starts no program but opens the printer's
    // web page.
    m_controller.launchDirectMenuApp(1000);
    m_controller.launchDirectMenuApp(1004);
    m_controller.launchDirectMenuApp(1003);
    // The address "PORT:USB" turns the same printer into a USB one, so the next launch identifies
    // it by vendor, product and serial number instead of an IP address.
    printer->printerInfo()->setIpAddressArray({"PORT:USB"});
    // Passed on in decimal: 0x0b7a is 11 * 256 + 7 * 16 + 10 = 2938, the value expected after
    // "-VID:".
    printer->printerInfo()->setVID(0x0b7a);
    printer->printerInfo()->setPID(17);
    printer->printerInfo()->setSerialNumber("SN1");
    m_controller.launchDirectMenuApp(1000);
    m_controller.launchDirectMenuApp(1003); // no web service for a USB printer
    // Both objects outlive the test, so the printer must not stay selected for the tests that
    // follow.
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);

    // Six calls follow the selection and three become launches: the first 1000 finds no program,
    // and neither 1003 starts one.
    ASSERT_EQ(m_desktop.launches.size(), 3);
    EXPECT_EQ(m_desktop.launches[0],
              (QStringList{pictora, "-MODE:KJIP", "-PORT:NW", "-IP:192.168.7.20", "-MODEL:LP-3100"}));
    EXPECT_EQ(m_desktop.launches[1], (QStringList{chromira, "-p:Office %s"}));
    EXPECT_EQ(m_desktop.launches[2],
              (QStringList{pictora, "-MODE:KJIP", "-PORT:USB", "-VID:2938", "-PID:17", "-SERIAL:SN1",
                           "-MODEL:LP-3100"}));
    EXPECT_EQ(m_desktop.opened, QStringList{"http://192.168.7.20/"});
}

TEST_F(ControllerTest, TheVornGuideOpensOnlyForAnActivePrinterWithAGuide)
{
    // A second environment on top of the fixture's, with another vendor in its Info values. The
    // guide path below is built from this one's system root.
    ShellTestEnvironment vorn(QVariantMap{{"Vendor", "Vorn"}, {"CFBundleName", "nexolt"}});
    ShellTestEnvironment::writeFile(
        vorn.resourcePath() + "/en.lproj/Localizable.plist",
        PropertyList::toXml(QVariantMap{{"Expanded Language Setting", "English"}}));
    auto printer = std::make_shared<TMXPrinter>();
    printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    printer->printerInfo()->setModelName("MF-4200");
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    // The path contains the model name and the word "English", which is also the value written to
    // Localizable.plist above.
    const QString guide = vorn.systemRoot() + "/Library/Printers/Vorn/Manual/MF-4200/English/Guide_EN.pdf";

    m_controller.guideButtonClicked(nullptr); // inactive
    // An error status counts as active, so a printer in trouble can still lead the user to its
    // guide.
    printer->printerInfo()->setPrinterStatus(TMXPrinterInfo::kError);
    m_controller.guideButtonClicked(nullptr); // no guide
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    ShellTestEnvironment::writeFile(guide, "%PDF-1.4");
    // The same click now succeeds, so the guide is searched for at each click and the earlier
    // failure is not remembered.
    m_controller.guideButtonClicked(nullptr);
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    EXPECT_EQ(m_desktop.opened, QStringList{guide});
    // No printer is selected any more, so this title depends on the vendor and not on the
    // selection.
    EXPECT_EQ(m_controller.getGuideButtonTitleForPrinterError(), "User's Guide");
}

TEST_F(ControllerTest, TheAlertPanelAnswersWithTheChosenButton)
{
    DesktopServices::install(nullptr); // the real alert panel
    // Queued before the panel opens, because the call below blocks in its own event loop until a
    // button is pressed. That loop runs this step.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only the lambda, not the test around it.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Etat");
        EXPECT_EQ(box->windowTitle(), "Utilitaire");
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Oui")
                button->click();
    });
    const int answer
        = TMXAppController::runTMXAlertPanelWithTitle(QString(), "Status", "No", "Yes", QString(), QString());
    // Put back before the result is checked, so a failing expectation cannot leave the real panel
    // installed.
    DesktopServices::install(&m_desktop);
    // The answer names the button's position and not its text: "Yes" was passed as the alternate
    // button here.
    EXPECT_EQ(answer, DesktopServices::kAlternateButton);
}

TEST_F(ControllerTest, EscapeOnAQuestionGivesTheAnswerThatLosesNothing)
{
    struct Case
    {
        QString defaultButton, alternateButton, otherButton;
        int escape;
    };
    // Escape picks "Cancel" if there is one, otherwise "No", wherever it stands, and a lone button
    // answers for itself. In the third row both exist and "Cancel" wins, so the alternate button
    // is expected. In the fifth "No" is the default button, and Escape gives that one.
    const Case cases[] = {{"No", "Yes", {}, DesktopServices::kDefaultButton},
        {"Yes", "No", {}, DesktopServices::kAlternateButton},
        {"Yes", "Cancel", "No", DesktopServices::kAlternateButton},
        {"Ok", "Cancel", {}, DesktopServices::kAlternateButton},
        {"No", "Use this device", {}, DesktopServices::kDefaultButton},
        {"OK", {}, {}, DesktopServices::kDefaultButton}};
    DesktopServices::install(nullptr); // the real alert panel
    for (const Case& question : cases) {
        // A single-shot timer fires once, so each question queues its own key press before its
        // panel opens.
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(TMXAppController::runTMXAlertPanelWithTitle(QString(), "Status", question.defaultButton,
                      question.alternateButton, question.otherButton, QString()),
            question.escape)
            << question.defaultButton.toStdString() << "/" << question.alternateButton.toStdString();
    }
    DesktopServices::install(&m_desktop);
}

TEST_F(ControllerTest, QuitAsksARunningDaemonManagerFirstAndIsDecidedOnce)
{
    // Reports a running daemon throughout and lets the test decide through "complete" when the
    // exchange has ended. The queries are kept to show how often it was asked.
    class DaemonManager : public TMXDaemonManagerControl
    {
    public:
        bool checkIfDaemonRunning() override { return true; }
        bool isQueryComplete() override { return complete; }
        void queryDaemon(int mode) override { queries.append(mode); }
        bool complete = false;
        QList<int> queries;
    };
    class Features : public TMXFeatureServices
    {
    public:
        TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
        DaemonManager daemonManager;
    } features;
    // The installed pointer refers to a local object, so it is taken out again on the last line,
    // before that object goes.
    TMXFeatureServices::install(&features);
    int exits = 0;
    // Replaces leaving the program with a counter, so the test process goes on and a second exit
    // would show.
    m_controller.setExitHandler([&exits] { ++exits; });

    m_controller.terminate();
    EXPECT_EQ(features.daemonManager.queries, QList<int>{TMXDaemonManagerControl::kModeQuit});
    // Quitting and terminating are separate states: the request is under way, but the decision
    // waits for the daemon's exchange to complete.
    EXPECT_FALSE(m_controller.isTerminating());
    EXPECT_TRUE(m_controller.isQuitting());
    // Asked again while the services are asked (a window closed after Quit): nothing is asked twice.
    m_controller.terminate();
    EXPECT_EQ(features.daemonManager.queries, QList<int>{TMXDaemonManagerControl::kModeQuit});
    // The daemon-manager control asks the shell to quit once its exchange is complete.
    features.daemonManager.complete = true;
    // The request comes through the shared shell services and reaches this same controller, whose
    // state changes on the next line.
    TMXShellServices::instance().terminate();
    EXPECT_TRUE(m_controller.isTerminating());
    m_controller.terminate(); // decided once
    EXPECT_EQ(exits, 0);      // queued on the main thread
    // Returns as soon as the queued exit has run; the 10000 ms are only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&exits] { return exits > 0; }, 10000));
    QCoreApplication::processEvents(); // a second exit would have been queued with the first
    EXPECT_EQ(exits, 1);
    TMXFeatureServices::install(nullptr);
}
