/*
 * Gives the shell one shared place for translated texts, alerts, preferences, service requests and
 * termination. Translation goes through instance(), which prefers an installed object and falls
 * back to a process-wide one. The alert methods translate their texts, fill an Alert and return
 * the result of DesktopServices unchanged. Preferences and requests are passed straight on to
 * TMXPreferenceFile and TMXServiceRequest.
 */
#include "app/shell/TMXShellServices.h"

#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "model/TMXApplicationData.h"
#include "platform/gui/DesktopServices.h"

#include <atomic>

namespace {

// A translation may end with this wide colon instead of the ASCII one; either counts as a colon
// already there.
constexpr QChar kFullWidthColon(0xFF1A);

// A plain pointer without ownership: replacing it deletes nothing.
std::atomic<TMXShellServices*> gInstalled{nullptr};

TMXShellServices& processWide()
{
    // Made on first use and kept to the end of the process.
    static TMXShellServices* const services = new TMXShellServices;
    return *services;
}

} // namespace

// The router gets no QObject parent, so the unique_ptr is its sole owner.
TMXShellServices::TMXShellServices()
    : m_serviceReplyRouter(std::make_unique<TMXServiceReplyRouter>())
{
}

TMXShellServices::~TMXShellServices()
{
    TMXShellServices* self = this;
    // Empties the slot only while it still holds this object; if another has been installed since,
    // the exchange fails and changes just the local copy.
    gInstalled.compare_exchange_strong(self, nullptr);
}

TMXShellServices& TMXShellServices::instance()
{
    TMXShellServices* installed = gInstalled.load();
    return installed ? *installed : processWide();
}

TMXShellServices* TMXShellServices::install(TMXShellServices* services)
{
    // Hands back the previous object, or null, so that the caller can restore it; installing null
    // returns instance() to the process-wide object.
    return gInstalled.exchange(services);
}

QString TMXShellServices::fetchLocalizedString(const QString& key, const QString& appendCharacter) const
{
    if (key.isEmpty())
        return QStringLiteral("");
    const QString trimmed = StringReplaceExtension::trimStartAndEndWhiteSpaces(key);
    // Null means that the key decides: "Name:" asks for a colon, so a translation "Nom" becomes
    // "Nom :". An empty, non-null argument keeps the key's colon from being added.
    QString character = appendCharacter;
    if (character.isNull() && trimmed.endsWith(QLatin1Char(':')))
        character = QStringLiteral(":");
    QString text = m_languageTranslator.getLocalizedString(trimmed);
    // After one blank: an appended text that begins with its own (" :") gets no second.
    if (!character.isNull() && !text.isEmpty() && !text.endsWith(QLatin1Char(':'))
        && !text.endsWith(kFullWidthColon))
        text += (character.startsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ")) + character;
    return StringReplaceExtension::trimStartAndEndWhiteSpaces(text);
}

QString TMXShellServices::translated(const QString& key, const QString& appendCharacter)
{
    return instance().fetchLocalizedString(key, appendCharacter);
}

int TMXShellServices::runTMXAlertPanelWithMessage(const QString& message)
{
    DesktopServices::Alert alert;
    alert.title = TMXApplicationData::getApplicationName();
    alert.message = translated(message);
    return DesktopServices::instance().runAlert(alert);
}

int TMXShellServices::runTMXAlertPanelWithTitle(const QString& title, const QString& message,
                                                const QString& defaultButtonName,
                                                const QString& alternateButtonName,
                                                const QString& otherButtonName,
                                                const QString& appendCharacters)
{
    // Keeps a null name null, since translated() would turn it into an empty, non-null string.
    const auto button = [](const QString& name) { return name.isNull() ? QString() : translated(name); };
    DesktopServices::Alert alert;
    alert.title = translated(title.isNull() ? TMXApplicationData::getApplicationName() : title);
    alert.message = message.isNull() ? QStringLiteral("") : translated(message, appendCharacters);
    alert.defaultButton = button(defaultButtonName);
    alert.alternateButton = button(alternateButtonName);
    alert.otherButton = button(otherButtonName);
    alert.escapeButton = safeButton(defaultButtonName, alternateButtonName, otherButtonName);
    return DesktopServices::instance().runAlert(alert);
}

int TMXShellServices::safeButton(
    const QString& defaultButtonName, const QString& alternateButtonName, const QString& otherButtonName)
{
    // Named by their keys, before translation: a question that would lose or delete something offers
    // "No" or "Cancel", whichever button it is; any other alert's safe answer is its default button.
    const auto declines = [](const QString& name) {
        return name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0;
    };
    // The first match wins: with "Yes", "No" and "Cancel" in this order, the alternate button is
    // returned and "Cancel" is not looked at.
    if (declines(defaultButtonName))
        return DesktopServices::kDefaultButton;
    if (declines(alternateButtonName))
        return DesktopServices::kAlternateButton;
    if (declines(otherButtonName))
        return DesktopServices::kOtherButton;
    return DesktopServices::kDefaultButton;
}

QVariant TMXShellServices::getValueFromPreferencesforKey(const QString& key) const
{
    return TMXPreferenceFile::valueForKey(key);
}

bool TMXShellServices::saveToPreferences(const QVariant& value, const QString& key)
{
    return TMXPreferenceFile::saveValue(value, key);
}

// Posts without asking whether the daemon manager runs, and starts no reply watch; the router's
// notifyDeamonIfRunning is the call that makes that check.
void TMXShellServices::notifyDeamon(const QString& command, const QString& settingName,
                                    const QVariant& infoDict)
{
    TMXServiceRequest::send(TMXShell::kDev2PCNotificationCenter, command, settingName, infoDict);
}

void TMXShellServices::terminate()
{
    // Until a handler is set, the request to terminate has no effect.
    if (m_terminationHandler)
        m_terminationHandler();
}
