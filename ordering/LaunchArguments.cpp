/*
 * Walks the argument list once, storing pairs in a hash that the two getters read.
 */
#include "ordering/LaunchArguments.h"

LaunchArguments::LaunchArguments(const QStringList& arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size();) {
        const QString& word = arguments[i];
        // A word that cannot be a key, such as a lone "-", is skipped singly: "x -port usb" skips
        // "x", then pairs the rest.
        if (word.size() < 2 || !word.startsWith(QLatin1Char('-'))) {
            ++i;
            continue;
        }
        m_values.insert(word.sliced(1), arguments[i + 1]);
        i += 2;
    }
}

std::optional<QString> LaunchArguments::stringForKey(const QString& key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}

int LaunchArguments::integerForKey(const QString& key) const
{
    bool ok = false;
    const int value = m_values.value(key).trimmed().toInt(&ok);
    return ok ? value : 0;
}
