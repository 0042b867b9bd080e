/*
 * Turns the selected printer's state into the path of a help page. getHTMLHelpString takes the
 * entry name from getStatusNode, reads the index and hands both to htmlStringForStatusNode, which
 * looks up that entry and then a default for the state. getHelpFileFromArray checks the pages
 * named there against the files on disk. A null string means "no page" at each stage, and the
 * selected printer is fetched anew from the data model wherever it is needed.
 */
#include "app/windows/TMXHelpXmlParser.h"

#include "app/shell/TMXShellServices.h"
#include "model/TMXDataModel.h"
#include "model/TMXGxXMLParser.h"
#include "model/TMXModelInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXXmlParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The index is a small file of ours; anything larger is not it.
constexpr qint64 kMaximumIndexSize = 4 * 1024 * 1024;

std::shared_ptr<TMXPrinter> selectedPrinter()
{
    return TMXDataModel::sharedDataModel().selectedPrinter();
}

// The language name is appended straight to the manual path, so that path has to end with its own
// separator. For the language "DE" the folders tried are "DE/" and then "EN/". Null means that
// neither is a directory, or that the printer or its manual is missing.
QString languageFolder()
{
    const std::shared_ptr<TMXPrinter> printer = selectedPrinter();
    if (!printer || !printer->printerInfo())
        return {};
    const QString manual = TMXModelInfo::getManualPath(printer->printerInfo()->modelName());
    if (manual.isEmpty())
        return {};
    const QString language = TMXShellServices::instance().languageTranslator().getLauguageSetting();
    for (const QString& candidate : {manual + language + QLatin1Char('/'), manual + QStringLiteral("EN/")})
        if (QFileInfo(candidate).isDir())
            return candidate;
    return {};
}

QString defaultPathForState(int status)
{
    switch (status) {
    case TMXPrinterInfo::kError:
        return QStringLiteral("Default/Error");
    case TMXPrinterInfo::kWarning:
        return QStringLiteral("Default/Warning");
    case TMXPrinterInfo::kReady:
        return QStringLiteral("Default/Info");
    }
    return {};
}

} // namespace

QString TMXHelpXmlParser::getHTMLHelpString()
{
    const QString node = getStatusNode();
    if (node.isNull())
        return {};
    QFile index(TMXModelInfo::getApplicationPath() + QLatin1String(kHelpIndexFile));
    // The size is tested before readAll, so an oversized file is not loaded into memory.
    if (!index.open(QIODevice::ReadOnly) || index.size() > kMaximumIndexSize)
        return {};
    return htmlStringForStatusNode(node, index.readAll());
}

QString TMXHelpXmlParser::getStatusNode()
{
    const std::shared_ptr<TMXPrinter> printer = selectedPrinter();
    if (!printer || !printer->printerInfo() || printer->printerInfo()->gxXMLData().isEmpty())
        return {};
    return TMXGxXMLParser::getStatusNodeStatusCode(printer->statusByte(),
                                                   printer->printerInfo()->gxXMLData());
}

QString TMXHelpXmlParser::htmlStringForStatusNode(const QString& node, const QByteArray& helpData)
{
    const TMXXmlNode root = TMXXmlParser::strictDocumentElement(helpData);
    if (root.isNull())
        return {};
    QString path = QStringLiteral("HTML/") + node;
    if (const auto candidates = TMXXmlParser::getAttributesArrayFromXML(root, path); candidates) {
        const QString page = getHelpFileFromArray(*candidates);
        if (!page.isNull())
            return page;
    }
    const std::shared_ptr<TMXPrinter> printer = selectedPrinter();
    const int status = printer && printer->printerInfo() ? printer->printerInfo()->printerStatus() : -1;
    // For a warning the path becomes "HTML/Default/Warning". A state without a default leaves the
    // entry's own path in place, and the lookup below then repeats the first one.
    if (const QString byState = defaultPathForState(status); !byState.isNull())
        path = QStringLiteral("HTML/") + byState;
    const auto candidates = TMXXmlParser::getAttributesArrayFromXML(root, path);
    return candidates ? getHelpFileFromArray(*candidates) : QString();
}

QString TMXHelpXmlParser::getHelpFileFromArray(const QList<TMXXmlNode>& candidates)
{
    if (candidates.isEmpty())
        return {};
    const QString folder = languageFolder();
    if (folder.isNull())
        return {};
    for (const TMXXmlNode& candidate : candidates) {
        const QString text = candidate.stringValue();
        if (text.isEmpty())
            continue;
        // "a.html#top" gives two parts and keeps its anchor, "a.html#x#y" gives three and yields
        // the page alone, and "#top" has an empty file name and is skipped.
        const QStringList parts = text.split(QLatin1Char('#'));
        const QString file = parts.first();
        if (file.isEmpty() || !QFileInfo(folder + file).isFile())
            continue;
        return parts.size() == 2 ? folder + file + QLatin1Char('#') + parts.at(1) : folder + file;
    }
    return {};
}
