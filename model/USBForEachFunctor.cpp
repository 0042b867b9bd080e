/*
 * Collects printer records from a USB enumeration: listPrinters passes a functor over its local
 * list to the discovery, and execute appends one item per reported device, skipping those with an
 * empty IEEE 1284 ID.
 */
#include "model/USBForEachFunctor.h"

#include "KorvaneFramework/Cmn/SUSBDiscovery.h"

void USBForEachFunctor::execute(const KorvaneFramework::Common::USB::SUSBDeviceInfo& info)
{
    const QString id = QString::fromUtf8(info.m_ieee1284_id.c_str());
    if (id.isEmpty())
        return;
    QString maker = QStringLiteral("");
    QString model = QStringLiteral("");
    // Later pieces win; a piece holding both keys sets both.
    for (const QString& piece : id.split(u';')) {
        // "MDL:X100" gives "X100"; without a colon, lastIndexOf returns -1 and the whole piece is
        // taken.
        const QString value = piece.mid(piece.lastIndexOf(u':') + 1);
        if (piece.contains(QLatin1String("MDL")))
            model = value;
        if (piece.contains(QLatin1String("MFG")))
            maker = value;
    }
    USBDeviceItem item;
    item.deviceID = id;
    // Both markers are replaced in one pass, so a "%2" inside maker stays as it is. With neither
    // key found, the name is a single blank.
    item.modelName = QStringLiteral("%1 %2").arg(maker, model);
    item.connectionType = 0;
    item.usbVid = info.m_vendor_id;
    item.usbPid = info.m_product_id;
    item.serialNumber = QString::fromUtf8(info.m_serial_number.c_str());
    m_list.append(item);
}

QList<USBDeviceItem> USBForEachFunctor::listPrinters(KorvaneFramework::DiscoverySDK::SWhatDiscover what)
{
    QList<USBDeviceItem> list;
    USBForEachFunctor functor(list);
    KorvaneFramework::DiscoverySDK::SUSBDiscovery discovery;
    discovery.m_what_discover = what;
    discovery.forEachDevice(functor);
    return list;
}
