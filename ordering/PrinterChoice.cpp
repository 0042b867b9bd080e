/*
 * Decides which printer the program serves and how it is reached, then asks that printer for its
 * service tag and status. A choice comes either from the launch arguments or from the print
 * queues; both routes end in setUSB or setNetwork, which record the connection and compose the
 * window title. The queries branch on that record: SNMP for a network address, a USB request for
 * vendor and product identifiers, and an empty or false result when neither is there.
 */
#include "ordering/PrinterChoice.h"

#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBStatus.h"
#include "ordering/LaunchArguments.h"
#include "ordering/OrdalisConstants.h"
#include "ordering/USBDeviceInfo.h"

#include <algorithm>

bool PrinterChoice::isNamedByArguments(const LaunchArguments& arguments)
{
    // Looks at the port alone: a network port without an address counts as named, although
    // fromArguments then leaves the choice unset.
    const QString port = arguments.stringForKey(Ordalis::kPortArgument).value_or(QString());
    return port == TMX::kConnectionUSB || port == TMX::kConnectionNetwork;
}

PrinterChoice PrinterChoice::fromArguments(const LaunchArguments& arguments, const QString& applicationName)
{
    PrinterChoice choice;
    const QString port = arguments.stringForKey(Ordalis::kPortArgument).value_or(QString());
    // An absent model is shown as an empty one.
    const QString model = arguments.stringForKey(Ordalis::kModelNameArgument).value_or(QString());
    if (port == TMX::kConnectionUSB) {
        choice.setUSB(model, arguments.integerForKey(Ordalis::kVendorIDArgument),
            arguments.integerForKey(Ordalis::kProductIDArgument), applicationName);
    } else if (port == TMX::kConnectionNetwork) {
        const QString address = arguments.stringForKey(Ordalis::kIPAddressArgument).value_or(QString());
        if (!address.isEmpty())
            choice.setNetwork(model, address, applicationName);
    }
    return choice;
}

PrinterChoice PrinterChoice::fromQueues(const QString& applicationName)
{
    PrinterChoice choice;
    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();
    if (printers.isEmpty())
        return choice;
    // A printer without a device configuration counts as not USB.
    const auto isUSB = [](const std::shared_ptr<TMXPrinter>& printer) {
        return printer->deviceConfig() && printer->deviceConfig()->isUSB();
    };
    // USB wins wherever it stands in the list: of network, USB, USB the second is taken. With no
    // USB queue, the first entry is.
    auto found = std::find_if(printers.cbegin(), printers.cend(), isUSB);
    if (found == printers.cend())
        found = std::find_if_not(printers.cbegin(), printers.cend(), isUSB);
    if (found == printers.cend())
        return choice;
    TMXPrinter& printer = **found;
    const TMXPrinterInfo& info = *printer.printerInfo();
    if (isUSB(*found)) {
        TMXUSBStatus::updateUSBDeviceInfo(printer);
        choice.setUSB(info.modelName(), info.VID(), info.PID(), applicationName);
        return choice;
    }
    const QString address = info.primaryIPAddress();
    // A queue whose address could not be resolved is no printer to ask.
    if (!TMXNetAddress::isNetworkAddress(address))
        return choice;
    TMXSNMPDeviceInfo::updateDeviceInfo(printer);
    choice.setNetwork(info.modelName(), address, applicationName);
    return choice;
}

void PrinterChoice::setUSB(const QString& modelName, int VID, int PID, const QString& applicationName)
{
    m_isUSB = true;
    m_modelName = modelName;
    m_VID = VID;
    m_PID = PID;
    // An empty model leaves the title as it was. Otherwise model "M1" and name "App" give
    // "M1(USB)-App"; both go into one arg call, so a "%2" inside a model name is not taken for a
    // place marker.
    if (!modelName.isEmpty())
        m_applicationTitle = QString(Ordalis::kUSBTitleFormat).arg(modelName, applicationName);
}

void PrinterChoice::setNetwork(
    const QString& modelName, const QString& ipAddress, const QString& applicationName)
{
    m_isUSB = false;
    m_ipAddress = ipAddress;
    m_modelName = modelName;
    if (!modelName.isEmpty())
        m_applicationTitle
            = QString(Ordalis::kNetworkTitleFormat).arg(modelName, ipAddress, applicationName);
}

bool PrinterChoice::hasNetworkAddress() const
{
    return !m_isUSB && TMXNetAddress::isNetworkAddress(m_ipAddress);
}

QString PrinterChoice::serviceTag() const
{
    // setUSB makes this test false, so a USB choice falls through to its identifiers.
    if (hasNetworkAddress())
        return TMXSNMPDeviceInfo::getValueForOID(Ordalis::kServiceTagOID, m_ipAddress, TMX::kStringType);
    if (hasUSBIdentifiers())
        return USBDeviceInfo::getValueForVID(m_VID, m_PID);
    return {};
}

bool PrinterChoice::readStatus(TMXPrinter::StatusBytes& status) const
{
    // Clearing comes first, so a choice with no way to reach its printer returns false with zeros,
    // not with bytes from an earlier call.
    status.fill(0);
    if (hasNetworkAddress())
        return TMXSNMPDeviceInfo::getBinaryValueForOID(TMX::kStatusOID, m_ipAddress, status);
    if (hasUSBIdentifiers())
        return USBDeviceInfo::getStatusForVID(m_VID, m_PID, status);
    return false;
}
