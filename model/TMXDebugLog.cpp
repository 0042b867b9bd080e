/*
 * Writes debug lines to the system log and keeps a copy of the status document, each behind its
 * own Info.plist switch. The switches are read at each call, and with one off the call does
 * nothing.
 */
#include "model/TMXDebugLog.h"

#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Bundle.h"
#include "platform/core/SystemLog.h"

#include <QDir>

#include <cstdarg>
#include <cstdio>

bool isDebugFlagSet()
{
    // An integer in the Info.plist; the text "1" reads the same.
    return Bundle::main().objectForInfoDictionaryKey(TMX::kInfoDebugValue).toString() == QLatin1String("1");
}

void DebugMessage(const char* format, ...)
{
    if (!isDebugFlagSet() || !format)
        return;
    // Longer text is cut to 255 bytes plus the terminator, possibly inside a multi-byte character.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    SystemLog::write(QString::fromUtf8(line));
}

bool saveGXXML(const QByteArray& document)
{
    // Only a null document is refused here; an empty one that is not null still gets written.
    if (document.isNull()
        || Bundle::main().objectForInfoDictionaryKey(TMX::kInfoWriteSettingsFile).toString()
            != QLatin1String("1"))
        return false;
    const QString folder = TMXApplicationData::getPrinterImageFilePath();
    if (!QDir().mkpath(folder))
        return false;
    return AtomicFile::write(folder + QLatin1Char('/') + TMX::kGXXMLFileName, document);
}
