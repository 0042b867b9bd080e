/*
 * Finds the supplies-order link in a device's status XML and hands a link to the browser only once
 * webAddress() has accepted it; a failure along the way comes back as a null text, an invalid URL
 * or false.
 */
#include "app/windows/TMXTonerOrderLink.h"

#include "app/shell/TMXShellConstants.h"
#include "model/TMXXmlParser.h"
#include "platform/gui/DesktopServices.h"

QString TMXTonerOrderLink::tonerOrderText(const QByteArray& gxXMLData)
{
    const TMXXmlNode root = TMXXmlParser::strictDocumentElement(gxXMLData);
    if (root.isNull())
        return {};
    const auto children = TMXXmlParser::getAttributesArrayFromXML(root, TMXShell::kTonerOrderPath);
    if (!children || children->isEmpty())
        return {};
    return children->first().stringValue();
}

QUrl TMXTonerOrderLink::webAddress(const QString& text)
{
    QString address = text;
    address.remove(QLatin1Char(' '));
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    // QUrl reports the scheme in lower case, so one written as HTTP matches too.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return {};
    return url;
}

bool TMXTonerOrderLink::open(const QString& text)
{
    const QUrl url = webAddress(text);
    return url.isValid() && DesktopServices::instance().openUrl(url);
}
