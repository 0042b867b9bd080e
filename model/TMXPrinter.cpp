/*
 * Moves printer facts between a record and its refreshed copy by replacing shared pointers, and
 * judges driver type and feature support from text.
 */
#include "model/TMXPrinter.h"

#include "model/TMXPrinterInfo.h"

#include <algorithm>

void TMXPrinter::setStatusByte(const uint8_t* bytes)
{
    // Null keeps the old bytes; otherwise the source must hold at least 8.
    if (bytes)
        std::copy_n(bytes, m_statusByte.size(), m_statusByte.begin());
}

std::shared_ptr<TMXPrinter> TMXPrinter::copyForRefresh() const
{
    auto copy = std::make_shared<TMXPrinter>(*this);
    // The copy constructor shares this pointer, so without a clone a worker's writes would reach
    // the original's facts.
    if (m_printerInfo)
        copy->setPrinterInfo(std::make_shared<TMXPrinterInfo>(*m_printerInfo));
    return copy;
}

void TMXPrinter::takeRefreshedFacts(const TMXPrinter& copy)
{
    m_printerInfo = copy.m_printerInfo;
    m_statusByte = copy.m_statusByte;
}

void TMXPrinter::takeState(const TMXPrinter& copy)
{
    m_statusByte = copy.m_statusByte;
    if (!m_printerInfo || !copy.m_printerInfo)
        return;
    // Cloned before the change, so holders of the old pointer keep their values.
    auto info = std::make_shared<TMXPrinterInfo>(*m_printerInfo);
    info->setPrinterStatus(copy.m_printerInfo->printerStatus());
    m_printerInfo = std::move(info);
}

bool TMXPrinter::isTMXSupported(const QString& extendedCommand)
{
    return !extendedCommand.isNull() && extendedCommand.contains(QLatin1String("TMX"));
}

int TMXPrinter::getDriverType(const QString& makeAndModel)
{
    // Whole pieces are compared: "X PS" matches, "X PSC" does not.
    const QStringList pieces = makeAndModel.split(QLatin1Char(' '));
    return pieces.contains(QLatin1String("PS")) ? kPostScriptDriver : kOtherDriver;
}

bool TMXPrinter::isCHXSupported(const QString& extendedCommand, const QString& printerKind)
{
    if (extendedCommand.isNull())
        return false;
    // Any code found here outweighs the driver type, even for PostScript.
    for (const char* code : {"CMS", "CM3E00", "CM3G00"})
        if (extendedCommand.contains(QLatin1String(code)))
            return true;
    return getDriverType(printerKind) == kOtherDriver;
}
