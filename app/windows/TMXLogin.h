#pragma once

#include "model/TMXLoginPrompt.h"

#include <QObject>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// The device login dialog: asks for the ID and password that a printer's settings upload needs, keeps them
// in the printer's device configuration (in memory only) and asks the advanced window whether the login
// suits its current page. Cancelling marks the login as cancelled, so the upload gives up. Modal, main
// thread.
class TMXLogin : public QObject, public TMXLoginPrompt
{
public:
    TMXLogin();
    ~TMXLogin() override;
    TMXLogin(const TMXLogin&) = delete;
    TMXLogin& operator=(const TMXLogin&) = delete;

    // Titled for device settings while the advanced window shows the settings page, else as a login window.
    void loadLoginWindow(TMXPrinter& printer) override;
    void showLoginWindow(TMXPrinter& printer);
    void showLoginPermissionWindow(TMXPrinter& printer);

    void login();
    void cancel();
    void controlTextDidChange();

    // The dialog, made on first use; its outlets carry their names.
    QDialog* loginWindow();

private:
    void awakeFromNib();
    void runLoginWindowWithTitle(TMXPrinter& printer, const QString& title);
    void setAllTextfields(const TMXPrinter& printer);
    static void setValueForTextField(QLabel* field, const QString& value);

    QDialog* m_loginWindow = nullptr;
    QLabel* m_ipAddress = nullptr;
    QLabel* m_ipAddressLabel = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_locationLabel = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_messageLabel = nullptr;
    QLineEdit* m_loginID = nullptr;
    QLabel* m_loginIDLabel = nullptr;
    QLineEdit* m_loginPassword = nullptr;
    QLabel* m_loginPasswordLabel = nullptr;
    QPushButton* m_loginButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    // The printer whose login the shown dialog asks for.
    TMXPrinter* m_printer = nullptr;
};
