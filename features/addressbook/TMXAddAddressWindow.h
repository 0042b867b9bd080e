#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TMXLimitTextField;
class TMXRestrictedTextField;

// The dialog that edits one individual of the address book: name, fax number and, with an e-mail book,
// e-mail address. The address-book view fills it, runs it modally and reads it back after Add.
class TMXAddAddressWindow : public QDialog
{
public:
    explicit TMXAddAddressWindow(QWidget* parent = nullptr);

    // Before each run: focus and the fields' character sets.
    void reInitialize();
    void setIndex(int index);
    // The confirm button reads "Add" for an empty slot and "OK" for a record that is being changed.
    void setEditsExistingRecord(bool existing);
    QString name() const;
    void setName(const QString& name);
    QString faxNumber() const;
    void setFaxNumber(const QString& number);
    QString emailAddress() const;
    void setEmailAddress(const QString& address);
    void setTextLimitForName(int nameLimit, int faxLimit, int emailLimit);
    void resetAllTextFields();
    void showEmailField(bool show);
    bool isEmailBookAvailable() const { return m_isEmailBookAvailable; }
    void setIsEmailBookAvailable(bool available) { m_isEmailBookAvailable = available; }
    bool isAddClicked() const { return m_bAddClicked; }

    // Checks the fields; closes the dialog when they pass, else tells the user and stays open.
    void addButtonClicked();
    void cancelButtonClicked();
    // Escape and the window's close button end the run as Cancel does, whatever Add set before.
    void reject() override;

    static bool isValidEmail(const QString& address);
    static bool isValidEmailFormat(const QString& address);

    QLabel* indexLabel;
    QLabel* indexTextLabel;
    TMXRestrictedTextField* nameTextField;
    QLabel* nameLabel;
    TMXRestrictedTextField* faxNoTextField;
    QLabel* faxNoLabel;
    TMXLimitTextField* emailTextField;
    QLabel* emailLabel;
    QPushButton* cancelButton;
    QPushButton* addButton;

private:
    void initializeLocalization();
    void addColonsToRequiredOutlets();

    bool m_bAddClicked = false;
    bool m_isEmailBookAvailable = false;
};
