/*
 * Converts property lists to QVariant trees and back, with libplist's node tree as the step
 * between. Reading goes from readFile(), which limits what kind of file and how much of it is
 * read, to fromData(), which screens the bytes before libplist parses them, and on to toVariant().
 * Writing goes through fromVariant() and toXml() to an atomic file write. Failure shows as an
 * invalid variant, empty bytes or false, and a value that has no property-list form makes the
 * whole tree fail.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/AtomicFile.h"

#include "KorvaneFramework/Linux/KFPropListDepth.h"
#include "KorvaneFramework/Linux/KFPropListValues.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Property-list dates count seconds from 2001-01-01 UTC.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());

// plist_t is a plain void pointer, so the smart pointer needs its own deleter. plist_free takes
// the whole tree below a node with it, so only roots may be held this way.
struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

// Takes over a string that libplist allocated: the text is copied and the original freed. Null
// gives a null string.
QString takeString(char* text)
{
    QString result = text ? QString::fromUtf8(text) : QString();
    free(text);
    return result;
}

// Copies a node and everything below it, one call deeper for each level; the nodes stay with their
// tree. fromData() checks the depth beforehand, which keeps this recursion bounded too.
QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        // The map sorts by key, so the order of the entries in the document is not kept.
        QVariantMap map;
        KorvaneFramework::DictionaryForEach(node, [&map](const char* key, plist_t value) {
            map.insert(QString::fromUtf8(key), toVariant(value));
        });
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return takeString(text);
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        // The cast makes the variant a Bool, by which fromVariant() knows to write a boolean and
        // not an integer.
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The same 64 bits can mean two numbers: 18446744073709551615 stays that when the node is
        // marked as large unsigned, and is -1 otherwise.
        if (KorvaneFramework::PropertyIsLargeUnsigned(node))
            return quint64(value);
        // Negative integers arrive as their two's complement.
        return static_cast<qint64>(value);
    }
    // A UID becomes an ordinary integer; the variant no longer shows that it was one.
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return static_cast<qint64>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Widened before multiplying, as a 32-bit product would overflow after some 25 days. 1
        // second and 500000 microseconds give 1000 + 500 = 1500 milliseconds; anything finer is
        // dropped.
        return kReferenceDate.addMSecs(qint64(seconds) * 1000 + microseconds / 1000);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Built with the length, because data may contain zero bytes.
        QByteArray data(bytes, static_cast<qsizetype>(length));
        free(bytes);
        return data;
    }
    case PLIST_NONE:
        break;
    }
    return {};
}

// Returns a new node that the caller owns, or null when the value or anything inside it has no
// property-list form. The null travels up through every level, so a tree is converted completely
// or not at all.
plist_t fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t item = fromVariant(it.value());
            if (!item) {
                // The items set so far belong to dict and are freed with it; the one that failed
                // is null and needs no freeing.
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), item);
        }
        return dict;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& element : value.toList()) {
            plist_t item = fromVariant(element);
            if (!item) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, item);
        }
        return array;
    }
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QDateTime: {
        const qint64 ms = kReferenceDate.msecsTo(value.toDateTime());
        // The reverse of the reading: 1500 milliseconds become 1 second and 500 * 1000 = 500000
        // microseconds.
        return plist_new_date(static_cast<int32_t>(ms / 1000), static_cast<int32_t>((ms % 1000) * 1000));
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    // An invalid variant ends here as well, so a map with one unset value cannot be written.
    default:
        return nullptr;
    }
}

} // namespace

QVariant PropertyList::fromData(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > kMaximumSize)
        return {};
    // libplist recurses once per level, so a deep document is refused before it sees it.
    if (!KorvaneFramework::PropListDepthWithin(data.constData(), size_t(data.size())))
        return {};
    const auto size = static_cast<uint32_t>(data.size());
    // XML cannot hold a NUL character, and libplist's reader ends the process on a text that does.
    if (!plist_is_binary(data.constData(), size) && data.contains('\0'))
        return {};
    plist_t root = nullptr;
    plist_from_memory(data.constData(), size, &root);
    // Frees the nodes on return, after toVariant() has copied them. A document that does not parse
    // leaves root null, and nothing is freed.
    PlistPtr owner(root);
    return root ? toVariant(root) : QVariant();
}

QByteArray PropertyList::toXml(const QVariant& tree)
{
    PlistPtr root(fromVariant(tree));
    if (!root)
        return {};
    // Starting from null and 0, a conversion that yields nothing ends as an empty array, which
    // writeFile() takes for failure.
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    QByteArray result(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return result;
}

QVariant PropertyList::readFile(const QString& path)
{
    // Only a regular file is read: a pipe put where a list belongs would hold the reader at the open, and a
    // device could feed it without end.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    // The check is made on the open descriptor, not on the path, so what is checked is what is
    // read. file takes the descriptor over only when its open succeeds; until then it has to be
    // closed by hand.
    struct stat status {};
    QFile file;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    if (file.size() > kMaximumSize)
        return {};
    // Read what the file holds, not the cap: a buffer of the cap for every small document raises the
    // allocator's mmap threshold and leaves the heap grown for the rest of the run.
    QByteArray data;
    // A file of 100 bytes is asked for 101, and the empty read that follows ends the loop. A file
    // that grows meanwhile is read on in chunks of 64 KiB, up to one byte over the cap: that byte
    // makes fromData() refuse the document instead of parsing a cut one.
    for (qint64 chunk = file.size() + 1; data.size() <= kMaximumSize; chunk = 64 * 1024) {
        const QByteArray more = file.read(std::min(chunk, kMaximumSize + 1 - data.size()));
        if (more.isEmpty())
            break;
        data += more;
    }
    return fromData(data);
}

bool PropertyList::writeFile(const QString& path, const QVariant& tree)
{
    // Converted before the file is touched, so a tree that cannot be written leaves an existing
    // file alone.
    const QByteArray xml = toXml(tree);
    if (xml.isEmpty())
        return false;
    return AtomicFile::write(path, xml);
}

QVariantMap PropertyList::readDictionary(const QString& path)
{
    // A missing file, an unreadable list and a root that is no dictionary all give an empty map,
    // the same as an empty dictionary.
    return readFile(path).toMap();
}
