// The property-list files that steer the programs, each read from the input: the framework logger's policy
// ("./Debug.plist") and settings store, the user's preference file and the printer address table. Whatever
// they hold, a value that is stored reads back.
#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Linux/InitLoggerPolicyRepository.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"
#include "KorvaneFramework/Linux/SSettings.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXShellConstants.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "model/TMXApplicationData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>
#include <unistd.h>

using namespace KorvaneFramework;

using nexolt::fuzz::check;

namespace {

// The file is closed when the function returns, so the contents are on hand for the reader that
// opens the path next. Truncating removes what the previous input left there.
void write(const QString& path, std::string_view contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents.data(), qint64(contents.size()));
}

// Must run with the scratch folder as the working folder, since the log file it removes at the end
// has a relative name. Removing it keeps one input's log from reaching the next.
void readLoggerPolicy()
{
    uint32_t mode = 0;
    bool time = false, module = false, thread = false;
    Logger::InitLoggerPolicyRepository(Logger::KF_CMN_USB, mode, time, module, thread);
    // Declared before the logger, so it is destroyed after it and also covers whatever the logger
    // prints on destruction.
    const nexolt::fuzz::DiscardedOutput discarded;
    const Logger::SLogger logger {Logger::SLoggerData(Logger::KF_SNMP_SDK)};
    logger.formattedReport("policy %u %d", mode, int(time));
    ::unlink("Log.txt");
}

void readSettingsStore()
{
    Logger::SSettings settings(URLRefFromCPath("./Debug.plist"));
    if (!settings.isValid())
        return;
    settings.numberOfItems();
    // Each name serves both as section and as key, which gives 36 pairs, and each pair goes
    // through all eight typed getters. A value of one type is therefore also asked for as the
    // other types.
    const char* const names[] = {"Modules", "Format", Logger::KF_CMN_USB, "ShowTime", "Items", ""};
    // Kept small, so that a longer value in the file puts the size limit passed to the getters to
    // the test.
    char text[32];
    unsigned char pascal[32];
    TKFString string;
    Common::SDynamicBuffer<unsigned char> data;
    for (const char* section : names) {
        settings.numberOfItemsInSection(section);
        for (const char* key : names) {
            uint16_t word = 0;
            uint32_t dword = 0;
            int32_t number = 0;
            bool flag = false;
            settings.getUInt16(section, key, word);
            settings.getDWORD(section, key, dword);
            settings.getInt32(section, key, number);
            settings.getBoolean(section, key, flag);
            settings.getCString(section, key, text, sizeof text);
            settings.getPString(section, key, pascal, sizeof pascal);
            settings.getCFString(section, key, string);
            settings.getCFData(section, key, data);
        }
        uint32_t count = 0;
        if (settings.getArrayItemCount(section, count)) {
            // Goes one index past the last item on purpose, to try the range check: a count of 3
            // reads 0 to 3. The limit of 8 keeps a huge count from stalling the run and also ends
            // the loop when count is the largest uint32_t.
            for (uint32_t i = 0; i <= count && i < 8; ++i) {
                uint32_t dword = 0;
                uint16_t word = 0;
                settings.getDWORDFromArray(section, i, dword);
                settings.getUInt16FromArray(section, i, word);
                settings.getCStringFromArray(section, i, text, sizeof text);
            }
        }
    }
    // A value set in a section that is there reads back.
    if (settings.setDWORD("Format", "Written", 4711)) {
        uint32_t back = 0;
        check(settings.getDWORD("Format", "Written", back) && back == 4711);
    }
}

// The stored values can have any type; toList() gives an empty list for one that cannot be
// converted. The save comes last, while the file still holds the input, so the check covers adding
// a value to arbitrary contents.
void readPreferences()
{
    for (const QLatin1String key :
        {TMXShell::kViewModeKey, TMXShell::kLastModeUsedKey, TMXShell::kApplicationManagementKey,
            TMXShell::kApplicationListPreferenceKey, TMXShell::kProfileDetailsKey})
        TMXPreferenceFile::valueForKey(key).toList();
    TMXPreferenceFile::saveValue(2, TMXShell::kViewModeKey);
    check(TMXPreferenceFile::valueForKey(TMXShell::kViewModeKey).toInt() == 2);
}

void readAddressTable()
{
    const std::optional<QVariantList> table = TMXApplicationData::readAddressTable();
    if (!table)
        return;
    // A copy that can be changed, since the optional is const. The lookup comes before the update
    // and so sees the entries as they were read.
    QVariantList entries = *table;
    const QString uri = QStringLiteral("socket://printer.example:9100");
    TMXApplicationData::isItemPresent(uri, entries);
    TMXApplicationData::updateIPForDeviceURI(uri, QStringLiteral("192.0.2.7"), entries);
}

} // namespace

// libFuzzer calls this once before the first input, so the user folders are redirected before any
// path is asked for or written.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    return 0;
}

// The input is not divided: the same bytes become each of the three files in turn, so one input
// meets every reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    nexolt::fuzz::writeScratchFile("Debug.plist", contents);
    {
        // Lives only for this block, because just these two readers use names relative to the
        // working folder. The policy is read first, before the settings test tries to store a
        // value.
        const nexolt::fuzz::InScratchFolder inScratch;
        readLoggerPolicy();
        readSettingsStore();
    }

    write(TMXPreferenceFile::path(), contents);
    readPreferences();
    write(TMXApplicationData::getApplicationDataFilePath(), contents);
    readAddressTable();
    return 0;
}
