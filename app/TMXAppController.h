#pragma once

#include "app/TMXLanguageTranslator.h"
#include "model/TMXPrinter.h"
#include "model/TMXUserDirectMenuAppInfo.h"
#include "platform/gui/ModalRun.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class SpinningIndicator;
class TMXServiceReplyRouter;
class TMXTransparentWindow;

using TMXAppInfoArray = QList<std::shared_ptr<TMXUserDirectMenuAppInfo>>;

// The one application controller: the services every window and pane uses (translated texts, alerts, the
// modal progress indicator, preferences, messages to the outside scan/fax service, companion applications,
// help). Created once, before the windows; main thread, except where an operation says otherwise.
class TMXAppController : public QObject
{
public:
    // Registers itself as the shared instance and creates the language translator.
    explicit TMXAppController(QObject* parent = nullptr);
    ~TMXAppController() override;

    // The registered controller; null before it is created.
    static TMXAppController* sharedAppController();
    TMXLanguageTranslator& languageTranslator() { return m_languageTranslator; }
    // The basic window, which the progress indicator gives the focus back to.
    void setNormalWindow(QWidget* window) { m_normalWindow = window; }

    // Texts. fetchLocalizedString is safe on any thread once the translator is loaded.
    QString fetchLocalizedString(const QString& key, const QString& appendCharacter = {}) const;
    // fetchLocalizedString of the shared controller; before there is one, the same steps with every key as
    // its own translation.
    static QString translated(const QString& key, const QString& appendCharacter = {});

    // Alerts: application-modal, plain text, translated first; the codes of DesktopServices (1, 0, -1).
    static int runTMXAlertPanelWithMessage(const QString& message);
    static int runTMXAlertPanelWithTitle(const QString& title, const QString& message,
                                         const QString& defaultButtonName,
                                         const QString& alternateButtonName, const QString& otherButtonName,
                                         const QString& appendCharacters);

    // Blocks the user with a spinning indicator on the window until removeProgressIndicator; queued calls
    // keep running meanwhile. Start the worker first; its last act posts removeProgressIndicator.
    void showProgressIndicatorOnWindow(QWidget* window);
    // Ends the progress run; a removal that comes before the run has started ends it at once.
    void removeProgressIndicator();
    bool isProgressIndicatorShown() const { return m_progressRun.isRunning(); }
    // removeProgressIndicator of the shared controller, only while the indicator is shown: the replies of
    // the outside services use it, since an end kept for a later run would cut that run short.
    static void endShownProgressIndicator();

    // Posts the command to the outside scan/fax service for the printer list's selection and keeps it in
    // the user default "NotificationCommand". Any thread.
    void notifyDeamon(const QString& command, const QString& settingName, const QVariant& infoDict);
    // Where the outside services' replies go in the advanced window, and their reply watch.
    TMXServiceReplyRouter& serviceReplyRouter() { return *m_serviceReplyRouter; }

    // Quit. Now when the daemon-manager control's quit exchange is complete or no daemon manager runs;
    // otherwise the control asks the services for their state and calls terminate again (8 seconds later at
    // the latest), so the answer is later.
    enum class TerminateReply { TerminateNow, TerminateLater };
    TerminateReply applicationShouldTerminate();
    // Asks applicationShouldTerminate and, when the answer is now, ends the application, once. Main thread.
    void terminate();
    bool isTerminating() const { return m_isTerminating; }
    // What ends the application: QCoreApplication::exit by default; tests record it instead.
    void setExitHandler(std::function<void()> exitHandler) { m_exitHandler = std::move(exitHandler); }

    // Companion applications, for the printer list's selection.
    void launchDirectMenuApp(int tag);
    void launchPictora(QObject* sender);
    void launchChromira(const std::shared_ptr<TMXPrinter>& printer);
    bool isPictoraAppPresent() const;

    // Worker thread: reads the data model's selected printer's 8-byte state and stores it.
    void updatePrinterStatus();
    // Opens the selected printer's guide for its state (only when it is active).
    void guideButtonClicked(QObject* sender);
    QString getGuideButtonTitleForPrinterError() const;
    // Opens a help text as the help index gives it: a page path, with "#anchor" at its end or not.
    static void openHelpString(const QString& helpString);
    void showAboutPanel(QObject* sender);
    void showHelpGuide(QObject* sender);

    // Preferences.
    QVariant getValueFromPreferencesforKey(const QString& key) const;
    void saveToPreferences(const QVariant& value, const QString& key);
    static TMXAppInfoArray getObjectArrayFromPreferences(const QVariantList& entries);
    static QVariantList getDataToSaveForApplicationManagement(const TMXAppInfoArray& applications);
    static bool containsApplicationWithName(const QString& name, const TMXAppInfoArray& applications);

    // Launch defaults, run in this order at launch (the toner views come between validate and profile).
    void removeOldVornPrinter();
    void validateDefaultApplication();
    void saveDefaultProfileToPreferences();
    void loadInitailApplications();

private:
    void tearDownProgressIndicator();

    TMXLanguageTranslator m_languageTranslator;
    ModalRun m_progressRun;
    QPointer<SpinningIndicator> m_loadInfoIndicator;
    std::unique_ptr<TMXTransparentWindow> m_progressIndicatorWindow;
    QPointer<QWidget> m_normalWindow;
    std::unique_ptr<TMXServiceReplyRouter> m_serviceReplyRouter;
    std::function<void()> m_exitHandler;
    bool m_isTerminating = false;
};
