#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <memory>

class QLabel;
class QWidget;
class TMXPrinter;

// What the scan, fax and screen-print panes share: building their controls in code, the question before
// leaving unsaved changes, the selected printer's connection and the presence test of a feature in the
// capability document.
class TMXPaneSupport
{
public:
    // Gives the widget its outlet name and places it at a frame with the origin at the parent's lower left.
    static void place(QWidget* widget, const QString& name, const QRectF& frame);
    static QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRectF& frame);
    static void makeWhite(QWidget* view);
    // "There are some changes on this page which have not been saved. Do you want to continue?": true on
    // "Yes".
    static bool askToLeaveUnsaved();

    static std::shared_ptr<TMXPrinter> selectedPrinter();
    // The selected printer's name; empty without a selection.
    static QString selectedPrinterName();
    // The selected printer's primary address is "PORT:USB".
    static bool isUSBPrinter();

    // From the document's root element follows the path's components (first child of each name). A leaf
    // element gives {its name: ""}; otherwise each child element gives {first attribute's name: its value}
    // or, without attributes, {its name: ""}. Null when the path leads nowhere.
    static std::optional<QVariantMap> getXMLDictionaryForPath(const QString& path, const QByteArray& data);
    // The attributes of the element at a full path from the root; empty when it is missing.
    static QVariantMap attributesForPath(const QByteArray& data, const QString& path);
    // Whether scanning or faxing to the computer exists for this connection: the interface element carries
    // attributes, and either its version is not one the application supports (the guide screen follows),
    // or the supported ports are not given, or they name this connection.
    static bool isFeaturePresent(const QByteArray& capXMLData, const QString& interfacePath,
        const QString& versionsKey, const QString& portPath, bool withIP);
    // The interface element carries attributes and its version is not one the application supports.
    static bool shouldShowGuideScreen(
        const QByteArray& capXMLData, const QString& interfacePath, const QString& versionsKey);
};
