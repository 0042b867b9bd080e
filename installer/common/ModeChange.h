#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <sys/types.h>

// A change of permissions written as the chmod tool takes it: an octal mode ("755", "0644") or symbolic
// clauses ("u+rwX,go=rX", "a-w", "g=u"). A clause without "ugoa" applies to everyone, whatever the umask.
class ModeChange
{
public:
    // The change a text describes; nothing when it is no mode text.
    static std::optional<ModeChange> parse(const QString& text);

    // The mode an entry with this mode gets (only the permission and set-id bits change).
    mode_t apply(mode_t mode, bool isDirectory) const;
    // True when the text asks for a set-user-id, set-group-id or sticky bit.
    bool asksForSpecialBits() const { return m_special; }

private:
    struct Action
    {
        char op = '+';                   // '+', '-' or '='
        mode_t bits = 0;                 // permission bits in all three classes
        bool conditionalExecute = false; // 'X'
        char copyFrom = 0;               // 'u', 'g' or 'o': the bits of that class instead
    };
    struct Clause
    {
        mode_t who = 0; // the classes' bits: 0700, 0070, 0007
        QList<Action> actions;
    };

    std::optional<mode_t> m_octal;
    QList<Clause> m_clauses;
    bool m_special = false;
};
