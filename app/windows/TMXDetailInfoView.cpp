/*
 * Builds the detailed view of one printer and fills it from a printer object. The constructor
 * places captions, value fields and tables at fixed coordinates, then awakeFromNib connects the
 * tables to the application controller and translates the captions. After that
 * updatedPrinterInformation is the entry point for new data: it writes the text fields, has the
 * status, toner and paper parts updated, and finally chooses the picture and the guide button's
 * state. The table rows do not pass through this class; the tables get them from their data
 * source.
 */
#include "app/windows/TMXDetailInfoView.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXPrinterExtension.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSubviewTableViewCell.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXTonerIDCell.h"
#include "model/TMXConstants.h"
#include "model/TMXModelInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Captions cover x 20 to 170 and values 180 to 600, which keeps both clear of the picture at 660
// to 880.
constexpr int kCaptionX = 20;
constexpr int kCaptionWidth = 150;
constexpr int kValueX = 180;
// The state's word, right of its icon.
constexpr int kStatusTextX = kValueX + 30;
constexpr int kValueWidth = 420;
constexpr int kRowHeight = 20;
constexpr int kPictureX = 660;
const QSize kPictureSize(220, 160);
// A translation key, not the text to show: it goes through translated() at each use.
const QString kNotAvailable = QStringLiteral("Not Available");

// Wraps the column's construction so that the tables below can be described one column per call.
std::unique_ptr<TMXTableColumn> column(const QString& identifier, const QString& title, int width,
                                       std::unique_ptr<TMXTextFieldCell> cell = nullptr)
{
    return std::make_unique<TMXTableColumn>(identifier, title, width, std::move(cell));
}

QString translated(const QString& key)
{
    return TMXAppController::translated(key);
}

} // namespace

// The English captions given here double as translation keys, so they must match the keys of the
// string tables. awakeFromNib runs last because it uses the labels and both tables.
TMXDetailInfoView::TMXDetailInfoView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mTMXDetailInfoView"));
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    resize(kMinimumWidth, kMinimumHeight);

    printerInformationLabel
        = caption("printerInformationLabel", QStringLiteral("Printer Information"), 14, true);
    modelNameLabel = caption("modelNameLabel", QStringLiteral("Model Name"), 42);
    mModelNameValueTextField = value("mModelNameValueTextField", 42);
    hostNameLabel = caption("hostNameLabel", QStringLiteral("Host Name"), 66);
    mHostNameValueTextField = value("mHostNameValueTextField", 66);
    serialNumberLabel = caption("serialNumberLabel", QStringLiteral("Serial Number"), 90);
    mSerialNumberValueTextField = value("mSerialNumberValueTextField", 90);
    locationLabel = caption("locationLabel", QStringLiteral("Location"), 114);
    locationTextField = value("locationTextField", 114);
    ipAddressLabel = caption("ipAddressLabel", QStringLiteral("IP Address"), 138);
    mIPAddressValueTextField = value("mIPAddressValueTextField", 138);
    hardwareAddressLabel = caption("hardwareAddressLabel", QStringLiteral("Hardware Address"), 162);
    mHardwareAddressValueTextField = value("mHardwareAddressValueTextField", 162);

    mPrinterImage = new QLabel(this);
    mPrinterImage->setObjectName(QStringLiteral("mPrinterImage"));
    mPrinterImage->setAlignment(Qt::AlignCenter);
    mPrinterImage->setGeometry(QRect(QPoint(kPictureX, 14), kPictureSize));

    statusInformationLabel = caption("statusInformationLabel", QStringLiteral("Status"), 196);
    mStatusImage = new QLabel(this);
    mStatusImage->setObjectName(QStringLiteral("mStatusImage"));
    mStatusImage->setScaledContents(true);
    mStatusImage->setGeometry(kValueX, 194, 24, 24);
    mStatusTextField = value("mStatusTextField", 196);
    // value() puts each field at x 180, where the icon stands; the word moves to 210, 6 points
    // after the icon's right edge at 204.
    mStatusTextField->move(kStatusTextX, 196);
    // Two fields share this place for the same detail text. This one is 680 points wide, for
    // printers without a guide; the narrower one below ends at 620 and leaves room for the guide
    // button at 640. updatedPrinterInformation shows one and hides the other.
    mDetailStatusTextField = value("mDetailStatusTextField", 224);
    mDetailStatusTextField->setGeometry(kValueX, 224, 680, 40);
    mDetailStatusTextField->setFont(TMXSystemFont::systemFontOfSize(15));
    mDetailStatusTextField->setWordWrap(true);
    mDetailStatusTextField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mDetailStatusSmallTextField = value("mDetailStatusSmallTextField", 224);
    mDetailStatusSmallTextField->setGeometry(kValueX, 224, 440, 40);
    mDetailStatusSmallTextField->setWordWrap(true);
    mDetailStatusSmallTextField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    guideButton = new QPushButton(QStringLiteral("User's Guide"), this);
    guideButton->setObjectName(QStringLiteral("guideButton"));
    guideButton->setGeometry(kValueX + 460, 222, 220, 28);
    // The click goes through this view's own handler, which passes it to the controller together
    // with the button as sender.
    connect(guideButton, &QPushButton::clicked, this, [this] { guideButtonClicked(guideButton); });

    suppliesInformationLabel
        = caption("suppliesInformationLabel", QStringLiteral("Supplies Information"), 280, true);
    m_tonerTableView = new TMXTableView(this);
    m_tonerTableView->setObjectName(QStringLiteral("mTonerTableView"));
    m_tonerTableView->setTag(TMXShell::kTonerTableTag);
    // The widths add up to 560 of the table's 640 points; the paper columns below take 640 of 760.
    m_tonerTableView->addTableColumn(column(TMXShell::kTonerNameColumn, QStringLiteral("Color"), 140));
    m_tonerTableView->addTableColumn(column(TMXShell::kTonerImageColumn, QStringLiteral("Toner Level"), 200,
                                            std::make_unique<TMXSubviewTableViewCell>()));
    m_tonerTableView->addTableColumn(column(TMXShell::kTonerIDColumn, QStringLiteral("Toner ID"), 220,
                                            std::make_unique<TMXTonerIDCell>()));
    m_tonerTableView->setGeometry(kCaptionX, 304, 640, 118);
    percentageValueLabel
        = caption("percentageValueLabel", QStringLiteral("Toner levels are approximate"), 426);
    // caption() gives a plain caption only 150 points, too narrow for this sentence, so it is
    // widened to the toner table's width.
    percentageValueLabel->resize(640, kRowHeight);

    paperInformationLabel = caption("paperInformationLabel", QStringLiteral("Paper Information"), 458, true);
    m_paperTableView = new TMXTableView(this);
    m_paperTableView->setObjectName(QStringLiteral("mPaperTableView"));
    m_paperTableView->setTag(TMXShell::kPaperTableTag);
    m_paperTableView->setRowHeight(28);
    const QList<std::pair<QString, int>> paperColumns{{QStringLiteral("Paper Source"), 160},
                                                      {QStringLiteral("Capacity"), 100},
                                                      {QStringLiteral("Paper Size"), 140},
                                                      {QStringLiteral("Paper Level"), 110},
                                                      {QStringLiteral("Media Type"), 130}};
    for (int i = 0; i < paperColumns.size(); ++i) {
        // The position in the list decides the cell and becomes the identifier, "0" to "4". A
        // change of column order must be matched in kPaperLevelColumn and in whatever reads the
        // identifiers.
        auto cell = i == TMXShell::kPaperLevelColumn ? std::make_unique<TMXImageAndTextCell>()
                                                     : std::make_unique<TMXTextFieldCell>();
        m_paperTableView->addTableColumn(
            column(QString::number(i), paperColumns[i].first, paperColumns[i].second, std::move(cell)));
    }
    m_paperTableView->setGeometry(kCaptionX, 482, 760, 130);
    awakeFromNib();
}

// Headings are bold and 400 points wide, since no value stands beside them; plain captions stop at
// 150, before the value column.
QLabel* TMXDetailInfoView::caption(const char* name, const QString& text, int y, bool heading)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (heading)
        label->setFont(TMXSystemFont::boldSystemFontOfSize(TMXSystemFont::kDefaultSize));
    label->setGeometry(kCaptionX, y, heading ? 400 : kCaptionWidth, kRowHeight);
    return label;
}

// Makes an empty field that setValueForTextField or the status update fills later. Its text can be
// selected with the mouse for copying, and is shown as plain text so that markup characters in
// device data stay literal.
QLabel* TMXDetailInfoView::value(const char* name, int y)
{
    auto* field = new QLabel(this);
    field->setObjectName(QLatin1String(name));
    field->setTextFormat(Qt::PlainText);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setGeometry(kValueX, y, kValueWidth, kRowHeight);
    return field;
}

// Finishes the set-up once the widgets exist. The controller is looked up only here, so if there
// is none at construction the tables get no data source from this view, even if a controller
// appears later.
void TMXDetailInfoView::awakeFromNib()
{
    m_tonerTableView->setAllowsEmptySelection(true);
    m_paperTableView->setAllowsEmptySelection(true);
    if (TMXAppController* controller = TMXAppController::sharedAppController()) {
        m_paperTableView->setDataSource(controller);
        m_tonerTableView->setDataSource(controller);
    }
    // A starting icon, shown until updatePrinterStatus replaces or clears it.
    mStatusImage->setPixmap(NamedImage::imageNamed(QStringLiteral("contents_icon_error.png")));
    initializeLabelOutlets();
}

// May run only once per view: the label's present text is the lookup key, and afterwards it is the
// translation with its colon, which is no longer a key.
void TMXDetailInfoView::initializeLabelOutlets()
{
    for (QLabel* label : {printerInformationLabel, suppliesInformationLabel, paperInformationLabel,
                          statusInformationLabel, percentageValueLabel, modelNameLabel, hostNameLabel,
                          locationLabel, serialNumberLabel, ipAddressLabel, hardwareAddressLabel})
        label->setText(translated(label->text()));
    NSObjectLocalizationExtension::localizedStrings(m_tonerTableView);
    NSObjectLocalizationExtension::localizedStrings(m_paperTableView);
    // Must follow the translation, because the keys carry no colon: "Model Name" is looked up
    // first and " :" is added to the result.
    addColonsToRequiredOutlets();
}

// Adds the colon to captions that have a value beside them; the section headings and the toner
// note stay without. A second call would add a second colon.
void TMXDetailInfoView::addColonsToRequiredOutlets()
{
    for (QLabel* label : {statusInformationLabel, modelNameLabel, hostNameLabel, locationLabel,
                          serialNumberLabel, ipAddressLabel, hardwareAddressLabel})
        label->setText(label->text() + QStringLiteral(" :"));
}

void TMXDetailInfoView::paintEvent(QPaintEvent*)
{
    // Runs before the children are painted, so they appear on top. The colour is fetched at each
    // painting, so a changed palette colour shows with the next repaint.
    QPainter(this).fillRect(rect(), PaletteColors::contentBackground());
}

// Shows the value, or the translated "Not Available" when it is null or empty. The value itself is
// not translated; a caller that needs that does it first, as for the detail status.
void TMXDetailInfoView::setValueForTextField(QLabel* field, const QString& value)
{
    const bool missing = value.isNull() || StringReplaceExtension::isEmptyString(value);
    field->setText(missing ? translated(kNotAvailable) : value);
}

// Without a printer or its information the view keeps what it showed before; it is not cleared.
// Otherwise the whole view is refreshed, whatever has changed.
void TMXDetailInfoView::updatedPrinterInformation(const std::shared_ptr<TMXPrinter>& printer)
{
    if (!printer || !printer->printerInfo())
        return;
    const TMXPrinterInfo& info = *printer->printerInfo();
    setValueForTextField(mModelNameValueTextField, info.modelName());
    setValueForTextField(mHostNameValueTextField, info.hostName());
    setValueForTextField(mSerialNumberValueTextField, info.serialNumber());
    // Both detail fields get the text, because which of them is visible is settled only at the
    // end.
    const QString detail = translated(info.detailStatus());
    setValueForTextField(mDetailStatusTextField, detail);
    setValueForTextField(mDetailStatusSmallTextField, detail);
    setValueForTextField(locationTextField, info.location());
    const QStringList addresses = info.ipAddressArray();
    QString address = addresses.isEmpty() ? QStringLiteral("") : addresses.first();
    // A printer on USB carries a marker instead of a network address. It is replaced by the
    // translated "Not Available", which setValueForTextField then shows as it stands.
    if (StringReplaceExtension::isEqualToLocalizedString(address, TMX::kUSBPortAddress))
        address = translated(kNotAvailable);
    setValueForTextField(mIPAddressValueTextField, address);
    setValueForTextField(mHardwareAddressValueTextField, info.hardwareAddress());
    updatePrinterStatus(printer);
    updateTonerInformation(printer);
    updatePaperInformation(printer);

    // The device's picture: read within its bound, and not kept at its full size.
    QPixmap picture
        = NamedImage::readPicture(info.printerImagePath(), kPictureSize, NamedImage::Fit::ShrinkWithin);
    // Falls back to the default picture when the printer's own gives no pixmap, with the same
    // bound of 220 by 160, so either fits the label.
    if (picture.isNull())
        picture = NamedImage::imageNamed(TMXShell::kDefaultPrinterImage, kPictureSize,
                                         NamedImage::Fit::ShrinkWithin);
    mPrinterImage->setPixmap(picture);

    const QString manual = TMXModelInfo::getManualPath(info.modelName());
    // A null path means that the model has no guide. This one flag decides the button and which of
    // the two detail fields is shown.
    const bool hasGuide = !manual.isNull();
    // An active printer that is ready gets the usual title; in another state the controller
    // supplies one, or the title is empty without a controller. For an inactive printer the button
    // keeps the title it had.
    if (hasGuide && info.isPrinterActive()) {
        const TMXAppController* controller = TMXAppController::sharedAppController();
        guideButton->setText(
            info.printerStatus() == TMXPrinterInfo::kReady
                ? translated(QStringLiteral("User's Guide"))
                : (controller ? controller->getGuideButtonTitleForPrinterError() : QString()));
    }
    // These three calls belong together: the button and the narrow field appear as a pair, or the
    // wide field alone. The wide field would otherwise run beneath the button, since it reaches x
    // 860.
    guideButton->setVisible(hasGuide);
    mDetailStatusSmallTextField->setVisible(hasGuide);
    mDetailStatusTextField->setVisible(!hasGuide);
}

// Checks the printer itself, so it can also be called without updatedPrinterInformation.
// Inactivity is tested first and overrides the stored status: the word becomes "Inactive" and
// there is no icon.
void TMXDetailInfoView::updatePrinterStatus(const std::shared_ptr<TMXPrinter>& printer)
{
    if (!printer || !printer->printerInfo())
        return;
    const TMXPrinterInfo& info = *printer->printerInfo();
    const int status = info.printerStatus();
    // The word stands right of the icon, or in its place when the state has none.
    const auto showWithout = [this] { mStatusTextField->move(kValueX, mStatusTextField->y()); };
    if (!info.isPrinterActive()) {
        mStatusTextField->setText(translated(QStringLiteral("Inactive")));
        mStatusImage->clear();
        showWithout();
        return;
    }
    // The word comes from the printer's status details and the icon from the status number; a
    // status can have a word without an icon.
    const QVariantMap details = TMXPrinterExtension::getPrinterStatusDetails(*printer);
    const QString word = details.value(QStringLiteral("Status")).toString();
    // An unknown state leaves the word and icon as they were.
    if (word.isEmpty())
        return;
    mStatusTextField->setText(translated(word));
    const QString image = TMXPrinterExtension::statusImageName(status);
    if (image.isEmpty()) {
        mStatusImage->clear();
        showWithout();
    } else {
        mStatusImage->setPixmap(NamedImage::imageNamed(image));
        // Needed even though the constructor set this place, because an earlier state without an
        // icon may have moved the word left.
        mStatusTextField->move(kStatusTextX, mStatusTextField->y());
    }
}

// The argument is not used: reloading makes the table ask its data source again, so the source
// must already hold the new toner data when this is called.
void TMXDetailInfoView::updateTonerInformation(const std::shared_ptr<TMXPrinter>&)
{
    m_tonerTableView->reloadData();
}

// No printer, no information and no trays are treated alike: the table and its heading disappear
// together. The reload is skipped then, as nothing would be seen of it, and done once trays are
// back.
void TMXDetailInfoView::updatePaperInformation(const std::shared_ptr<TMXPrinter>& printer)
{
    const bool hasTrays
        = printer && printer->printerInfo() && !printer->printerInfo()->paperInfo().isEmpty();
    m_paperTableView->setVisible(hasTrays);
    paperInformationLabel->setVisible(hasTrays);
    if (hasTrays)
        m_paperTableView->reloadData();
}

// Opening the guide is left to the controller; without one the click has no effect.
void TMXDetailInfoView::guideButtonClicked(QObject* sender)
{
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        controller->guideButtonClicked(sender);
}
