/*
 * Asks the selected printer for the quotas of one job accounting account and lists what remains
 * and the total for each mode. The button or Return runs getQuotaInformation, which packs the
 * typed ID and password into a request and starts the network or USB exchange through
 * m_quotaQuery. The resulting Exchange goes to showExchange, which raises an alert, does nothing,
 * or passes the payload to storeAccountInfo. That decodes it into m_quotaArray, the list this
 * class serves to its own table as data source. The view is made on first demand, and no query
 * starts before it exists.
 */
#include "features/TMXJobAccountingController.h"

#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTreeViewCell.h"
#include "features/TMXFeatureConstants.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXSNMPGet.h"
#include "model/TMXUSBDevice.h"
#include "model/TMXUSBIOManager.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/WorkerSlot.h"

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SDevice.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"
#include "platform/gui/PaletteColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace TMXFeature;
using KorvaneFramework::Common::Net::STCPDeviceInfo;

namespace {

// The SNMP wait of the presence test. The device answers within the same wait as its other status queries.
constexpr int kPresenceTimeOutMs = 250;
// Port mode of the quota exchange over USB: bulk pipes and endpoint zero.
constexpr int32_t kUSBPortMode = 2;
// Port type of the presence test: endpoint zero only.
constexpr int kUSBEndpointZero = 1;

// Names by table row, so their order has to match the controller's Row values. They are stored
// untranslated and looked up when a cell is drawn.
const char* const kModeNames[]
    = {"Print (Color)", "Print (Mono)", "Copy (Color)", "Copy (Mono)", "Scan", "FAX"};

// The six entries of the payload, in payload order, with their key, row, and the place of their permission
// and limit bytes (which list colour print before mono copy).
struct Entry
{
    // Key of the entry's text in m_quotaInformation.
    const char* key;
    TMXJobAccountingController::Row row;
    // Added to both the permission and the limit offset. MonoCopy is second in the payload, so its
    // numbers start at 4 + 8 = 12, but its flag index is 2, which puts its flags at bytes 70 and
    // 76.
    int flagIndex;
};
// storeAccountInfo indexes this by payload position up to RowCount, so it needs an entry for every
// row.
constexpr Entry kEntries[] = {{"ColorCopy", TMXJobAccountingController::ColorCopy, 0},
    {"MonoCopy", TMXJobAccountingController::MonoCopy, 2},
    {"ColorPrint", TMXJobAccountingController::ColorPrint, 1},
    {"MonoPrint", TMXJobAccountingController::MonoPrint, 3},
    {"ScanCount", TMXJobAccountingController::Scan, 4}, {"FaxCount", TMXJobAccountingController::Fax, 5}};

// Needs four bytes from offset on and does not check for them. The bytes go through unsigned types
// so that none is sign-extended: 00 00 01 2C gives 300. A first byte of 0x80 or more gives a
// negative number, which the exchanges refuse as a size.
int32_t bigEndian32(const QByteArray& bytes, int offset)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + offset);
    return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
}

// The text's UTF-8 bytes, cut at a character boundary to fit max bytes.
QByteArray fieldBytes(const QString& text, int max)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= max)
        return bytes;
    // Byte number end is the first one left out; while it continues a character, the cut moves
    // back to that character's lead byte. With max 31 and a two-byte character at bytes 30 and 31,
    // end goes from 31 to 30 and the whole character is dropped.
    qsizetype end = max;
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

// Two halves, to match the column's "Remain Quantity / Total Quota" heading.
QString notAvailable()
{
    const QString text = TMXShellServices::translated("Not Available");
    return text + " / " + text;
}

} // namespace

TMXJobAccountingController::TMXJobAccountingController()
{
    for (const char* name : kModeNames)
        m_modeArray << name;
    refreshQuotaArray();
}

// The table inside the view has this object as its data source, so the view must not outlive it.
// If the view was never made, the pointer is null and the delete does nothing.
TMXJobAccountingController::~TMXJobAccountingController()
{
    // The quota query's slot, which goes with the controller, drops the answer of one still running.
    delete m_jobAccountingView;
}

void TMXJobAccountingController::refreshQuotaArray()
{
    // A pane shown again starts over: the answer to a query asked before (of another printer, perhaps)
    // is not this showing's.
    m_quotaQuery.cancel();
    resetRows();
}

// Keeps m_quotaArray at exactly RowCount texts, which objectValueForTableColumnRow and
// storeAccountInfo index without asking its size. The table shows the change only at its next
// reload.
void TMXJobAccountingController::resetRows()
{
    m_quotaArray.clear();
    for (int row = 0; row < RowCount; ++row)
        m_quotaArray << notAvailable();
}

QWidget* TMXJobAccountingController::jobAccountingView()
{
    if (!m_jobAccountingView)
        createView();
    return m_jobAccountingView;
}

// Frames count from the lower left, so a larger y is higher up: the ID row at 372 stands above the
// password row at 338, and the table, from 60 to 280, lies below its label at 290.
void TMXJobAccountingController::createView()
{
    auto* view = new QWidget;
    view->setObjectName("jobAccountingView");
    // A plain child widget does not paint its palette's background unless told to.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, PaletteColors::contentBackground());
    view->setPalette(palette);
    view->resize(660, 420);
    const auto place = [](QWidget* widget, const QString& name, const QRectF& frame) {
        widget->setObjectName(name);
        LowerLeftFrame::setFrame(widget, frame);
    };
    m_idLabel = new QLabel(view);
    place(m_idLabel, "idLabel", {20, 372, 170, 20});
    m_jobAccountIDField = new QLineEdit(view);
    place(m_jobAccountIDField, "jobAccountIDField", {200, 370, 220, 24});
    m_passswordLabel = new QLabel(view);
    place(m_passswordLabel, "passswordLabel", {20, 338, 170, 20});
    m_jobAccountPasswordField = new QLineEdit(view);
    m_jobAccountPasswordField->setEchoMode(QLineEdit::Password);
    place(m_jobAccountPasswordField, "jobAccountPasswordField", {200, 336, 220, 24});
    m_getQuotaInfoButton = new QPushButton(view);
    place(m_getQuotaInfoButton, "getQuotaInfoButton", {440, 335, 180, 28});
    // The connections have no context object and capture this; they end with their sender, which
    // the destructor deletes along with the view.
    QObject::connect(m_getQuotaInfoButton, &QPushButton::clicked, [this] { getQuotaInformation(); });
    for (QLineEdit* field : {m_jobAccountIDField, m_jobAccountPasswordField})
        QObject::connect(field, &QLineEdit::returnPressed, [this] { getQuotaInformation(); });
    m_quotaInfoLabel = new QLabel(view);
    place(m_quotaInfoLabel, "quotaInfoLabel", {20, 290, 600, 20});
    m_quotaTableView = new TMXTableView(view);
    // The identifiers are what objectValueForTableColumnRow compares, and the order of adding
    // makes Mode column 0 and Quota column 1 for initializeLocalization, which replaces these
    // titles.
    m_quotaTableView->addTableColumn(
        std::make_unique<TMXTableColumn>("Mode", "Mode", 250, std::make_unique<TMXTreeViewCell>()));
    m_quotaTableView->addTableColumn(
        std::make_unique<TMXTableColumn>("Quota", "Quota", 350, std::make_unique<TMXTreeViewCell>()));
    m_quotaTableView->setDataSource(this);
    place(m_quotaTableView, "quotaTableView", {20, 60, 620, 220});
    m_jobAccountingView = view;
    // Needs all the labels, the button and both columns to exist, so it comes after the last of
    // them.
    initializeLocalization();
    m_quotaTableView->reloadData();
}

void TMXJobAccountingController::initializeLocalization()
{
    m_idLabel->setText(TMXShellServices::translated("Job Accounting ID", ":"));
    m_passswordLabel->setText(TMXShellServices::translated("Password", ":"));
    m_quotaInfoLabel->setText(TMXShellServices::translated("Quota Information"));
    m_getQuotaInfoButton->setText(TMXShellServices::translated("Get Quota Information"));
    m_quotaTableView->setHeaderTitle(0, TMXShellServices::translated("Mode"));
    m_quotaTableView->setHeaderTitle(1,
        TMXShellServices::translated("Remain Quantity") + " / "
            + TMXShellServices::translated("Total Quota"));
    for (int column = 0; column < m_quotaTableView->numberOfColumns(); ++column)
        m_quotaTableView->setHeaderAlignment(column, Qt::AlignCenter);
}

int TMXJobAccountingController::numberOfRowsInTableView(TMXTableView*)
{
    return RowCount;
}

QVariant TMXJobAccountingController::objectValueForTableColumnRow(
    TMXTableView*, const TMXTableColumn& column, int row)
{
    // Guards the two lists, whose at() must not be given an index outside them.
    if (row < 0 || row >= RowCount)
        return QString();
    if (column.identifier() == "Mode")
        return TMXShellServices::translated(m_modeArray.at(row));
    if (column.identifier() == "Quota")
        return m_quotaArray.at(row);
    return QString();
}

// Cells arrive by their base type, so the cast picks out the TMXTreeViewCell that createView gave
// both columns and passes over any other kind. The cell's own text is handed back to it as its job
// account string.
void TMXJobAccountingController::willDisplayCellForTableColumnRow(
    TMXTableView*, TMXTextFieldCell* cell, const TMXTableColumn&, int)
{
    if (auto* treeCell = dynamic_cast<TMXTreeViewCell*>(cell))
        treeCell->setJobAccountInfoString(treeCell->stringValue());
}

// Builds the fixed request of 193 bytes: a header of 16 and a body of 177. The ID fills bytes 16
// to 47 and the password bytes 48 to 175; whatever is not set here stays zero.
QByteArray TMXJobAccountingController::getBuffer(const QString& userID, const QString& password)
{
    QByteArray request(kJobAccountingRequestSize, '\0');
    request[0] = char(kJobAccountingSignature0);
    request[1] = char(kJobAccountingSignature1);
    request[7] = char(kJobAccountingRequestKind);
    request[11] = char(kJobAccountingRequestVersion);
    // The body size goes into this one byte, which could not hold more than 255.
    request[15] = char(kJobAccountingBodySize);
    // One byte less than the field, so that a zero always ends the text: at most 31 bytes of ID
    // and 127 of password.
    const QByteArray id = fieldBytes(userID, kJobAccountingIDField - 1);
    // Replaces as many bytes as it inserts, so the request keeps its size and the later offsets
    // stay right.
    request.replace(kJobAccountingIDOffset, id.size(), id);
    const QByteArray secret = fieldBytes(password, kJobAccountingPasswordField - 1);
    request.replace(kJobAccountingPasswordOffset, secret.size(), secret);
    return request;
}

bool TMXJobAccountingController::isJACEnabledNwDevice(const QString& ipAddress)
{
    TMXSNMPGet snmp;
    const auto answer = snmp.request(ipAddress, {kJobAccountingOID}, kPresenceTimeOutMs);
    // No answer within the wait counts as not enabled, the same as an answer with another value.
    if (!answer)
        return false;
    const QByteArray value = answer->value(kJobAccountingOID);
    return !value.isEmpty() && value.at(0) == kJobAccountingEnabledByte;
}

bool TMXJobAccountingController::isJACEnabledUSBDevice(
    int vendorID, int productID, const QString& serialNumber)
{
    const QString serial = TMXUSBIOManager::getSerialNumberForVID(vendorID, productID, serialNumber);
    // An empty serial number means that no matching device was found, so there is nothing to open.
    if (serial.isEmpty())
        return false;
    auto device = TMXUSBDevice::openDeviceWithSerialNumber(serial, kUSBEndpointZero);
    if (!device)
        return false;
    unsigned char reply[kJobAccountingUSBReplySize] = {};
    uint32_t received = 0;
    const bool answered = device->getEP0WithBytes(
        reply, sizeof reply, kJobAccountingUSBRequestType, kJobAccountingUSBRequest, 0, 0, &received);
    // Byte 7 counts only when all 8 bytes came; a shorter reply is taken as not enabled.
    return answered && received == sizeof reply && reply[7] == 1;
}

// Blocks while it talks to the device, so it is run from the query's worker. NotResponding leads
// to an alert in showExchange, while Silent ends the query without a word.
TMXJobAccountingController::Exchange TMXJobAccountingController::getJobAccountInfoNW(
    const QString& ipAddress, const QByteArray& request)
{
    const QByteArray address = ipAddress.toUtf8();
    KorvaneFramework::Common::ISDevicePort* port
        = STCPDeviceInfo(address.constData(), kJobAccountingPort).createPort();
    // Every return after createPort has to go through this once. It accepts a port that was never
    // made and clears the pointer, so a second call does nothing.
    const auto release = [&port] {
        if (port)
            port->releasePort();
        port = nullptr;
    };
    if (!port || !port->open()) {
        release();
        return {Failure::NotResponding, {}};
    }
    uint32_t done = 0;
    // A request sent only in part cannot be answered properly, so no reply is waited for.
    if (!port->write(request.constData(), uint32_t(request.size()), done, 0)
        || done != uint32_t(request.size())) {
        release();
        return {Failure::Silent, {}};
    }
    // The header, then the payload: each read waits a short slice, and the device gets as many slices for
    // the whole reply as it gets for the header alone.
    QByteArray reply;
    int payloadSize = -1;
    // With 100 slices of 10 ms the device has about one second for the whole reply. A read that
    // fails or brings nothing uses up its slice and the loop tries again.
    for (int slice = 0; slice < kJobAccountingHeaderReads; ++slice) {
        // Until the header is complete only its missing bytes are asked for, so no payload byte is
        // read before its size is known.
        const int wanted
            = payloadSize < 0 ? kJobAccountingHeaderSize : kJobAccountingHeaderSize + payloadSize;
        char buffer[kJobAccountingHeaderSize + kJobAccountingMaxPayload];
        uint32_t got = 0;
        if (port->read(buffer, uint32_t(wanted - reply.size()), got, kJobAccountingReadMs) && got > 0)
            reply.append(buffer, qsizetype(got));
        if (payloadSize < 0 && reply.size() >= kJobAccountingHeaderSize) {
            // Bytes 12 to 15 of the header hold the payload size. It is checked before the next
            // read because the buffer has room for 16 + 100 bytes and no more.
            payloadSize = bigEndian32(reply, 12);
            if (payloadSize < 0 || payloadSize > kJobAccountingMaxPayload) {
                release();
                return {Failure::NotResponding, {}};
            }
        }
        // A payload size of 0 ends the loop as soon as the header is in and yields an empty
        // payload, which counts as success.
        if (payloadSize >= 0 && reply.size() >= kJobAccountingHeaderSize + payloadSize)
            break;
    }
    release();
    // This test has to come first: without a whole header payloadSize is still -1 and the next
    // comparison would mean nothing.
    if (reply.size() < kJobAccountingHeaderSize)
        return {Failure::NotResponding, {}};
    if (reply.size() < kJobAccountingHeaderSize + payloadSize)
        return {Failure::Silent, {}};
    return {Failure::None, reply.mid(kJobAccountingHeaderSize, payloadSize)};
}

// The USB counterpart of getJobAccountInfoNW, with the same result kinds. The header has to arrive
// whole in a single read here, with no slices to collect it.
TMXJobAccountingController::Exchange TMXJobAccountingController::getJobAccountingUSB(
    int vendorID, int productID, const QByteArray& request, const QString& serialNumber)
{
    if (TMXUSBIOManager::getSerialNumberForVID(vendorID, productID, serialNumber).isEmpty())
        return {Failure::Silent, {}};
    KorvaneFramework::Common::SDevice device;
    if (!TMXUSBIOManager::openDevice(vendorID, productID, kUSBPortMode, device, serialNumber))
        return {Failure::NotResponding, {}};
    uint32_t written = 0;
    if (!device.write(request.constData(), uint32_t(request.size()), written)
        || written != uint32_t(request.size()))
        return {Failure::Silent, {}};
    char header[kJobAccountingHeaderSize] = {};
    uint32_t got = 0;
    if (!device.read(header, sizeof header, got) || got != sizeof header)
        return {Failure::NotResponding, {}};
    if (uchar(header[0]) != kJobAccountingSignature0 || uchar(header[1]) != kJobAccountingSignature1)
        return {Failure::Silent, {}};
    const int32_t payloadSize = bigEndian32(QByteArray(header, sizeof header), 12);
    // Checked before the payload is allocated, since the size comes from the device and may be
    // negative or too large.
    if (payloadSize < 0 || payloadSize > kJobAccountingMaxPayload)
        return {Failure::NotResponding, {}};
    // Zeros are a harmless filling for storeAccountInfo: if only 60 bytes arrive, the permission
    // bytes from 68 on are 0 and every mode shows as not available.
    QByteArray payload(payloadSize, '\0');
    got = 0;
    device.read(payload.data(), uint32_t(payloadSize), got); // a short read leaves zeros
    return {Failure::None, payload};
}

void TMXJobAccountingController::getQuotaInformation()
{
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    // Without the view there are no fields to read and no table to fill.
    if (!printer || !printer->printerInfo() || !m_jobAccountingView)
        return;
    // A device knows no account without an ID: asking would only show every mode as not available.
    if (m_jobAccountIDField->text().trimmed().isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(kJobAccountingIDMissingMessage);
        m_jobAccountIDField->setFocus();
        return;
    }
    // The fields and the printer are read here, before the query starts, so the worker needs
    // neither. The ID is sent as typed; trimming serves only the test for an empty one.
    const QByteArray request = getBuffer(m_jobAccountIDField->text(), m_jobAccountPasswordField->text());
    const QString address = printer->printerInfo()->primaryIPAddress();
    const int vendorID = printer->printerInfo()->VID();
    const int productID = printer->printerInfo()->PID();
    const QString serial = printer->printerInfo()->serialNumber();
    const bool isUSB = address == TMX::kUSBPortAddress;
    // Over USB the device is found by these two numbers, and -1 in either leaves nothing to look
    // for.
    if (isUSB && (vendorID == -1 || productID == -1))
        return;
    // The first function captures copies and not this, so it can run on after the controller is
    // gone. Only the second one touches the controller, and cancelling the slot or destroying it
    // keeps that from being called.
    m_quotaQuery.start(
        m_jobAccountingView,
        [request, address, vendorID, productID, serial, isUSB] {
            return isUSB ? getJobAccountingUSB(vendorID, productID, request, serial)
                         : getJobAccountInfoNW(address, request);
        },
        [this](const Exchange& exchange) { showExchange(exchange); });
}

// A Silent exchange matches neither branch, so the rows keep what they showed before.
void TMXJobAccountingController::showExchange(const Exchange& exchange)
{
    if (exchange.failure == Failure::NotResponding)
        TMXShellServices::runTMXAlertPanelWithMessage(kDeviceNotRespondingMessage);
    else if (exchange.failure == Failure::None)
        storeAccountInfo(exchange.payload);
}

void TMXJobAccountingController::storeAccountInfo(const QByteArray& reply)
{
    // A reply too short for its permission and limit bytes reads them as 0.
    QByteArray payload = reply;
    // The last byte read is a limit flag, so with six rows the payload has to be 74 + 6 = 80 bytes
    // long. The entries end earlier, at 4 + 6 * 8 = 52, and are covered as well.
    if (payload.size() < kJobAccountingLimitOffset + RowCount)
        payload.append(QByteArray(kJobAccountingLimitOffset + RowCount - payload.size(), '\0'));
    // Holds only the modes this account may use, so the keys of an earlier account have to go.
    m_quotaInformation.clear();
    // The rows show this account alone: one without permission is not available to it, whatever an
    // account asked before may use.
    resetRows();
    for (int index = 0; index < RowCount; ++index) {
        // Each entry is a total followed by the used amount, four bytes each. Index 2, ColorPrint,
        // starts at 4 + 2 * 8 = 20: its total is at 20, its used amount at 24, and its flags at 69
        // and 75.
        const int offset = kJobAccountingFirstEntry + index * kJobAccountingEntrySize;
        const int32_t total = bigEndian32(payload, offset);
        const int32_t used = bigEndian32(payload, offset + 4);
        const Entry& entry = kEntries[index];
        // Skipping the entry leaves the row at the "Not Available" text that resetRows gave it.
        if (payload.at(kJobAccountingPermissionOffset + entry.flagIndex) == 0)
            continue;
        // A limit byte of 0 means no limit, and the numbers are then not shown. Otherwise a total
        // of 500 with 120 used gives "380 / 500", and 100 with 130 used gives "-30 / 100". The
        // subtraction is done in 64 bits because two 32-bit values from the device could overflow
        // it.
        const QString text = payload.at(kJobAccountingLimitOffset + entry.flagIndex) == 0
            ? QStringLiteral("- / Unlimited")
            : QString::number(qint64(total) - qint64(used)) + " / " + QString::number(total);
        m_quotaInformation.insert(entry.key, text);
        // Stored by table row, not by payload position, since the two orders differ.
        m_quotaArray[entry.row] = text;
    }
    // The table exists only once createView has run.
    if (m_quotaTableView)
        m_quotaTableView->reloadData();
}
