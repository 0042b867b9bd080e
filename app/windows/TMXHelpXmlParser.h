#pragma once

#include "model/TMXXmlNode.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The help page for the selected printer's state: the help index "HELP.xml" beside the application maps
// status-entry names of the printer's status document to pages of the model's manual folder, in the
// translator's language or else in English, with a default page per error, warning and information. Free of
// state; reads files.
class TMXHelpXmlParser
{
public:
    static constexpr const char* kHelpIndexFile = "HELP.xml";

    // The page (path, maybe followed by "#anchor") for the data model's selected printer; null when any
    // piece is missing.
    static QString getHTMLHelpString();
    // The status-entry name that the selected printer's status bytes match in its status document; null
    // without a printer, a document or a matching entry.
    static QString getStatusNode();
    // The page for the entry named node in the index, else the default for the printer's state.
    static QString htmlStringForStatusNode(const QString& node, const QByteArray& helpData);
    // The first candidate whose file exists in the language folder, with its anchor when its text had
    // exactly one "#"; null when none exists.
    static QString getHelpFileFromArray(const QList<TMXXmlNode>& candidates);
};
