#pragma once

#include <QString>
#include <QStringList>

// Empties a folder of the user's own without ever following a symbolic link: neither on the way to it nor
// inside it. Links are removed as links; a folder reached through a link is left alone.
class FolderCleaner
{
public:
    // A name that may stand as one folder component: not empty, not "." or "..", no "/" and no control
    // character.
    static bool isSafeComponent(const QString& name);

    // Removes every entry of base/components[0]/components[1]/... except the top-level entries named in
    // kept. base is taken as it is; each component must be a real folder (not a link) that isSafeComponent.
    // True when the folder does not exist or everything but the kept entries is gone; false when a
    // component is unsafe or a link, or an entry could not be removed.
    static bool removeAllEntriesExcept(const QString& base, const QStringList& components,
                                       const QStringList& kept);
};
