// Element paths over any document: the first line is the path, the rest the document.
#include "model/TMXXmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Without a newline the whole input is the path and the document stays empty. For "a/b\n<a/>"
    // the path is "a/b" and the document is "<a/>".
    const qsizetype lineEnd = input.indexOf('\n');
    const QString path = QString::fromUtf8(lineEnd < 0 ? input : input.left(lineEnd));
    const QByteArray document = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    TMXXmlParser parser;
    parser.setXMLData(document);
    parser.getDictionaryForPath(path);
    const TMXXmlNode root = TMXXmlParser::documentElement(document);
    // Results are dropped from here on, because the target looks only for crashes; stringValue is
    // called so that the nodes found are read as well.
    TMXXmlParser::getAttributesFromXML(root, path);
    if (const auto children = TMXXmlParser::getAttributesArrayFromXML(root, path))
        for (const TMXXmlNode& child : *children)
            child.stringValue();
    TMXXmlParser::getElementForPath(path, document).stringValue();
    return 0;
}
