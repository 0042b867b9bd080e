/*
 * Turns chmod text into a stored change that can then be applied to one mode after another.
 * Parsing fills either a single octal value or a list of clauses, and applying looks at the octal
 * value first. Symbolic actions run in the order written, each on the mode that the one before it
 * left.
 */
#include "installer/common/ModeChange.h"

#include <sys/stat.h>

namespace {

constexpr mode_t kSpecialBits = S_ISUID | S_ISGID | S_ISVTX;

// The three permission bits of a class, replicated into all three classes.
mode_t classBits(mode_t mode, char who)
{
    // For 0640 and 'u' this picks 6, and 6 * 0111 is 0666, so the caller can mask the result with
    // whatever classes its clause names.
    const mode_t bits = who == 'u' ? (mode >> 6) & 7 : who == 'g' ? (mode >> 3) & 7 : mode & 7;
    return bits * 0111;
}

} // namespace

std::optional<ModeChange> ModeChange::parse(const QString& text)
{
    ModeChange change;
    if (text.isEmpty())
        return std::nullopt;
    // Five or more digits fall through to the symbolic branch, which turns them down because a
    // digit is no operator.
    if (text.size() <= 4 && text.front().isDigit()) {
        bool ok = false;
        const uint value = text.toUInt(&ok, 8);
        if (!ok || value > 07777)
            return std::nullopt;
        change.m_octal = static_cast<mode_t>(value);
        change.m_special = (value & kSpecialBits) != 0;
        return change;
    }
    for (const QString& part : text.split(QLatin1Char(','))) {
        Clause clause;
        qsizetype at = 0;
        for (; at < part.size() && QStringLiteral("ugoa").contains(part[at]); ++at) {
            const char who = part[at].toLatin1();
            clause.who |= who == 'u' ? 0700 : who == 'g' ? 0070 : who == 'o' ? 0007 : 0777;
        }
        if (clause.who == 0)
            clause.who = 0777;
        // A clause needs an operator: "u" alone, or the empty piece after a trailing comma, makes
        // the whole text invalid.
        if (at == part.size())
            return std::nullopt;
        while (at < part.size()) {
            Action action;
            action.op = part[at].toLatin1();
            if (action.op != '+' && action.op != '-' && action.op != '=')
                return std::nullopt;
            ++at;
            if (at < part.size() && QStringLiteral("ugo").contains(part[at])) {
                action.copyFrom = part[at++].toLatin1();
            } else {
                // Having no letters here is valid: "go=" leaves the bits at 0 and so clears group
                // and others.
                for (; at < part.size() && QStringLiteral("rwxXst").contains(part[at]); ++at) {
                    switch (part[at].toLatin1()) {
                    case 'r':
                        action.bits |= 0444;
                        break;
                    case 'w':
                        action.bits |= 0222;
                        break;
                    case 'x':
                        action.bits |= 0111;
                        break;
                    case 'X':
                        action.conditionalExecute = true;
                        break;
                    default:
                        change.m_special = true;
                        break;
                    }
                }
            }
            clause.actions.append(action);
        }
        change.m_clauses.append(clause);
    }
    return change;
}

mode_t ModeChange::apply(mode_t mode, bool isDirectory) const
{
    // The file type bits above the low twelve stay as they were.
    if (m_octal)
        return (mode & ~07777) | *m_octal;
    for (const Clause& clause : m_clauses) {
        for (const Action& action : clause.actions) {
            mode_t bits = action.copyFrom ? classBits(mode, action.copyFrom) : action.bits;
            // The test sees the mode as changed so far. Under "u+rwX" a 0644 file stays 0644,
            // while a 0644 folder becomes 0744.
            if (action.conditionalExecute && (isDirectory || (mode & 0111)))
                bits |= 0111;
            // "g=u" on 0640 copies 0666, which this mask narrows to 0060, giving 0660.
            bits &= clause.who;
            if (action.op == '+')
                mode |= bits;
            else if (action.op == '-')
                mode &= ~bits;
            else
                mode = (mode & ~clause.who) | bits;
        }
    }
    return mode;
}
