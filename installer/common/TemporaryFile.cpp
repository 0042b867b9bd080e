#include "installer/common/TemporaryFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>

namespace {

constexpr int kAttempts = 100;
constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr unsigned kCharacterCount = sizeof kCharacters - 1;

// A random character of the set, drawn without bias.
bool randomCharacter(char* character)
{
    for (;;) {
        unsigned char byte = 0;
        if (::getrandom(&byte, 1, 0) != 1) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (byte < 256 - 256 % kCharacterCount) {
            *character = kCharacters[byte % kCharacterCount];
            return true;
        }
    }
}

} // namespace

Descriptor TemporaryFile::create(const QString& folder, const QString& fileTemplate, QByteArray* path)
{
    return createAt(AT_FDCWD, folder + QLatin1Char('/') + fileTemplate, path);
}

Descriptor TemporaryFile::createAt(int folder, const QString& fileTemplate, QByteArray* name)
{
    const QByteArray pattern = QFile::encodeName(fileTemplate);
    const qsizetype nameStart = pattern.lastIndexOf('/') + 1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QByteArray candidate = pattern;
        for (qsizetype i = nameStart; i < candidate.size(); ++i)
            if (candidate[i] == 'X' && !randomCharacter(candidate.data() + i))
                return Descriptor();
        Descriptor file(::openat(
            folder, candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.isValid()) {
            if (name)
                *name = candidate;
            return file;
        }
        if (errno != EEXIST)
            return Descriptor();
    }
    errno = EEXIST;
    return Descriptor();
}
