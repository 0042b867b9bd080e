#pragma once

#include <QLatin1String>

// The warning pane's texts: keys of its bundle's "Localizable" table.
namespace Cautela {

inline constexpr QLatin1String kPaneTitleKey("PaneTitle");
inline constexpr QLatin1String kWarningMessageKey(
    "No other applications can be running during this installation. Click Continue to automatically quit "
    "all "
    "other running applications. Click Cancel to leave your disks untouched.");
inline constexpr QLatin1String kContinueKey("Continue");
inline constexpr QLatin1String kCancelKey("Cancel");

} // namespace Cautela
