/*
 * Places and styles widgets for the panes, asks about unsaved changes, and answers questions about
 * the selected printer and the capability document. The capability tests build on each other:
 * attributesForPath reads the interface element, shouldShowGuideScreen compares its version with
 * the bundle's list, and isFeaturePresent uses both before it looks at the ports. Nothing is
 * cached, so one isFeaturePresent call can parse the same data three times.
 */
#include "features/TMXPaneSupport.h"

#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXXmlParser.h"
#include "platform/core/Bundle.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/PaletteColors.h"

#include <QLabel>
#include <QWidget>

void TMXPaneSupport::place(QWidget* widget, const QString& name, const QRectF& frame)
{
    widget->setObjectName(name);
    LowerLeftFrame::setFrame(widget, frame);
}

QLabel* TMXPaneSupport::label(QWidget* parent, const QString& name, const QString& text, const QRectF& frame)
{
    auto* label = new QLabel(parent);
    // Plain text stops Qt from rendering a text that resembles HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    place(label, name, frame);
    return label;
}

void TMXPaneSupport::makeWhite(QWidget* view)
{
    // Without auto-fill a child widget does not paint its Window colour, and the palette change
    // below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, PaletteColors::contentBackground());
    view->setPalette(palette);
}

bool TMXPaneSupport::askToLeaveUnsaved()
{
    const QString message
        = TMXShellServices::translated("There are some changes on this page which have not been saved")
        + ". " + TMXShellServices::translated("Do you want to continue?");
    // "Yes" sits in the alternate position, so any other result counts as staying on the page.
    return TMXShellServices::runTMXAlertPanelWithTitle({}, message, "No", "Yes", {}, {})
        == DesktopServices::kAlternateButton;
}

std::shared_ptr<TMXPrinter> TMXPaneSupport::selectedPrinter()
{
    return TMXPrinterList::sharedPrinterList().selectedPrinter();
}

QString TMXPaneSupport::selectedPrinterName()
{
    const auto printer = selectedPrinter();
    return printer ? printer->printerName() : QString();
}

// False also covers having no selected printer or no printer info, so it does not prove a network
// connection.
bool TMXPaneSupport::isUSBPrinter()
{
    const auto printer = selectedPrinter();
    return printer && printer->printerInfo()
        && printer->printerInfo()->primaryIPAddress() == TMX::kUSBPortAddress;
}

std::optional<QVariantMap> TMXPaneSupport::getXMLDictionaryForPath(
    const QString& path, const QByteArray& data)
{
    TMXXmlNode element = TMXXmlParser::documentElement(data);
    if (element.isNull())
        return std::nullopt;
    // The root itself is not named in the path, and empty parts are skipped, so "/A/B" equals
    // "A/B". Only the first A is searched for B; a second A is not tried.
    for (const QString& component : path.split('/', Qt::SkipEmptyParts)) {
        const QList<TMXXmlNode> children = element.childElements(component);
        if (children.isEmpty())
            return std::nullopt;
        element = children.first();
    }
    QVariantMap result;
    const QList<TMXXmlNode> children = element.children();
    // Non-element children count here, so an element holding nothing else gives an empty map
    // instead of its own name.
    if (children.isEmpty()) {
        result.insert(element.name(), QString());
        return result;
    }
    for (const TMXXmlNode& child : children) {
        if (!child.isElement())
            continue;
        const TMXXmlAttributes attributes = child.attributes();
        if (attributes.isEmpty())
            result.insert(child.name(), QString());
        else
            result.insert(attributes.firstKey(), attributes.first());
    }
    return result;
}

// A missing element and one without attributes both give an empty map, and the callers treat them
// alike.
QVariantMap TMXPaneSupport::attributesForPath(const QByteArray& data, const QString& path)
{
    if (data.isEmpty())
        return {};
    TMXXmlParser parser;
    parser.setXMLData(data);
    QVariantMap result;
    if (const auto attributes = parser.getDictionaryForPath(path)) {
        for (auto it = attributes->cbegin(); it != attributes->cend(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

bool TMXPaneSupport::shouldShowGuideScreen(
    const QByteArray& capXMLData, const QString& interfacePath, const QString& versionsKey)
{
    const QVariantMap attributes = attributesForPath(capXMLData, interfacePath);
    if (attributes.isEmpty())
        return false;
    const QVariantList versions = Bundle::main().objectForInfoDictionaryKey(versionsKey).toList();
    // An absent version attribute or an absent list in the bundle also counts as unsupported.
    return !versions.contains(attributes.value(TMXFeature::kInterfaceVersionKey));
}

bool TMXPaneSupport::isFeaturePresent(const QByteArray& capXMLData, const QString& interfacePath,
    const QString& versionsKey, const QString& portPath, bool withIP)
{
    if (attributesForPath(capXMLData, interfacePath).isEmpty())
        return false;
    // An unsupported version counts as present before the ports are read, so that the guide screen
    // can be reached.
    if (shouldShowGuideScreen(capXMLData, interfacePath, versionsKey))
        return true;
    // No ports element means no restriction, whereas one that is found but does not name the
    // connection makes the feature absent.
    const std::optional<QVariantMap> ports = getXMLDictionaryForPath(portPath, capXMLData);
    if (!ports)
        return true;
    return ports->contains(withIP ? TMX::kConnectionNetwork : TMX::kConnectionUSB);
}
