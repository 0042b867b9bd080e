#pragma once

#include "platform/core/LoginItemList.h"

#include <QString>
#include <QVariantList>

#include <optional>

// The list of applications opened at login (LoginItemList), edited entry by entry: for all users or for the
// current user. The application uses the last two functions, with the daemon manager's path; the rest is
// the module's interface. The installer tools link this library too. Paths are compared exactly (case
// counts).
namespace LoginItemAPI {

using LoginItemUser = LoginItemList::Scope;

// Properties of CopyLoginItemPropertyAtIndex; any other asks for "Hide" as "Yes" or "No".
inline constexpr int kLoginItemPathProperty = 1;
inline constexpr int kLoginItemExecutableNameProperty = 2;

std::optional<QVariantList> CopyLoginItemsArray(LoginItemUser user);
// True when the whole list was stored.
bool WriteLoginItemsArray(LoginItemUser user, const QVariantList& list);
// Appends {"Hide", "Path"} (to an empty list when there was none) and writes.
bool AddLoginItem(LoginItemUser user, const QString& path, bool hide);
// Removes the first entry with the path and writes; false without a list or such an entry.
bool RemoveLoginItem(LoginItemUser user, const QString& path);
// Property 1: the entry's "Path"; 2: its last path component; any other: "Yes" or "No" from "Hide". Null
// for an index outside the list or a value of the wrong type.
QString CopyLoginItemPropertyAtIndex(LoginItemUser user, int property, qsizetype index);
qsizetype GetLoginItemCount(LoginItemUser user);
bool RemoveLoginItemAtIndex(LoginItemUser user, qsizetype index);
// The all-users or current user's list has the path (printed on the standard output when found); false for
// an empty path.
bool isAlreadyExitGlobalLoginItem(const QString& path);
bool isAlreadyExitUserLoginItem(const QString& path);
// Print entries on the standard output.
void PrintLoginItemAtIndex(LoginItemUser user, qsizetype index);
void PrintLoginItems(LoginItemUser user);

// UTF-8 paths; each reports success or failure on the standard error.
bool AddAppToGlobalLoginItem(const char* path);
bool AddAppToUserLoginItem(const char* path);
// For the current user, once: true without a change when the current user's list has the path already.
bool AddAppToGlobalUniqLoginItem(const char* path);
// Removes the path from the all-users list (whose result is ignored), then from the current user's; reports
// the outcome on standard error when the current user's list held the path.
bool RemoveAppFromGlobalLoginItem(const char* path);

} // namespace LoginItemAPI
