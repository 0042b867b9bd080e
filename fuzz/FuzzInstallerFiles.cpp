// What the uninstaller and its install tool read from files and pipes: the parameter file's classic text,
// the tool's output lines and the mode texts of an operations list. None may fail; a parameter text that the
// uninstaller writes must read back, and a mode text that asks for no special bit never gives one.
#include "fuzz/support/FuzzCheck.h"
#include "installer/authorization/InstallToolOutput.h"
#include "installer/common/ModeChange.h"
#include "installer/common/ParameterFile.h"

#include <cstdint>
#include <vector>

using nexolt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so any read past the input is caught.
    const std::vector<char> input(data, data + size);
    const QByteArray bytes = QByteArray::fromRawData(input.data(), static_cast<qsizetype>(input.size()));
    ParameterFile::parse(bytes);

    const QString user = QString::fromUtf8(bytes);
    if (!user.contains(QChar(0xfffd)) && !bytes.contains('\0')) {
        const QVariantMap back = ParameterFile::parse(ParameterFile::text(user, 20));
        check(back.value(QStringLiteral("CurrentUser")).toString() == user);
        check(back.value(QStringLiteral("CurrentUserGroup")).toString() == QLatin1String("20"));
    }

    if (const std::optional<ModeChange> change = ModeChange::parse(user);
        change && !change->asksForSpecialBits())
        for (const mode_t mode : {0000, 0644, 0755, 0777})
            for (const bool directory : {false, true})
                check((change->apply(mode, directory) & 07000) == 0);

    InstallToolOutput output;
    for (const QByteArray& line : bytes.split('\n'))
        output.take(line + '\n');
    const int32_t result = output.result();
    check(result != 0 || bytes.contains("oK\n") || bytes.endsWith("oK"));
    return 0;
}
