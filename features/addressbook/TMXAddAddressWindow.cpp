/*
 * Runs a modal form for one person's name, fax number and e-mail address. Texts go in through the
 * setters and are read back from the same fields, so the class itself stores just two flags. Add
 * checks the fields in a fixed order, and sets m_bAddClicked and closes when they pass; Cancel
 * goes through reject(), which clears the flag. Whether the e-mail address counts in those checks
 * depends on setIsEmailBookAvailable, while showEmailField governs just its visibility.
 */
#include "features/addressbook/TMXAddAddressWindow.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXRestrictedTextField.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/addressbook/TMXAddressBookModel.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace TMXFeature;

namespace {

// The set of characters the fax field accepts depends on the vendor name, which is asked for again
// at each reInitialize().
QString faxCharacters()
{
    return TMXApplicationData::getVendorName() == TMX::kVendorPellion ? QString(kFaxCharactersPellion)
                                                                 : QString(kFaxCharacters);
}

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TMXAddAddressWindow::TMXAddAddressWindow(QWidget* parent)
    : QDialog(parent), indexLabel(named(new QLabel(this), "indexLabel")),
      indexTextLabel(named(new QLabel(QStringLiteral("Index"), this), "indexTextLabel")),
      nameTextField(named(new TMXRestrictedTextField(this), "nameTextField")),
      nameLabel(named(new QLabel(QStringLiteral("Name"), this), "nameLabel")),
      faxNoTextField(named(new TMXRestrictedTextField(this), "faxNoTextField")),
      faxNoLabel(named(new QLabel(QStringLiteral("Fax Number"), this), "faxNoLabel")),
      emailTextField(named(new TMXLimitTextField(this), "emailTextField")),
      emailLabel(named(new QLabel(QStringLiteral("Email"), this), "emailLabel")),
      cancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton")),
      addButton(named(new QPushButton(QStringLiteral("Add"), this), "addButton"))
{
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(indexTextLabel, 0, 0);
    grid->addWidget(indexLabel, 0, 1);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(nameTextField, 1, 1);
    grid->addWidget(faxNoLabel, 2, 0);
    grid->addWidget(faxNoTextField, 2, 1);
    grid->addWidget(emailLabel, 3, 0);
    grid->addWidget(emailTextField, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(addButton);
    grid->addLayout(buttons, 4, 0, 1, 2);
    nameTextField->setMinimumWidth(280);
    addButton->setDefault(true);
    connect(addButton, &QPushButton::clicked, this, [this] { addButtonClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });
    initializeLocalization();
}

// Runs once, from the constructor: the localisation call comes first so that it meets the bare
// texts, and a second run would add a second colon.
void TMXAddAddressWindow::initializeLocalization()
{
    NSObjectLocalizationExtension::localizedStrings(this);
    addColonsToRequiredOutlets();
}

void TMXAddAddressWindow::addColonsToRequiredOutlets()
{
    for (QLabel* label : {indexTextLabel, nameLabel, faxNoLabel, emailLabel})
        label->setText(label->text() + QStringLiteral(" :"));
}

void TMXAddAddressWindow::reInitialize()
{
    nameTextField->setFocus();
    nameTextField->setAllowedCharacters(kNameAllowedCharacters);
    nameTextField->setUnallowedCharacters(kNameUnallowedCharacters);
    faxNoTextField->setAllowedCharacters(faxCharacters());
}

void TMXAddAddressWindow::setEditsExistingRecord(bool existing)
{
    addButton->setText(
        TMXShellServices::translated(existing ? QStringLiteral("OK") : QStringLiteral("Add")));
}

void TMXAddAddressWindow::setIndex(int index)
{
    indexLabel->setText(QString::number(index));
}

QString TMXAddAddressWindow::name() const
{
    return nameTextField->text();
}

void TMXAddAddressWindow::setName(const QString& name)
{
    nameTextField->setStringValue(name);
}

QString TMXAddAddressWindow::faxNumber() const
{
    return faxNoTextField->text();
}

void TMXAddAddressWindow::setFaxNumber(const QString& number)
{
    faxNoTextField->setStringValue(number);
}

QString TMXAddAddressWindow::emailAddress() const
{
    return emailTextField->text();
}

void TMXAddAddressWindow::setEmailAddress(const QString& address)
{
    emailTextField->setStringValue(address);
}

void TMXAddAddressWindow::setTextLimitForName(int nameLimit, int faxLimit, int emailLimit)
{
    nameTextField->setLengthLimit(nameLimit);
    faxNoTextField->setLengthLimit(faxLimit);
    emailTextField->setLengthLimit(emailLimit);
}

// The casts give the braced list a single element type, which the loop needs because two of the
// fields are declared as TMXRestrictedTextField.
void TMXAddAddressWindow::resetAllTextFields()
{
    for (TMXLimitTextField* field : {static_cast<TMXLimitTextField*>(nameTextField),
             static_cast<TMXLimitTextField*>(faxNoTextField), emailTextField})
        field->setStringValue(QString());
}

// Hiding the field neither clears its text nor changes m_isEmailBookAvailable, so a caller without
// an e-mail book has to set that flag as well.
void TMXAddAddressWindow::showEmailField(bool show)
{
    emailLabel->setVisible(show);
    emailTextField->setVisible(show);
}

// An empty name is accepted. The order is storable characters, then at least one address, then
// e-mail format, and the first failure ends the check.
void TMXAddAddressWindow::addButtonClicked()
{
    using StringReplaceExtension::isEmptyString;
    const QString email = emailAddress();
    // The device's records hold 8-bit text: a character beyond it is refused here, not stored as another.
    for (const QString& text : {name(), faxNumber(), email}) {
        if (const std::optional<QString> character = TMXAddressBookModel::unstorableCharacter(text)) {
            // The code point is shown with at least four hex digits: U+0100 gives "100", padded to
            // "0100", and U+20AC gives "20AC". Going through UCS-4 keeps a character made of two
            // UTF-16 units as one number.
            TMXShellServices::runTMXAlertPanelWithMessage(
                TMXShellServices::translated(
                    QStringLiteral("The address book cannot hold the character \"%1\" (U+%2)."))
                    .arg(*character,
                        QString::number(uint(character->toUcs4().value(0)), 16)
                            .toUpper()
                            .rightJustified(4, QLatin1Char('0'))));
            return;
        }
    }
    // Without an e-mail book the fax number is required, because text left in the e-mail field
    // does not count.
    if (isEmptyString(faxNumber()) && (!m_isEmailBookAvailable || isEmptyString(email))) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            QStringLiteral("Please enter a valid Fax Number or Email"));
        return;
    }
    if (m_isEmailBookAvailable && !isEmptyString(email) && !isValidEmail(email)) {
        TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Please enter a valid Email !"));
        return;
    }
    m_bAddClicked = true;
    accept();
}

void TMXAddAddressWindow::cancelButtonClicked()
{
    reject();
}

void TMXAddAddressWindow::reject()
{
    // A dialog object that is run again may still carry true from an earlier Add.
    m_bAddClicked = false;
    QDialog::reject();
}

// The first character must be a letter, a digit or one of five listed signs; the rest must be
// printable ASCII from 33 to 126 without comma or semicolon, so a space (32) fails. The @ and the
// domain are left to isValidEmailFormat.
bool TMXAddAddressWindow::isValidEmail(const QString& address)
{
    if (address.isEmpty())
        return false;
    // Whole code units: a character beyond Latin-1 must not pass as the one its low byte names.
    const auto unit = [&](qsizetype i) { return address.at(i).unicode(); };
    const char16_t first = unit(0);
    // The test below 0x80 comes before the narrowing to char: U+015B would otherwise become 0x5B
    // and match the opening bracket.
    const bool firstOk = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')
        || (first >= '0' && first <= '9') || (first < 0x80 && QByteArrayView("/[]'|").contains(char(first)));
    if (!firstOk)
        return false;
    for (qsizetype i = 1; i < address.size(); ++i) {
        const char16_t c = unit(i);
        if (c < 33 || c > 126 || c == ',' || c == ';')
            return false;
    }
    return isValidEmailFormat(address);
}

// Wants exactly one @ with text on both sides and a dot in the domain. A second @ gives three
// parts and fails, a domain "host" gives one label and fails, and "mail..example" gives an empty
// middle label and fails.
bool TMXAddAddressWindow::isValidEmailFormat(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('@'));
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return false;
    // A domain of any number of labels (mail.example.co.uk), none of them empty.
    const QStringList labels = parts.at(1).split(QLatin1Char('.'));
    return labels.size() >= 2
        && std::none_of(labels.begin(), labels.end(), [](const QString& label) { return label.isEmpty(); });
}
