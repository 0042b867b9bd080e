/*
 * Fills the supplies window in two stages. On the main thread the constructor loads the language
 * table and wires the buttons, then awakeFromNib() reads the data file and puts texts, links,
 * country list and phone number in place. A worker thread then asks the printer for its service
 * tag and status and posts a DeviceReading back, from which finishDeviceReading() sets the title,
 * tag and gauge. The worker uses copies of its inputs, so the members need no lock.
 */
#include "ordering/VornTonerApp.h"

#include "ordering/OrdalisConstants.h"
#include "ordering/OrdalisInterface.h"
#include "platform/core/Bundle.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/NamedImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Strips only the space character, unlike QString::trimmed(), so tabs stay. For "  a " first stops
// at 2 and last at 3, giving sliced(2, 1); in a text of blanks alone the two meet and the result
// is empty.
QString trimmedBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.sliced(first, last - first);
}

// The name of the locale's country in the locale's language; null when the locale names no country.
QString currentRegion()
{
    const QLocale locale;
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return locale.nativeTerritoryName();
}

} // namespace

VornTonerApp::VornTonerApp(const LaunchArguments& arguments, QObject* parent)
    : QObject(parent), m_arguments(arguments), m_interface(std::make_unique<OrdalisInterface>())
{
    // The printer's title ends in the application name, which the language table gives.
    m_translator.loadLanguageFile(LanguageTranslator::getLauguageSetting(), Bundle::main().resourcePath());
    if (PrinterChoice::isNamedByArguments(m_arguments))
        m_printer = PrinterChoice::fromArguments(m_arguments, applicationName());

    const OrdalisInterface& ui = *m_interface;
    connect(ui.preferencesButton, &QPushButton::clicked, this, &VornTonerApp::preferences);
    connect(ui.closeButton, &QPushButton::clicked, this, &VornTonerApp::close);
    connect(ui.okButton, &QPushButton::clicked, this, &VornTonerApp::ok);
    connect(ui.cancelButton, &QPushButton::clicked, this, &VornTonerApp::cancel);
    for (QLabel* link : {ui.onlineLink, ui.environmentLink})
        connect(link, &QLabel::linkActivated, this, &VornTonerApp::openLink);
    // The window closes, and so the program ends, by the keys that close a window or quit a program.
    for (const QKeySequence& keys :
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)})
        connect(new QShortcut(keys, ui.tonerWindow), &QShortcut::activated, this, &VornTonerApp::close);
}

VornTonerApp::~VornTonerApp()
{
    // The worker posts to this object, so it must end before the object goes; destroying a thread
    // that is still joinable would also terminate the program. It is not joinable when no reading
    // was started.
    if (m_reader.joinable())
        m_reader.join();
}

void VornTonerApp::awakeFromNib()
{
    m_tonerDetail = LocalizationDetails::createDataFromFileAtPath(
        Bundle::main().resourcePath() + QLatin1Char('/') + Ordalis::kDataFileName);
    // Marked as finished although nothing was read, so that a call given to
    // whenDeviceReadFinished() still runs.
    if (!m_tonerDetail) {
        m_deviceReadFinished = true;
        return;
    }
    // activated fires for the user's choices, not for setCurrentIndex(), which is why
    // updatePhoneNumber() is called directly below, after updatePopButton() has made the selection
    // it reads.
    connect(m_interface->country, &QComboBox::activated, this, &VornTonerApp::valueChanged);
    m_checkBoxState = false;
    localizeWindow();
    updateWebLinks();
    updatePopButton();
    updatePhoneNumber();
    startDeviceReading();
}

void VornTonerApp::showWindow()
{
    m_interface->tonerWindow->show();
    m_interface->tonerWindow->raise();
    m_interface->tonerWindow->activateWindow();
}

void VornTonerApp::localizeWindow()
{
    const OrdalisInterface& ui = *m_interface;
    const std::pair<QLabel*, QLatin1String> labels[] = {
        {ui.titleText, Ordalis::kTitleKey},
        {ui.subTitleText, Ordalis::kTextKey},
        {ui.onlineOrderTitle, Ordalis::kOnlineTitleKey},
        {ui.onlineOrderSubTitle, Ordalis::kOnlineTextKey},
        {ui.phoneOrderTitle, Ordalis::kPhoneTitleKey},
        {ui.phoneOrderSubTitle, Ordalis::kPhoneTextKey},
        {ui.environmentTitle, Ordalis::kRecycleTitleKey},
        {ui.environmentSubTitle, Ordalis::kRecycleTextKey},
        {ui.checkBoxText, Ordalis::kPreferenceCheckKey},
        {ui.note, Ordalis::kPreferenceTitleKey},
        {ui.noteText, Ordalis::kPreferenceTextKey},
        {ui.tonerLevelTitle, Ordalis::kLevelTitleKey},
    };
    for (const auto& [label, key] : labels)
        label->setText(fetchLocalizedStringForKey(key));
    const std::pair<QPushButton*, QLatin1String> buttons[] = {
        {ui.preferencesButton, Ordalis::kPreferencesButtonKey},
        {ui.closeButton, Ordalis::kCloseButtonKey},
        {ui.okButton, Ordalis::kPreferenceOKKey},
        {ui.cancelButton, Ordalis::kPreferenceCancelKey},
    };
    for (const auto& [button, key] : buttons)
        button->setText(fetchLocalizedStringForKey(key));
    ui.tonerWindow->setWindowTitle(windowTitle());
    ui.preferenceWindow->setWindowTitle(applicationName());
}

QString VornTonerApp::windowTitle() const
{
    return m_printer.applicationTitle().isEmpty() ? applicationName() : m_printer.applicationTitle();
}

void VornTonerApp::updateWebLinks()
{
    if (!m_tonerDetail->tonerDataForType(Ordalis::kWebLinkSection))
        return;
    setHyperLinkToTextField(m_interface->onlineLink, webLink(Ordalis::kOrderURLKey));
    setHyperLinkToTextField(m_interface->environmentLink, webLink(Ordalis::kRecycleURLKey));
}

std::optional<QString> VornTonerApp::webLink(const QString& key) const
{
    const SectionData* section
        = m_tonerDetail ? m_tonerDetail->tonerDataForType(Ordalis::kWebLinkSection) : nullptr;
    return section ? section->value(key) : std::nullopt;
}

void VornTonerApp::setHyperLinkToTextField(QLabel* field, const std::optional<QString>& link)
{
    if (!field || !link)
        return;
    field->setText(hyperLinkFromString(*link));
}

// The two-argument arg() fills both markers in one pass, so a "%2F" inside the address is not
// taken for a marker, as it would be with chained calls. A text such as "host/a" gets the prefix
// in its target only and is shown unchanged.
QString VornTonerApp::hyperLinkFromString(const QString& text)
{
    const bool isAddress = text.startsWith(Ordalis::kHTTPPrefix) || text.startsWith(Ordalis::kHTTPSPrefix);
    const QString target = isAddress ? text : Ordalis::kHTTPPrefix + text;
    // Drawn in the field's link colour: a blue readable on its background.
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline;\">%2</a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

bool VornTonerApp::openLink(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return false;
    return DesktopServices::instance().openUrl(url);
}

void VornTonerApp::updatePopButton()
{
    QComboBox* country = m_interface->country;
    country->clear();
    m_keyValueArray.clear();
    const QString region = currentRegion().toLower();
    const SectionData* phone = m_tonerDetail->tonerDataForType(Ordalis::kPhoneSection);
    QStringList titles;
    QString selected;
    for (const QString& key : phone ? phone->keys() : QStringList()) {
        const QString name = fetchLocalizedStringForKey(key);
        titles.append(name);
        m_keyValueArray.append({key, name});
        // The name need only contain the region, so a longer name still matches; of several
        // matches the last in file order stands.
        if (!region.isEmpty() && name.toLower().contains(region))
            selected = name;
    }
    // Only the titles are sorted; m_keyValueArray keeps file order, so a row number cannot index
    // it and updatePhoneNumber() searches by title.
    std::stable_sort(titles.begin(), titles.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    country->addItems(titles);
    if (selected.isNull())
        selected = fetchLocalizedStringForKey(Ordalis::kDefaultCountryKey);
    // findText() gives -1 when the default is not in the list either; nothing is then selected and
    // updatePhoneNumber() leaves its label alone.
    country->setCurrentIndex(country->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void VornTonerApp::valueChanged()
{
    updatePhoneNumber();
}

void VornTonerApp::updatePhoneNumber()
{
    const QComboBox* country = m_interface->country;
    const SectionData* phone
        = m_tonerDetail ? m_tonerDetail->tonerDataForType(Ordalis::kPhoneSection) : nullptr;
    if (!phone || country->currentIndex() < 0)
        return;
    const QString title = country->currentText();
    const auto pair = std::find_if(m_keyValueArray.cbegin(), m_keyValueArray.cend(),
        [&](const TonerKeyValue& entry) { return entry.keyValue == title; });
    if (pair == m_keyValueArray.cend())
        return;
    const QString number = phone->value(pair->key).value_or(QString());
    m_interface->phoneNumber->setText(
        fetchLocalizedStringForKey(number.isEmpty() ? QString(Ordalis::kNoPhoneKey) : number));
}

// Must run only once per object: m_reader stays joinable until the destructor, and assigning to a
// joinable thread terminates the program. The captured printer is a copy, so the worker does not
// read m_printer while the main thread uses it.
void VornTonerApp::startDeviceReading()
{
    const bool choose = !PrinterChoice::isNamedByArguments(m_arguments);
    const QString name = applicationName();
    m_reader = std::thread([this, choose, name, printer = m_printer]() mutable {
        DeviceReading reading;
        reading.printer = choose ? PrinterChoice::fromQueues(name) : printer;
        reading.serviceTag = reading.printer.serviceTag();
        // A failed status request leaves reading.status empty; passing these zero bytes on would
        // make gaugeImageForLevel() see a level of 0.
        TMXPrinter::StatusBytes status {};
        if (reading.printer.readStatus(status))
            reading.status = status;
        // Queued on this object: dropped when the controller is gone by the time the main thread gets to it
        // (its destructor waits for this thread first).
        QMetaObject::invokeMethod(
            this, [this, reading] { finishDeviceReading(reading); }, Qt::QueuedConnection);
    });
}

void VornTonerApp::finishDeviceReading(const DeviceReading& reading)
{
    m_printer = reading.printer;
    m_interface->tonerWindow->setWindowTitle(windowTitle());
    updateServiceTag(reading.serviceTag);
    getTonerStatus(reading.status);
    m_deviceReadFinished = true;
    // The member is emptied before the call runs, so the call runs once and may itself use
    // whenDeviceReadFinished(), which then queues because the flag is already set.
    if (m_whenDeviceReadFinished)
        std::exchange(m_whenDeviceReadFinished, nullptr)();
}

// Holds one waiting call: a second one given before the reading ends replaces the first. After the
// reading the call goes through the event queue, so it does not run inside this function.
void VornTonerApp::whenDeviceReadFinished(std::function<void()> call)
{
    if (m_deviceReadFinished)
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    else
        m_whenDeviceReadFinished = std::move(call);
}

void VornTonerApp::updateServiceTag(const QString& tag)
{
    QLabel* field = m_interface->serviceTag;
    if (tag.isEmpty()) {
        field->hide();
        return;
    }
    field->setText(fetchLocalizedStringForKey(field->text()) + QLatin1Char(' ') + tag);
    field->show();
}

// The first step whose upTo is not below the level wins, so the steps must stand in ascending
// order. With bounds of 10 and 25, say, a level of 11 passes over the first and takes the second.
QString VornTonerApp::gaugeImageForLevel(uint8_t level)
{
    for (const Ordalis::GaugeStep& step : Ordalis::kGaugeSteps)
        if (level <= step.upTo)
            return step.image;
    return {};
}

void VornTonerApp::getTonerStatus(const std::optional<TMXPrinter::StatusBytes>& status)
{
    if (!status)
        return;
    const QString image = gaugeImageForLevel((*status)[Ordalis::kBlackTonerByte]);
    // Above the last step the picture and m_gaugeImage stay as they were, just as without a
    // status.
    if (image.isNull())
        return;
    m_interface->tonerLevel->setPixmap(NamedImage::imageNamed(image));
    m_gaugeImage = image;
}

void VornTonerApp::preferences()
{
    QDialog* window = m_interface->preferenceWindow;
    // Starts from the last confirmed choice, which drops a tick left by a cancelled visit.
    m_interface->checkBox->setChecked(m_checkBoxState);
    // Sized before it is placed, since its centre depends on the final size. Over a window at
    // (100, 100) of 800 by 600, centre (499, 399), a dialog of 400 by 200, centre (199, 99), moves
    // to (300, 300).
    window->adjustSize();
    const QRect over = m_interface->tonerWindow->isVisible()
        ? m_interface->tonerWindow->frameGeometry()
        : QGuiApplication::primaryScreen()->availableGeometry();
    window->move(over.center() - window->rect().center());
    window->raise();
    window->activateWindow();
    window->exec();
}

void VornTonerApp::ok()
{
    const bool premier = m_interface->checkBox->isChecked();
    setHyperLinkToTextField(
        m_interface->onlineLink, webLink(premier ? Ordalis::kPremierURLKey : Ordalis::kOrderURLKey));
    // The choice is stored only on confirmation, so cancel() has nothing to undo.
    m_checkBoxState = premier;
    m_interface->preferenceWindow->accept();
}

void VornTonerApp::cancel()
{
    m_interface->preferenceWindow->reject();
}

void VornTonerApp::close()
{
    m_interface->tonerWindow->close();
}

bool VornTonerApp::applicationShouldTerminateAfterLastWindowClosed() const
{
    return !m_interface->tonerWindow->isVisible() && !m_interface->preferenceWindow->isVisible();
}

QString VornTonerApp::fetchLocalizedStringForKey(const QString& key) const
{
    if (key.isEmpty())
        return QStringLiteral("");
    // The key is trimmed before the lookup and the translation after it, so blanks around a key do
    // not affect the search and blanks around a translation do not reach the window.
    return trimmedBlanks(m_translator.getLocalizedString(trimmedBlanks(key)));
}

QString VornTonerApp::applicationName() const
{
    return fetchLocalizedStringForKey(Ordalis::kApplicationNameKey);
}
