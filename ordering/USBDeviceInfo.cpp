/*
 * Sends a USB printer one vendor request and hands back its fixed-size answer, or nothing when the
 * device can't be opened or answers with another length. Status and service tag share this path
 * and differ in the request code and in how the bytes are read.
 */
#include "ordering/USBDeviceInfo.h"

#include "model/TMXConstants.h"
#include "model/TMXIOManager.h"
#include "ordering/OrdalisConstants.h"

#include <QByteArray>

#include <algorithm>
#include <array>

static_assert(Ordalis::kUSBAnswerSize == std::tuple_size_v<TMXPrinter::StatusBytes>);

std::optional<TMXPrinter::StatusBytes> USBDeviceInfo::request(int VID, int PID, uint8_t request)
{
    KjUsbDevice device;
    if (kjUsbInit(device, VID, PID) != 0)
        return std::nullopt;
    std::array<uint8_t, Ordalis::kUSBRequestSize> answer {};
    const int moved = kjUsbDeviceRequest(device.deviceInterface.get(), TMX::kUSBVendorRequestType, request,
        0, 0, answer.data(), Ordalis::kUSBRequestSize, TMX::kUSBRawRequestTimeout);
    // An error code and a short or overlong answer all fail here, so no caller sees partly filled
    // bytes.
    if (moved != int(Ordalis::kUSBAnswerSize))
        return std::nullopt;
    TMXPrinter::StatusBytes bytes {};
    std::copy_n(answer.begin(), bytes.size(), bytes.begin());
    return bytes;
}

bool USBDeviceInfo::getStatusForVID(int VID, int PID, TMXPrinter::StatusBytes& buffer)
{
    const auto status = request(VID, PID, TMX::kUSBStatusRequest);
    if (status)
        buffer = *status;
    return status.has_value();
}

QString USBDeviceInfo::getValueForVID(int VID, int PID)
{
    const auto tag = request(VID, PID, Ordalis::kUSBServiceTagRequest);
    if (!tag)
        return {};
    // A tag of seven characters and a zero gives length 7; without a zero, end is tag->end() and
    // all 8 bytes count.
    const auto end = std::find(tag->begin(), tag->end(), uint8_t(0));
    return QString::fromUtf8(reinterpret_cast<const char*>(tag->data()), end - tag->begin());
}
