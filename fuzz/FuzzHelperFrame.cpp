// The privileged helper's frame reader on arbitrary bytes, as a hostile client would send them: it must not
// fail, and a dictionary it accepts must write back into a frame that reads again.
#include "installer/authorization/BASCommand.h"
#include "installer/authorization/HelperExchange.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A memory file holding the bytes, read from its start.
int fileWith(const char* bytes, size_t size)
{
    const int fd = ::memfd_create("frame", MFD_CLOEXEC);
    check(fd >= 0);
    check(size == 0 || ::write(fd, bytes, size) == static_cast<ssize_t>(size));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int input = fileWith(reinterpret_cast<const char*>(data), size);
    QVariantMap request;
    const int error = HelperExchange::BASReadDictionary(input, &request);
    ::close(input);
    if (error)
        return 0;
    HelperExchange::FindCommand(request, PrivilegedInstall::commandSet(), nullptr);

    const int output = ::memfd_create("response", MFD_CLOEXEC);
    check(HelperExchange::BASWriteDictionary(request, output) == 0);
    ::lseek(output, 0, SEEK_SET);
    QVariantMap back;
    check(HelperExchange::BASReadDictionary(output, &back) == 0);
    ::close(output);
    return 0;
}
