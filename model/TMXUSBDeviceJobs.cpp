/*
 * Supplies the USB transport for the jobs of the base class: opening by identifiers, closing, and
 * timed writes and reads on the framework's device, with usbPolicy carrying the sizes, pauses and
 * error texts that differ for USB.
 */
#include "model/TMXUSBDeviceJobs.h"

#include "model/TMXConstants.h"
#include "model/TMXUSBIOManager.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"

using namespace KorvaneFramework::Common;

TMXDeviceJobs::Policy TMXUSBDeviceJobs::usbPolicy()
{
    Policy policy;
    policy.highestStorageKind = TMX::kUSBHighestStorageKind;
    policy.fileChunkSize = TMX::kUSBFileChunkSize;
    policy.waitAfterFailedDeletion = true;
    policy.bookSettlePause = TMX::kUSBBookSettlePause;
    policy.bookResultPause = TMX::kUSBBookResultPause;
    policy.statusOpenError = "USB Device open Error = PJL_ERROR";
    policy.formatError = "USB device :Failed to Format";
    return policy;
}

TMXUSBDeviceJobs::TMXUSBDeviceJobs(int VID, int PID, const QString& serialNumber)
    : TMXDeviceJobs(usbPolicy()), m_VID(VID), m_PID(PID), m_serialNumber(serialNumber)
{ }

TMXUSBDeviceJobs::~TMXUSBDeviceJobs()
{
    // Closed here because a base class destructor can no longer reach this class's override.
    close();
}

bool TMXUSBDeviceJobs::open(Service service)
{
    close();
    if (m_VID == -1 || m_PID == -1)
        return false;
    // The PCL font list is the one service opened without endpoint zero.
    const int32_t mode
        = service == Service::PCLFontList ? USB::kPortModeOnlyPipes : USB::kPortModePipesAndEPZ;
    return TMXUSBIOManager::openDevice(m_VID, m_PID, mode, m_device, m_serialNumber);
}

void TMXUSBDeviceJobs::close()
{
    m_device.close();
}

bool TMXUSBDeviceJobs::write(const QByteArray& bytes, uint32_t timeoutMs)
{
    if (!m_device.isOpened())
        return false;
    if (bytes.isEmpty())
        return true;
    uint32_t written = 0;
    m_device.setWriteCommandTimeout(timeoutMs);
    // A write that the device took only in part counts as failed.
    return m_device.write(bytes.constData(), uint32_t(bytes.size()), written)
        && written == uint32_t(bytes.size());
}

QByteArray TMXUSBDeviceJobs::readSome(uint32_t max, uint32_t timeoutMs)
{
    QByteArray bytes(max, '\0');
    uint32_t got = 0;
    m_device.setReadCommandTimeout(timeoutMs);
    if (!m_device.readOneShot(bytes.data(), max, got))
        got = 0;
    // Cut to the bytes that arrived, so an empty result means a failed read or one that brought
    // nothing.
    bytes.truncate(std::min(got, max));
    return bytes;
}
