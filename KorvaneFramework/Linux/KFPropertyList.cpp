/*
 * Turns C paths into absolute references and moves property lists between disk and libplist nodes.
 * Reading goes through one descriptor that is opened, checked with fstat, read whole and closed,
 * and the bytes reach the parser only after PropListDepthWithin has accepted them. Saving
 * serializes the tree to XML first, so a tree that gives no text leaves the file untouched.
 * Failures come back as an empty value or false.
 */
#include "KorvaneFramework/Linux/KFPropertyList.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Linux/KFAtomicFile.h"
#include "KorvaneFramework/Linux/KFPropListDepth.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace KorvaneFramework {

TKFString URLRefFromCPath(const char* path)
{
    if (!path || !*path)
        return {};
    if (path[0] == '/')
        return path;
    // The buffer doubles from 4096 bytes while getcwd reports ERANGE; the last try is made with 2
    // MiB, after which the path stays empty.
    std::vector<char> directory(4096);
    while (!::getcwd(directory.data(), directory.size())) {
        if (errno != ERANGE || directory.size() > 1024 * 1024)
            return {};
        directory.resize(directory.size() * 2);
    }
    // Only leading "./" pairs go: "././a" becomes "a", while "../a" keeps its dots.
    while (path[0] == '.' && path[1] == '/')
        path += 2;
    TKFString absolute(directory.data());
    const uint32_t length = absolute.length();
    if (length == 0 || absolute.c_str()[length - 1] != '/')
        absolute.append("/");
    return absolute.append(path);
}

CFAutoRef GetPropListFromURL(const TKFString& fileRef)
{
    if (fileRef.empty())
        return {};
    // Without O_NONBLOCK a named pipe in the file's place would hold the open until a writer comes; it is
    // refused below, as anything else that is not a plain file.
    const int fd = ::open(fileRef.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {};
    std::vector<char> contents;
    struct stat info
    { };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && info.st_size <= kMaximumDocumentSize) {
        contents.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < contents.size()) {
            const ssize_t got = ::read(fd, contents.data() + done, contents.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += size_t(got);
        }
        // A file that shrank after fstat ends the loop early; the unread tail of zeros must not
        // reach the parser.
        contents.resize(done);
    }
    ::close(fd);
    plist_t root = nullptr;
    if (PropListDepthWithin(contents.data(), contents.size()))
        plist_from_xml(contents.data(), uint32_t(contents.size()), &root);
    return CFAutoRef(root);
}

bool SavePropListToURL(plist_t propertyList, const TKFString& fileRef)
{
    if (!propertyList || fileRef.empty())
        return false;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(propertyList, &xml, &length);
    if (!xml)
        return false;
    const bool saved = WriteFileAtomically(fileRef.c_str(), xml, length);
    plist_to_xml_free(xml);
    return saved;
}

} // namespace KorvaneFramework
