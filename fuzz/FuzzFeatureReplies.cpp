// A device's job-accounting payload and capability document, as the feature panes read them.
#include "app/shell/TMXShellConstants.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXJobAccountingController.h"
#include "features/TMXPaneSupport.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: reading past the input is seen.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static TMXJobAccountingController controller;
    if (size <= TMXFeature::kJobAccountingMaxPayload)
        controller.storeAccountInfo(bytes);
    TMXPaneSupport::getXMLDictionaryForPath(TMXFeature::kScanSupportedPortPath, bytes);
    TMXPaneSupport::isFeaturePresent(bytes, TMXShell::kScan2PCCapabilityPath,
        TMXFeature::kScan2PCSupportedVersionsKey, TMXFeature::kScanSupportedPortPath, true);
    return 0;
}
