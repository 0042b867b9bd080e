#pragma once

#include "app/shell/TMXScanIdentity.h"

#include <QByteArray>
#include <QPointer>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXPCScanSettingsView;
class TMXTextView;

// The scan ID dialog: the ID under which the user registers for scanning to the computer on the device,
// optionally with a 4-digit PIN (devices without a display take none). OK sends the pair to the scan/fax
// service with "CHANGE_IDPW"; the pair the service last accepted is kept so that a refusal can restore it.
// The PIN lives in memory only. Main thread.
class TMXScanIDController : public TMXScanIdentity
{
public:
    static constexpr int kDefaultIDLength = 15;
    static constexpr int kPasswordLength = 4;
    static constexpr int kOkTag = 1;
    static constexpr int kCancelTag = 0;

    explicit TMXScanIDController(TMXPCScanSettingsView* scanPane);
    ~TMXScanIDController() override;

    // Prepares the dialog and runs it modally until OK or Cancel.
    void showScanIDWindow();
    // The preparation alone (tests drive the open dialog).
    void prepareScanIDWindow();
    // OK (tag 1) or Cancel (any other tag).
    void saveAccountInformation(int tag);
    void enablePassword();
    // The PIN fields' text check; other fields are ignored.
    void controlTextDidChange(QLineEdit* field);

    QString previousString() const { return m_previousString; }
    // Stores only a digits-only or empty value.
    void setPreviousString(const QString& text);
    int passwordState() const { return m_passwordState; }
    void setPasswordState(int state) { m_passwordState = state; }
    void clearPasswordFields();
    void showPasswordBox(bool show);
    void updateControls(int state);
    static bool stringIsNumeric(const QString& text);
    // The rules that typing enforces, checked again wherever an ID or a PIN arrives otherwise (OK, a value
    // from the service): an ID of 1 to idLengthLimit() bytes without blanks at either end and without the
    // refused characters; a PIN of exactly 4 digits, or none.
    bool isValidScanID(const QString& id) const;
    static bool isValidPIN(const QString& pin);
    // The ID limit from the scan pane's capability data.
    void updateScanIDandPasswordLength();
    int idLengthLimit() const { return m_idLengthLimit; }
    void runScanIDAlert();

    QDialog* scanIDWindow();
    bool isWindowVisible() const;

private:
    void createWindow();
    void endDialog(bool accepted);

    TMXPCScanSettingsView* m_scanPane;
    QPointer<QDialog> m_scanIDWindow;
    TMXTextView* m_scanIDTextView = nullptr;
    QLineEdit* m_scanIDPasswordField = nullptr;
    QLineEdit* m_scanIDConfirmPasswordField = nullptr;
    QCheckBox* m_enablePasswordButton = nullptr;
    QLabel* m_registerStringLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLabel* m_confirmPasswordLabel = nullptr;
    QLabel* m_scanIDLabel = nullptr;
    QLabel* m_maxCharTextLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QString m_previousString;
    int m_passwordState = 0;
    int m_passwordLength = kPasswordLength;
    int m_idLengthLimit = kDefaultIDLength;
};
