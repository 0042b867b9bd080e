// Prints the maker's printers that the queue enumeration finds, one line each.

#include "model/TMXPrinter.h"
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXPrinterInfo.h"

#include <cstdio>

int main()
{
    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();
    static const char* const kStates[] = {"inactive", "warning", "error", "ready"};
    for (const auto& printer : printers) {
        const TMXPrinterInfo& info = *printer->printerInfo();
        const int state = info.printerStatus();
        std::printf("%s\t%s\t%s\t%s\n", qUtf8Printable(printer->printerName()),
                    qUtf8Printable(printer->printerDeviceURL()), qUtf8Printable(info.primaryIPAddress()),
                    state >= 0 && state <= 3 ? kStates[state] : "?");
    }
    if (printers.isEmpty())
        std::printf("No Korvane printers found.\n");
    return 0;
}
