/*
 * Answers two lookups from facts already stored, asking no device: an empty address list reads as
 * "Unknown", and null toner rows are skipped.
 */
#include "model/TMXPrinterInfo.h"

#include "model/TMXTonerInfo.h"

QString TMXPrinterInfo::primaryIPAddress() const
{
    return m_ipAddressArray.isEmpty() ? QStringLiteral("Unknown") : m_ipAddressArray.first();
}

std::shared_ptr<TMXTonerInfo> TMXPrinterInfo::getTonerInfoForColor(const QString& colorName) const
{
    for (const auto& toner : m_tonerInfo)
        if (toner && toner->sTonerName() == colorName)
            return toner;
    return nullptr;
}
