#pragma once

class TMXPrinter;

// Asks the user for the device login of a printer; the GUI's login dialog implements it, so the model never
// shows a window itself. Called on the main thread when an upload ended in HTTPUpload::kAuthorizationError:
// the dialog runs modally and either stores the typed ID and password in the printer's TMXDeviceConfig
// (in memory only) or sets its isLoginCancelled; it returns when the dialog closes.
class TMXLoginPrompt
{
public:
    virtual ~TMXLoginPrompt() = default;

    virtual void loadLoginWindow(TMXPrinter& printer) = 0;
};
