#pragma once

#include "platform/core/NotificationName.h"

// The model's in-process notices.
namespace TMX {

// A file download's progress, posted on the writing thread with the percentage sent; no object.
inline constexpr NotificationName<void> kBytesWrittenNotification("BytesWritten");
inline constexpr QLatin1String kPercentageKey("Percentage");

} // namespace TMX
