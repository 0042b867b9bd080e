// The login-item entry reader on arbitrary file contents: it must not fail, and every path that can be
// written (no control characters) must come back unchanged from its own entry.
#include "fuzz/support/FuzzCheck.h"
#include "platform/core/LoginItemList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using nexolt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so any read past the input is caught.
    const std::vector<char> input(data, data + size);
    const QByteArray bytes = QByteArray::fromRawData(input.data(), static_cast<qsizetype>(input.size()));
    LoginItemList::entryFromText(bytes);

    const QString path = QString::fromUtf8(bytes);
    const bool writable = std::none_of(
        path.cbegin(), path.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (writable) {
        const std::optional<QVariantMap> entry
            = LoginItemList::entryFromText(LoginItemList::entryText(path, size % 2 == 1));
        check(entry && entry->value(LoginItemList::kPathKey).toString() == path
            && entry->value(LoginItemList::kHideKey).toBool() == (size % 2 == 1));
    }
    return 0;
}
