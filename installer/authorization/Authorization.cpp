#include "installer/authorization/Authorization.h"

#include "installer/authorization/Elevator.h"

QString Authorization::actionForRight(const QString& right)
{
    return right.toLower();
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
