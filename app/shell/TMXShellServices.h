#pragma once

#include "app/shell/TMXLanguageTranslator.h"
#include "platform/gui/WorkerTask.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;
class TMXAdvanceWindowControl;
class TMXServiceReplyRouter;

// What every window and pane uses from the shell: translated texts, alerts, preferences, messages to the
// outside scan/fax service and the router of their replies, the quit request, and the modal form of the one
// waiting primitive (WorkerTask, with WorkerSlot for latest-first work). One object, installed at start;
// until one is, a process-wide one with untranslated texts, no advanced window and no quit handler answers.
// Main thread, except where an operation says otherwise.
class TMXShellServices
{
public:
    TMXShellServices();
    ~TMXShellServices();
    TMXShellServices(const TMXShellServices&) = delete;
    TMXShellServices& operator=(const TMXShellServices&) = delete;

    static TMXShellServices& instance();
    // Installs services for the whole process (not owned; nullptr restores the process-wide ones) and
    // returns those installed before.
    static TMXShellServices* install(TMXShellServices* services);

    // Texts: the language tables, then the bundle's strings, then the key; an appended character after a
    // blank, which an appended text beginning with a blank brings itself (a key ending in a colon gets its
    // colon back). Any thread once the tables are loaded.
    TMXLanguageTranslator& languageTranslator() { return m_languageTranslator; }
    const TMXLanguageTranslator& languageTranslator() const { return m_languageTranslator; }
    QString fetchLocalizedString(const QString& key, const QString& appendCharacter = {}) const;
    // fetchLocalizedString of the installed services.
    static QString translated(const QString& key, const QString& appendCharacter = {});

    // Alerts: application-modal, plain text, translated first, titled with the application name; the codes
    // of DesktopServices (1, 0, -1). Escape gives the safe answer (safeButton).
    static int runTMXAlertPanelWithMessage(const QString& message);
    static int runTMXAlertPanelWithTitle(const QString& title, const QString& message,
                                         const QString& defaultButtonName, const QString& alternateButtonName,
                                         const QString& otherButtonName, const QString& appendCharacters);
    // The code of the button that loses nothing, by the buttons' untranslated names: the first of them
    // that is "No" or "Cancel", else the default button.
    static int safeButton(const QString& defaultButtonName, const QString& alternateButtonName,
        const QString& otherButtonName);

    // The per-user preference file, read and written whole. A save that could not be written answers
    // false and leaves the file as it was.
    QVariant getValueFromPreferencesforKey(const QString& key) const;
    bool saveToPreferences(const QVariant& value, const QString& key);

    // Posts the command to the outside scan/fax service for the printer list's selection and keeps it in
    // the user default "NotificationCommand". Any thread.
    void notifyDeamon(const QString& command, const QString& settingName, const QVariant& infoDict);
    // Where the outside services' replies go, and their reply watch.
    TMXServiceReplyRouter& serviceReplyRouter() { return *m_serviceReplyRouter; }

    // The advanced window, null while there is none; it registers itself through the controller.
    TMXAdvanceWindowControl* advanceWindow() const { return m_advanceWindow; }
    void setAdvanceWindow(TMXAdvanceWindowControl* window) { m_advanceWindow = window; }

    // Asks the application to quit; the handler (the application controller's) decides. Nothing without one.
    void setTerminationHandler(std::function<void()> handler) { m_terminationHandler = std::move(handler); }
    void terminate();

    // How long a modal wait for one device exchange lasts at most, when its caller names no deadline.
    static constexpr std::chrono::seconds kDeviceWaitDeadline{60};

    // WorkerTask::wait with the shell's Cancel text: the result, or nothing when the user cancelled or the
    // deadline passed.
    template <typename Work>
    static auto waitModal(QWidget* pane, Work work, std::chrono::milliseconds deadline = kDeviceWaitDeadline)
    {
        return WorkerTask::wait(pane, deadline, translated(QStringLiteral("Cancel")), std::move(work));
    }

private:
    TMXLanguageTranslator m_languageTranslator;
    std::unique_ptr<TMXServiceReplyRouter> m_serviceReplyRouter;
    TMXAdvanceWindowControl* m_advanceWindow = nullptr;
    std::function<void()> m_terminationHandler;
};
