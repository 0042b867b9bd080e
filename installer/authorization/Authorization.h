#pragma once

#include <QString>

// The uninstaller's authorization for its one privileged command. The rights themselves are polkit's: the
// shipped action file holds the default rule, and polkit keeps an administrator's authentication for a short
// while ("auth_admin_keep"). This object is what the run holds on to, and freeing it with its rights
// destroyed makes polkit forget that kept authentication.
class Authorization
{
public:
    // The polkit action that stands for a right: polkit takes lower-case action identifiers only.
    static QString actionForRight(const QString& right);
    // Where polkit reads the action file of a right.
    static QString actionFilePath(const QString& right);

    void free(bool destroyRights);
    bool isFreed() const { return m_freed; }

private:
    bool m_freed = false;
};
