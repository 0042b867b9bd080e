/*
 * Shows three storage figures in a modal dialog and, on request, has the device's storage erased.
 * The dialog is built on the first showing and kept; each showing then formats the figures from
 * the map, writes them into the labels and blocks until the dialog closes. Reset works on the
 * currently selected printer and passes an authentication step, where one is needed, and a
 * confirmation before it chooses the USB or the network erase. The label pointers stay null until
 * the dialog is built, so filling them earlier changes nothing.
 */
#include "features/storage/TMXMemoryDetails.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/storage/TMXStoragePage.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/gui/DesktopServices.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace TMXFeature;

namespace {

// Returns the pointer it was given with its concrete type kept, so a widget can be created, named
// and stored in its member in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TMXMemoryDetails::TMXMemoryDetails(TMXStoragePage* page) : m_page(page)
{ }

// Defined here because destroying the unique_ptr needs the complete QDialog, which the header only
// forward-declares.
TMXMemoryDetails::~TMXMemoryDetails() = default;

void TMXMemoryDetails::showDetailWindow(const QVariantMap* detailsDict)
{
    runDetailWindowWithTitle(TMXShellServices::translated(QStringLiteral("Details")), detailsDict);
}

void TMXMemoryDetails::loadWindow()
{
    // The dialog has no parent, so this pointer is its sole owner. The widgets are its children
    // and die with it; the public member pointers only borrow them.
    m_detailsWindow = std::make_unique<QDialog>();
    QDialog* window = m_detailsWindow.get();
    window->setObjectName(QStringLiteral("detailsWindow"));
    title = named(new QLabel(window), "title");
    totalMemory = named(new QLabel(window), "totalMemory");
    totalMemoryValue = named(new QLabel(window), "totalMemoryValue");
    usedMemory = named(new QLabel(window), "usedMemory");
    usedMemoryValue = named(new QLabel(window), "usedMemoryValue");
    availableMemory = named(new QLabel(window), "availableMemory");
    availableMemoryValue = named(new QLabel(window), "availableMemoryValue");
    resetButton = named(new QPushButton(QStringLiteral("Reset"), window), "reset");
    okButton = named(new QPushButton(QStringLiteral("OK"), window), "okButton");
    auto* grid = new QGridLayout(window);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(totalMemory, 1, 0);
    grid->addWidget(totalMemoryValue, 1, 1, Qt::AlignRight);
    grid->addWidget(usedMemory, 2, 0);
    grid->addWidget(usedMemoryValue, 2, 1, Qt::AlignRight);
    grid->addWidget(availableMemory, 3, 0);
    grid->addWidget(availableMemoryValue, 3, 1, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    grid->addLayout(buttons, 4, 0, 1, 2);
    window->setMinimumWidth(360);
    okButton->setDefault(true);
    // The dialog is the context of both connections, so they end when it is destroyed. This object
    // owns the dialog, which keeps the captured this valid for as long as a click can arrive.
    QObject::connect(okButton, &QPushButton::clicked, window, [this] { OK(); });
    QObject::connect(resetButton, &QPushButton::clicked, window, [this] { reset(); });
    initializeLocalization();
}

void TMXMemoryDetails::initializeLocalization()
{
    // Runs before the setText calls, so the captions set below have the last word on these labels.
    NSObjectLocalizationExtension::localizedStrings(m_detailsWindow.get());
    title->setText(TMXShellServices::translated(QStringLiteral("Memory Information")));
    // Joined on after translation: the lookup uses the bare "Total Memory", and untranslated text
    // ends up as "Total Memory (KB):".
    const QString suffix = QStringLiteral(" (KB):");
    totalMemory->setText(TMXShellServices::translated(QStringLiteral("Total Memory")) + suffix);
    usedMemory->setText(TMXShellServices::translated(QStringLiteral("Used Memory")) + suffix);
    availableMemory->setText(TMXShellServices::translated(QStringLiteral("Available Memory")) + suffix);
}

void TMXMemoryDetails::runDetailWindowWithTitle(const QString& windowTitle, const QVariantMap* detailsDict)
{
    if (!m_detailsWindow)
        loadWindow();
    m_detailsWindow->setWindowTitle(windowTitle);
    // Must come before exec, which does not return until the dialog is closed.
    setAllTextfields(detailsDict);
    m_detailsWindow->raise();
    m_detailsWindow->exec();
}

void TMXMemoryDetails::setAllTextfields(const QVariantMap* detailsDict)
{
    if (!detailsDict) {
        for (QLabel* field : {totalMemoryValue, usedMemoryValue, availableMemoryValue})
            setValueForTextField(field, QStringLiteral("0"));
        return;
    }
    // Dereferences the map, so it may only be called past the null check above. A missing key
    // gives empty text, which the setter turns into "0".
    const auto formatted = [&](QLatin1String key) {
        return getFormattedNumberStringFromString(detailsDict->value(key).toString());
    };
    setValueForTextField(totalMemoryValue, formatted(TMX::kTotalMemoryKey));
    setValueForTextField(usedMemoryValue, formatted(TMX::kUsedMemoryKey));
    setValueForTextField(availableMemoryValue, formatted(TMX::kAvailableMemoryKey));
}

void TMXMemoryDetails::setValueForTextField(QLabel* field, const QString& value)
{
    if (field)
        field->setText(value.isEmpty() ? QStringLiteral("0") : value);
}

QString TMXMemoryDetails::getFormattedNumberStringFromString(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString whole = text.trimmed();
    // Cuts at the first point, so "2048.75" becomes "2048"; toLongLong would reject the point and
    // give 0. Text without a point keeps its full length.
    whole.truncate(whole.indexOf(QLatin1Char('.')) < 0 ? whole.size() : whole.indexOf(QLatin1Char('.')));
    // Text that is not a whole number, or is too large for 64 bits, yields 0 here.
    const qlonglong value = whole.toLongLong();
    // A fixed locale keeps the comma as the group separator whatever the system's language is.
    QLocale english(QLocale::English, QLocale::UnitedStates);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(value);
}

void TMXMemoryDetails::OK()
{
    if (m_detailsWindow)
        m_detailsWindow->accept();
}

void TMXMemoryDetails::reset()
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!printer || !printer->printerInfo())
        return;
    const bool isUSB = printer->deviceConfig() && printer->deviceConfig()->isUSB();
    // USB printers skip authentication. A network printer without a user ID, or one with no device
    // config at all, must pass it through the page; a null page or a refusal ends the reset before
    // the question is asked.
    if (!isUSB && (!printer->deviceConfig() || printer->deviceConfig()->userID().isEmpty())
        && !(m_page && m_page->authenticateWithEmptySettingsDocument()))
        return;
    const int answer = TMXShellServices::runTMXAlertPanelWithTitle(TMXApplicationData::getApplicationName(),
        QStringLiteral(
            "All the macro, font and form files that you downloaded in the memory will be removed. "
            "Are you sure to proceed?"),
        QStringLiteral("No"), QStringLiteral("Yes"), {}, {});
    // "Yes" is the second caption, the alternate button. Every other answer leaves the memory
    // untouched.
    if (answer != DesktopServices::kAlternateButton)
        return;
    const TMXPrinterInfo& info = *printer->printerInfo();
    // The USB erase finds its device by these ids, and -1 in either means there is none to look
    // for.
    if (isUSB && (info.VID() == -1 || info.PID() == -1))
        return;
    // The erase is not reported; the window keeps its figures, and stays drawn while the device is written.
    const int vid = info.VID();
    // The values are copied out and captured by value, so the task does not depend on the printer
    // object.
    const int pid = info.PID();
    const QString serial = info.serialNumber();
    const QString address = info.primaryIPAddress();
    TMXShellServices::waitModal(m_detailsWindow.get(), [isUSB, vid, pid, serial, address] {
        if (isUSB)
            TMXUSBIOManager::resetStorageInformationForVID(vid, pid, serial);
        else
            TMXSNMPDeviceInfo::resetStorageInformation(address);
        return true;
    });
}
