#pragma once

#include "settings/document/TMXXMLElement.h"

#include <QString>

#include <memory>

class TMXLoginPrompt;
class TMXPrinter;

// Fetching the settings document of the selected printer and sending documents back to it: over USB with
// the escape frames, over the network with the settings CGI, asking for the device login while the device
// refuses it.
class TMXSettingXML
{
public:
    // The documents sent back, byte for byte.
    static QString saveDocument(const QString& fragments);
    static QString emptyDocument();
    static QString buttonPressDocument(const QString& controlName);

    // The parsed document of the printer: a copy of the data model's selected printer, made on the main
    // thread; null when nothing came, it does not parse or it is past a limit of TMXDocumentLimits (refusal
    // says which). Blocking: call it on a worker.
    static TMXXMLElement getTMXXMLForPrinter(
        const std::shared_ptr<TMXPrinter>& printer, TMXDocumentRefusal* refusal = nullptr);
    // True when the device took the document. Main thread; a modal wait, which the user may cancel and
    // which ends at the device deadline (then false).
    static bool saveTMXXMLForPrinter(const std::shared_ptr<TMXPrinter>& printer, const QString& document);
    // The network upload with its login loop: true once the device took the document; false when it failed
    // for good (any answer but 200 or 401, a broken transfer, no address) or the user cancelled the login
    // or a wait. Main thread; each attempt is a modal wait.
    static bool authenticateAndSendXMLData(const QString& document);

    // The dialog that asks for the device login (not owned); without one, a login is never asked for.
    static void setLoginPrompt(TMXLoginPrompt* prompt);
    // Where copies of the fetched and sent documents go when the Info.plist asks for them: the per-user
    // application folder.
    static QString settingsFileFolder();
    // "TMX.xml" beside the application, read in place of the device when the Info.plist asks for it.
    static QString localSettingsFilePath();
};
