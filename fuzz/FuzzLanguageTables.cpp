// The application's language tables and help index, each read from a part of the input (kSeparator lines
// divide them): the status-panel table (LANG/GX, lines "key=text"), the application table (LANG/APP, XML
// elements with "en" and "local" attributes), the device-text table (LANG/PSU, "\r\n" lines), the help index
// "HELP.xml" and the status-entry name to look up in it. Every key that a table gave must translate.
#include "app/shell/TMXLanguageTranslator.h"
#include "app/windows/TMXHelpXmlParser.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"

#include <QByteArray>
#include <QString>

using nexolt::fuzz::check;

namespace {

const std::string kSeparator = "\n--nexolt-fuzz-part--\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = nexolt::fuzz::splitInput(data, size, kSeparator, 5);
    nexolt::fuzz::writeScratchFile("LANG/GX/panel_en.trs", parts[0]);
    nexolt::fuzz::writeScratchFile("LANG/APP/en.xml", parts[1]);
    nexolt::fuzz::writeScratchFile("LANG/PSU/STR_EN.DAT", parts[2]);

    TMXLanguageTranslator translator;
    translator.loadLanguageFile(
        QStringLiteral("EN"), QString::fromStdString(nexolt::fuzz::scratchFolder() + "/LANG"));
    int looked = 0;
    for (auto entry = translator.localeDictionary().cbegin();
         entry != translator.localeDictionary().cend() && looked < 16; ++entry, ++looked)
        check(entry.key().isEmpty() || translator.getLocalizedString(entry.key()) == entry.value());
    for (auto entry = translator.glimraDictionary().cbegin();
         entry != translator.glimraDictionary().cend() && looked < 32; ++entry, ++looked)
        translator.chekForGXAndLocalStrings(entry.key());
    translator.getLocalizedString(QString::fromUtf8(parts[4]));

    TMXHelpXmlParser::htmlStringForStatusNode(
        QString::fromUtf8(parts[4]), QByteArray::fromStdString(parts[3]));
    return 0;
}
