#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The launch arguments as strict "-key value" pairs: the word after a key is its value even when it begins
// with "-", a key without a value counts as absent, and a later pair replaces an earlier one.
class LaunchArguments
{
public:
    LaunchArguments() = default;
    // The arguments after the program's name.
    explicit LaunchArguments(const QStringList& arguments);

    std::optional<QString> stringForKey(const QString& key) const;
    // The value as a decimal integer; 0 when it is absent or not one.
    int integerForKey(const QString& key) const;

private:
    QHash<QString, QString> m_values;
};
