/*
 * Writes the user and group as a small brace-delimited property list, reads such text back, and
 * stores contents in a new temporary file. Writer and reader share one test for characters that
 * may stand without quotes, so a change to it affects both. Reading is all or nothing: any syntax
 * error gives an empty map.
 */
#include "installer/common/ParameterFile.h"

#include "installer/common/TemporaryFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool isBareCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
        || c == '$' || c == '/' || c == ':' || c == '-';
}

QByteArray quoted(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    // An empty value must be written as "" because the reader refuses a bare word without
    // characters. Bytes of non-ASCII letters fail the test too, so such names are quoted.
    bool bare = !bytes.isEmpty();
    for (const char c : bytes)
        bare = bare && isBareCharacter(c);
    if (bare)
        return bytes;
    QByteArray text("\"");
    for (const char c : bytes) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + '"';
}

class Reader
{
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit Reader(const QByteArray& text) : m_text(text) { }

    QVariantMap dictionary()
    {
        QVariantMap map;
        if (!take('{'))
            return {};
        while (!take('}')) {
            QString key;
            QString value;
            if (!word(key) || !take('=') || !word(value) || !take(';'))
                return {};
            // A repeated key keeps its last value. Values stay strings, so a group written as 20
            // comes back as "20".
            map.insert(key, value);
        }
        skipSpace();
        // Anything but white space after the closing brace voids the whole result.
        return m_at == m_text.size() ? map : QVariantMap();
    }

private:
    void skipSpace()
    {
        // strchr also finds the terminating zero of its list, so without the last test a NUL byte
        // would pass as white space.
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at]) && m_text[m_at] != '\0')
            ++m_at;
    }

    bool take(char c)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool word(QString& result)
    {
        skipSpace();
        QByteArray bytes;
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
                // A backslash makes the next byte literal, whatever it is; one at the very end of
                // the text is an error.
                if (m_text[m_at] == '\\' && ++m_at == m_text.size())
                    return false;
                bytes += m_text[m_at];
            }
            // The loop stops at the closing quote or at the end of the text. This steps over the
            // quote, or fails when there was none.
            if (m_at++ == m_text.size())
                return false;
        } else {
            while (m_at < m_text.size() && isBareCharacter(m_text[m_at]))
                bytes += m_text[m_at++];
            if (bytes.isEmpty())
                return false;
        }
        result = QString::fromUtf8(bytes);
        return true;
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

} // namespace

QByteArray ParameterFile::text(const QString& user, gid_t group)
{
    return "{\n    CurrentUser = " + quoted(user) + ";\n    CurrentUserGroup = " + QByteArray::number(group)
        + ";\n}\n";
}

QVariantMap ParameterFile::parse(const QByteArray& text)
{
    if (text.size() > kLargestFile)
        return {};
    return Reader(text).dictionary();
}

bool ParameterFile::create(char* buffer, size_t bufferSize, const QString& folder,
    const QString& fileTemplate, const QByteArray& contents)
{
    // Checked before anything is created, so a buffer that is too small leaves no file behind. The
    // extra 1 is for the terminating zero.
    if (!buffer
        || QFile::encodeName(folder + QLatin1Char('/') + fileTemplate).size() + 1
            > static_cast<qsizetype>(bufferSize))
        return false;
    QByteArray path;
    const Descriptor file = TemporaryFile::create(folder, fileTemplate, &path);
    if (!file.isValid())
        return false;
    // The size check measured the template, so this copy relies on the created path being no
    // longer. The caller has the path even when writing fails later.
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()) + 1);
    qsizetype written = 0;
    // A write may take only part of the bytes, so the loop goes on from where it stopped and
    // repeats an interrupted call.
    while (written < contents.size()) {
        const ssize_t n = ::write(
            file.get(), contents.constData() + written, static_cast<size_t>(contents.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    return written == contents.size();
}
