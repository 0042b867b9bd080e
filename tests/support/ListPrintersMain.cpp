// Prints the maker's printers that the queue enumeration finds, one line each, and under each active one
// what a selection of it fetches: facts, status text, toner and paper trays; for a network printer also its
// PJL readiness and storage.

#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXTonerInfo.h"

#include <cstdio>

// The list has to be populated before its array is read. Finding no printer is not treated as a
// failure: the exit code is 0 then too.
int main()
{
    TMXPrinterList& list = TMXPrinterList::sharedPrinterList();
    list.populatePrinterList();
    const TMXPrinterArray printers = list.printerList();
    // The position in this array is the status number, so 0 prints "inactive" and 3 prints
    // "ready"; a number outside 0 to 3 prints "?".
    static const char* const kStates[] = {"inactive", "warning", "error", "ready"};
    for (const auto& printer : printers) {
        const TMXPrinterInfo& info = *printer->printerInfo();
        const int state = info.printerStatus();
        // qUtf8Printable points into a temporary that lives only until the end of the statement,
        // so its result is passed straight to printf and not kept.
        std::printf("%s\t%s\t%s\t%s\n", qUtf8Printable(printer->printerName()),
            qUtf8Printable(printer->printerDeviceURL()), qUtf8Printable(info.primaryIPAddress()),
            state >= 0 && state <= 3 ? kStates[state] : "?");
        if (!info.isPrinterActive())
            continue;
        // The selection has to come before the reads below, since it fetches the values they
        // print.
        list.setSelectedPrinter(printer);
        std::printf("    %s, serial %s, %s, \"%s\": %s\n", qUtf8Printable(info.modelName()),
            qUtf8Printable(info.serialNumber()), qUtf8Printable(info.hardwareAddress()),
            qUtf8Printable(info.location()), qUtf8Printable(info.detailStatus()));
        for (const auto& toner : info.tonerInfo())
            std::printf("    toner %s %d %% (%s)\n", qUtf8Printable(toner->sTonerName()),
                toner->sTonerPercentage(), qUtf8Printable(toner->sTonerID()));
        for (const auto& tray : info.paperInfo())
            std::printf("    tray %s: %s, %d of %d sheets\n", qUtf8Printable(tray->input()),
                qUtf8Printable(tray->paperSize()), tray->paperLevel(), tray->capacity());
        // The PJL and storage queries need a network address, so a USB printer or one without a
        // device configuration skips them.
        if (printer->deviceConfig() && !printer->deviceConfig()->isUSB()) {
            static const char* const kReadiness[] = {"no answer", "ready", "busy"};
            const QString address = info.primaryIPAddress();
            // A key absent from this map prints as "?".
            const QVariantMap storage = TMXSNMPDeviceInfo::getStorageInformation(address);
            std::printf("    PJL %s, storage %s of %s free\n",
                kReadiness[TMXSNMPDeviceInfo::getPJLStatus(address)],
                qUtf8Printable(storage.value(TMX::kAvailableMemoryKey, "?").toString()),
                qUtf8Printable(storage.value(TMX::kTotalMemoryKey, "?").toString()));
        }
    }
    if (printers.isEmpty())
        std::printf("No Korvane printers found.\n");
    return 0;
}
