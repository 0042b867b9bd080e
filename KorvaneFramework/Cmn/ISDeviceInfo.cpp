/*
 * Starts every device description with the framework's default timings, retry count and chunk
 * size.
 */
#include "KorvaneFramework/Cmn/ISDeviceInfo.h"

#include "KorvaneFramework/Cmn/KFConstants.h"

namespace KorvaneFramework::Common {

// These fields have no initializers in the class, so one added there must be set here too, or it
// starts with an indeterminate value.
ISDeviceInfo::ISDeviceInfo()
    : m_connect_timeout(DeviceDefaults::kConnectTimeout),
      m_write_command_timeout(DeviceDefaults::kWriteCommandTimeout),
      m_read_command_timeout(DeviceDefaults::kReadCommandTimeout),
      m_between_write_and_read_pause(DeviceDefaults::kBetweenWriteAndReadPause),
      m_whole_timeout(DeviceDefaults::kWholeTimeout), m_error_retry_pause(DeviceDefaults::kErrorRetryPause),
      m_error_retry_count(DeviceDefaults::kErrorRetryCount),
      m_data_portion_size(DeviceDefaults::kDataPortionSize)
{ }

} // namespace KorvaneFramework::Common
