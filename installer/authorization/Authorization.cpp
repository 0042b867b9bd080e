/*
 * Maps a right to its polkit action and policy file, and ends an authorization once. Only the
 * first free counts: after free(false), a later free(true) returns without revoking anything.
 */
#include "installer/authorization/Authorization.h"

#include "installer/authorization/Elevator.h"
#include "installer/authorization/PolkitRightCheck.h"

QString Authorization::actionForRight(const QString& right)
{
    return PolkitRightCheck::actionForRight(right);
}

QString Authorization::actionFilePath(const QString& right)
{
    return QStringLiteral("/usr/share/polkit-1/actions/") + actionForRight(right)
        + QStringLiteral(".policy");
}

void Authorization::free(bool destroyRights)
{
    if (m_freed)
        return;
    m_freed = true;
    if (destroyRights)
        Elevator::instance().revokeRights();
}
