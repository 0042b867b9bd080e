/*
 * Edits and prints the lists of applications opened at login, one for all users and one for the
 * current user. Nothing is cached: each operation reads the whole list through LoginItemList, and
 * an edit changes that copy and writes the whole list back. An index is therefore good only until
 * the next change to the list. The functions taking C strings wrap the same edits, replace a null
 * path with an empty one and report the outcome on standard error.
 */
#include "features/loginitems/LoginItemAPI.h"

#include <algorithm>
#include <cstdio>

namespace LoginItemAPI {
namespace {

// The buffer the values were printed through held 1023 bytes and the terminator.
constexpr qsizetype kLargestPrintedValue = 1023;

// A missing list and an empty path both give false before any entry is compared, so an entry
// without a path, whose text is also empty, can't match an empty search.
bool hasEntry(const std::optional<QVariantList>& list, const QString& path)
{
    if (!list || path.isEmpty())
        return false;
    return std::any_of(list->cbegin(), list->cend(), [&path](const QVariant& entry) {
        return entry.toMap().value(LoginItemList::kPathKey).toString() == path;
    });
}

// Trailing slashes go first, or the last section would be empty: "/Applications/Foo.app/" gives
// "Foo.app". A lone "/" is kept by the size test and yields an empty string.
QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.section(QLatin1Char('/'), -1);
}

void printValue(const char* label, const QString& value)
{
    const QByteArray text = value.toUtf8();
    // The limit counts UTF-8 bytes, not characters. A null or longer value drops the whole line,
    // label included, rather than being cut short.
    if (!value.isNull() && text.size() <= kLargestPrintedValue)
        std::printf("%25s%s\n", label, text.constData());
}

// The path must not be null here; the callers replace null with "". Entries added this way have
// "Hide" set to false.
bool addReported(LoginItemUser user, const char* path)
{
    const bool added = AddLoginItem(user, QString::fromUtf8(path), false);
    std::fprintf(stderr, added ? "Added login item %s.\n" : "Failed to add login item %s.\n", path);
    return added;
}

} // namespace

std::optional<QVariantList> CopyLoginItemsArray(LoginItemUser user)
{
    return LoginItemList::read(user);
}

bool WriteLoginItemsArray(LoginItemUser user, const QVariantList& list)
{
    return LoginItemList::write(user, list);
}

bool AddLoginItem(LoginItemUser user, const QString& path, bool hide)
{
    QVariantList list = CopyLoginItemsArray(user).value_or(QVariantList());
    // No check for duplicates: adding a path twice leaves two entries, and RemoveLoginItem takes
    // out only the first of them.
    list.append(QVariantMap{{LoginItemList::kHideKey, hide}, {LoginItemList::kPathKey, path}});
    return WriteLoginItemsArray(user, list);
}

bool RemoveLoginItem(LoginItemUser user, const QString& path)
{
    std::optional<QVariantList> list = CopyLoginItemsArray(user);
    if (!list)
        return false;
    const auto entry = std::find_if(list->begin(), list->end(), [&path](const QVariant& item) {
        return item.toMap().value(LoginItemList::kPathKey).toString() == path;
    });
    if (entry == list->end())
        return false;
    list->erase(entry);
    return WriteLoginItemsArray(user, *list);
}

QString CopyLoginItemPropertyAtIndex(LoginItemUser user, int property, qsizetype index)
{
    const std::optional<QVariantList> list = CopyLoginItemsArray(user);
    if (!list || index < 0 || index >= list->size())
        return {};
    const QVariantMap entry = list->at(index).toMap();
    if (property == kLoginItemPathProperty
        || property == kLoginItemExecutableNameProperty) {
        const QVariant path = entry.value(LoginItemList::kPathKey);
        // The type is checked because toString() would also turn a number into text; a missing key
        // fails the test too.
        if (path.typeId() != QMetaType::QString)
            return {};
        return property == kLoginItemPathProperty ? path.toString()
                                                              : lastPathComponent(path.toString());
    }
    const QVariant hide = entry.value(LoginItemList::kHideKey);
    if (hide.typeId() != QMetaType::Bool)
        return {};
    return hide.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
}

qsizetype GetLoginItemCount(LoginItemUser user)
{
    // A list that can't be read counts as 0, the same as an empty one.
    return CopyLoginItemsArray(user).value_or(QVariantList()).size();
}

bool RemoveLoginItemAtIndex(LoginItemUser user, qsizetype index)
{
    std::optional<QVariantList> list = CopyLoginItemsArray(user);
    if (!list || index < 0 || index >= list->size())
        return false;
    list->removeAt(index);
    return WriteLoginItemsArray(user, *list);
}

bool isAlreadyExitGlobalLoginItem(const QString& path)
{
    const bool found = hasEntry(CopyLoginItemsArray(LoginItemUser::AllUsers), path);
    if (found)
        std::printf("found glbal login item\n");
    return found;
}

bool isAlreadyExitUserLoginItem(const QString& path)
{
    const bool found = hasEntry(CopyLoginItemsArray(LoginItemUser::CurrentUser), path);
    if (found)
        std::printf("found user login item\n");
    return found;
}

void PrintLoginItemAtIndex(LoginItemUser user, qsizetype index)
{
    if (index < 0 || index >= GetLoginItemCount(user))
        return;
    std::printf("\n%25s%d\n", "Index: ", static_cast<int>(index));
    printValue("Full path to App: ",
               CopyLoginItemPropertyAtIndex(user, kLoginItemPathProperty, index));
    // 0 is neither of the two property constants, so it selects the "Hide" value.
    printValue("Hide on launch: ", CopyLoginItemPropertyAtIndex(user, 0, index));
    printValue("Executable Name: ",
               CopyLoginItemPropertyAtIndex(user, kLoginItemExecutableNameProperty, index));
}

void PrintLoginItems(LoginItemUser user)
{
    const qsizetype count = GetLoginItemCount(user);
    if (count == 0)
        std::printf("\nThere are no login items.\n");
    // Each entry costs four reads of the list, one for the range check and three for the values,
    // so printing two entries takes nine with the count above.
    for (qsizetype index = 0; index < count; ++index)
        PrintLoginItemAtIndex(user, index);
}

bool AddAppToGlobalLoginItem(const char* path)
{
    return addReported(LoginItemUser::AllUsers, path ? path : "");
}

bool AddAppToUserLoginItem(const char* path)
{
    return addReported(LoginItemUser::CurrentUser, path ? path : "");
}

bool AddAppToGlobalUniqLoginItem(const char* path)
{
    path = path ? path : "";
    if (hasEntry(CopyLoginItemsArray(LoginItemUser::CurrentUser), QString::fromUtf8(path)))
        return true;
    return addReported(LoginItemUser::CurrentUser, path);
}

bool RemoveAppFromGlobalLoginItem(const char* path)
{
    path = path ? path : "";
    const QString text = QString::fromUtf8(path);
    // This list comes first and its result is dropped, so the return value speaks only for the
    // current user's list.
    RemoveLoginItem(LoginItemUser::AllUsers, text);
    // A path the list does not hold has nothing to remove: no failure to report (the result stays NO).
    const bool listed = hasEntry(CopyLoginItemsArray(LoginItemUser::CurrentUser), text);
    // RemoveLoginItem returns false both for an absent path and for a failed write; testing the
    // list beforehand tells them apart, so only the second is reported as a failure.
    const bool removed = listed && RemoveLoginItem(LoginItemUser::CurrentUser, text);
    if (listed)
        std::fprintf(stderr, removed ? "Removed login item %s.\n" : "Failed to remove login item %s.\n",
                     path);
    return removed;
}

} // namespace LoginItemAPI
