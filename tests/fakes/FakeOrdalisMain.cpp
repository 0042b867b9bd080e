// A stand-in for the supplies-ordering program at its installed path. It records how it was started into
// the file that NEXOLT_FAKE_ORDALIS_RECORD names (its process id on the first line, then one argument per
// line, the file appearing whole) and then stays until a signal ends it, so a test sees whether its starter
// waited for it. It ends by itself after a minute, so it never outlives a failed test for long.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr unsigned kLifetimeSeconds = 60;

} // namespace

int main(int argc, char* argv[])
{
    const char* record = std::getenv("NEXOLT_FAKE_ORDALIS_RECORD");
    if (!record || !*record) {
        std::fprintf(stderr, "nexolt-fake-ordalis: NEXOLT_FAKE_ORDALIS_RECORD names no file\n");
        return 2;
    }
    std::string text = std::to_string(getpid()) + "\n";
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    const std::string partial = std::string(record) + ".part";
    FILE* file = std::fopen(partial.c_str(), "w");
    if (!file)
        return 1;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), record) != 0)
        return 1;
    // SIGTERM and the alarm's SIGALRM both end it by their default action.
    alarm(kLifetimeSeconds);
    for (;;)
        pause();
}
