/*
 * Counts a group's "1" marks; without a member list, gives 0.
 */
#include "features/addressbook/TMXAddressbookEntry.h"

int TMXAddressbookEntry::getGroupEntryCount() const
{
    return m_groupEntries ? int(m_groupEntries->count(QStringLiteral("1"))) : 0;
}
