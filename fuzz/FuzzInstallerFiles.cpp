// What the uninstaller and its install tool read from files and pipes: the parameter file's classic text
// and the tool's output lines. Neither may fail; a parameter text that the uninstaller writes must read back.
#include "installer/authorization/InstallToolOutput.h"
#include "installer/common/ParameterFile.h"

#include <cstdint>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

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

    InstallToolOutput output;
    for (const QByteArray& line : bytes.split('\n'))
        output.take(line + '\n');
    const int32_t result = output.result();
    check(result != 0 || bytes.contains("oK\n") || bytes.endsWith("oK"));
    return 0;
}
