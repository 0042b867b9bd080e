/*
 * Builds a row of companion buttons, gives them texts and tags for the edition, and places them by
 * hand. The constructor creates the buttons and then runs awakeFromNib(), which settles the labels
 * before layoutButtons() measures them. After that, updateDirectMenuAppButtons() follows the
 * selected printer: it disables the launch buttons and enables again those that apply. A click
 * takes one of two paths: the management button asks for the management controller, and the others
 * pass their tag to the application controller.
 */
#include "app/windows/DirectMenuView.h"

#include "app/shell/TMXButton.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTextMetrics.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXApplicationManagementController.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/SystemRoot.h"
#include "platform/gui/NamedImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int kButtonGap = 8;
constexpr int kIconSide = 24;
constexpr int kWidenedWebButton = 20;

QString translated(const QString& key)
{
    return TMXAppController::translated(key);
}

} // namespace

// The members are initialised in the order the header declares them. makeButton() may run this
// early because it needs only the QWidget base, which is complete by then.
DirectMenuView::DirectMenuView(QWidget* parent)
    : QWidget(parent)
    , m_scanApplicationButton(makeButton(QStringLiteral("mScanApplicationButton"), QStringLiteral("Pictora"),
                                         QStringLiteral("topmenu_icon_scan.png")))
    , m_faxApplicationButton(makeButton(QStringLiteral("mFaxApplicationButton"), QStringLiteral("Fax"),
                                        QStringLiteral("topmenu_icon_fax.png")))
    , m_pdfApplicationButton(makeButton(QStringLiteral("mPDFApplicationButton"), QStringLiteral("PDF"),
                                        QStringLiteral("linktoProgram.png")))
    , m_mwsApplicationButton(makeButton(QStringLiteral("mMWSApplicationButton"),
                                        QString(TMXShell::kMeridoxWebServiceName),
                                        QStringLiteral("bottommenu_icon_mws.png")))
    , m_managementButton(makeButton(QStringLiteral("managementButton"), QStringLiteral("Management"),
                                    QStringLiteral("app.icns")))
    , m_chxButton(makeButton(QStringLiteral("CHXButton"), QStringLiteral("Chromira"),
                             QStringLiteral("topmenu_icon_device.png")))
{
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    // Comes last: it needs every button to exist, and its layout measures text in the buttons'
    // fonts, which can follow the font set just above.
    awakeFromNib();
}

TMXButton* DirectMenuView::makeButton(const QString& name, const QString& title, const QString& image)
{
    auto* button = new TMXButton(this);
    button->setObjectName(name);
    button->setText(title);
    button->setImagePosition(TMXButton::ImagePosition::ImageLeft);
    button->setIconSize(QSize(kIconSide, kIconSide));
    const QPixmap picture
        = NamedImage::imageNamed(image, QSize(kIconSide, kIconSide), NamedImage::Fit::Within);
    // Without a picture the button keeps its title alone.
    if (!picture.isNull())
        button->setImage(picture);
    // The comparison is made at the click, when all the members are set; while a button is being
    // built, its own member does not hold it yet.
    connect(button, &TMXButton::clicked, this, [this, button] {
        if (button == m_managementButton)
            manageApplicationAction(button);
        else
            launchDirectMenuApp(button);
    });
    return button;
}

void DirectMenuView::awakeFromNib()
{
    m_scanApplicationButton->setText(BundleStrings::localizedStringForKey(
        Bundle::main(), TMXShell::kPictoraName, TMXShell::kPictoraName));
    m_scanApplicationButton->setTag(TMXShell::kPictoraTag);
    m_mwsApplicationButton->setToolTip(
        translated(QStringLiteral("Open Meridox Web Service page of selected device.")));
    // The first test relies on the title from makeButton() still being in place, so nothing
    // earlier in this method may change that text.
    if (m_mwsApplicationButton->text() == TMXShell::kMeridoxWebServiceName
        && TMXApplicationData::getVendorName() == TMX::kVendorVorn) {
        // layoutButtons() adds this value to the button's width; on a button without the property
        // it reads as 0.
        m_mwsApplicationButton->setProperty("widened", kWidenedWebButton);
        m_mwsApplicationButton->setText(translated(TMXShell::kEmbeddedWebServiceName));
        m_mwsApplicationButton->setToolTip(
            translated(QStringLiteral("Open Embedded Web Service page of selected device")));
    }
    m_mwsApplicationButton->setTag(TMXShell::kWebServiceTag);
    m_faxApplicationButton->setTag(TMXShell::kKorvanePictoraTag);
    m_pdfApplicationButton->setTag(TMXShell::kPDFTag);
    if (TMXApplicationData::getVendorName() == TMX::kVendorKorvane) {
        m_chxButton->setText(translated(QStringLiteral("Chromira")));
        m_chxButton->setToolTip(translated(QStringLiteral("Chromira")));
        m_chxButton->setTag(TMXShell::kChromiraTag);
    } else {
        // An explicit hide, which layoutButtons() recognises, so the button leaves no hole in the
        // row.
        m_chxButton->hide();
    }
    m_managementButton->setText(translated(QStringLiteral("Management")));
    // Texts and visibility must be final by now, because the widths and positions are computed
    // from them once.
    layoutButtons();
}

void DirectMenuView::layoutButtons()
{
    int x = kButtonGap;
    for (TMXButton* button : {m_scanApplicationButton, m_faxApplicationButton, m_pdfApplicationButton,
                              m_mwsApplicationButton, m_chxButton, m_managementButton}) {
        // isHidden() is true only for the button hidden explicitly. isVisible() would be false for
        // every button while the bar itself is not shown yet, and the row would come out empty.
        if (button->isHidden())
            continue;
        // Icon, three gaps and text: a text 40 wide gives 24 + 24 + 40 = 88, or 108 with the
        // widening of 20. The button's own size hint wins when it is larger.
        int width = kIconSide + 3 * kButtonGap
            + TMXTextMetrics::getRequiredWidthOf(button->text(), button->font())
            + button->property("widened").toInt();
        width = std::max(width, button->sizeHint().width());
        button->setGeometry(x, kButtonGap / 2, width, kIconSide + kButtonGap);
        x += width + kButtonGap;
    }
    // x already includes the gap after the last button. The height of 40 leaves 4 above and 4
    // below the buttons, which are 32 high.
    setMinimumSize(x, kIconSide + 2 * kButtonGap);
}

void DirectMenuView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QApplication::palette().color(QPalette::Mid));
}

void DirectMenuView::updateDirectMenuAppButtons(bool isScanPresent, bool)
{
    const TMXAppController* controller = TMXAppController::sharedAppController();
    const bool pictora = controller && controller->isPictoraAppPresent();
    // Clears what the previous printer left: the Chromira button is only switched on further down,
    // so without this it would stay enabled for a printer that does not support it.
    disableAllDirectMenuAppButtons();
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    const bool usb = printer && printer->printerInfo()
        && printer->printerInfo()->primaryIPAddress() == TMX::kUSBPortAddress;
    m_mwsApplicationButton->setEnabled(!usb);
    m_scanApplicationButton->setEnabled(isScanPresent && pictora);
    // Needs both the device's support and the program on disk; the disk is looked at again on each
    // update, so a program installed meanwhile is noticed then.
    if (printer && printer->deviceConfig() && printer->deviceConfig()->isCHXSupported())
        m_chxButton->setEnabled(QFileInfo(SystemRoot::resolve(TMXShell::kChromiraBundle)).exists());
}

void DirectMenuView::disableAllDirectMenuAppButtons()
{
    // The management button is left out, so it stays usable whatever printer is selected.
    for (TMXButton* button : {m_faxApplicationButton, m_scanApplicationButton, m_pdfApplicationButton,
                              m_mwsApplicationButton, m_chxButton})
        button->setEnabled(false);
}

void DirectMenuView::launchDirectMenuApp(TMXButton* sender)
{
    // Without a controller the click does nothing.
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        controller->launchDirectMenuApp(sender->tag());
}

void DirectMenuView::manageApplicationAction(TMXButton*)
{
    TMXApplicationManagementController::sharedApplicationManagementController();
}
