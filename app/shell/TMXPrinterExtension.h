#pragma once

#include "model/TMXPrinter.h"

#include <QString>
#include <QVariantMap>

// Additions to the printer record that need the shell's pictures and texts. Main thread only (pictures).
namespace TMXPrinterExtension {

// The picture name of the printer's state; "" for an unknown state.
QString getImageForPrinterState(const TMXPrinter& printer);
// {"Status": "Inactive" / "Warning" / "Error" / "Information" / "", and "StatusImage": the QPixmap of a
// warning or error}.
QVariantMap getPrinterStatusDetails(const TMXPrinter& printer);
// The picture name that getPrinterStatusDetails shows for the state; "" when it shows none.
QString statusImageName(int printerStatus);

} // namespace TMXPrinterExtension
