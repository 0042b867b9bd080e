#pragma once

#include <QDebug>
#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <utility>

// The name of an in-process notice whose object is a Sender (void: the notice carries no object). Each name
// is a constant declared once, in its owner's notices header, so that searching for the constant finds every
// post and every observer of the notice. Only string literals make names: the centre keeps the view.
template <typename Sender>
class NotificationName
{
public:
    template <std::size_t N>
    consteval explicit NotificationName(const char (&name)[N]) : m_name(name, qsizetype(N - 1))
    {
    }

    constexpr QLatin1String name() const { return m_name; }

private:
    QLatin1String m_name;
};

// The name of a notice between processes: the text peers match on the bus, byte for byte. The fixed names
// are constants declared once, in their owner's notices header; a name that comes from outside (the vendor,
// a bundle identifier, a command line) is made from its text explicitly.
class DistributedNotificationName
{
public:
    DistributedNotificationName() = default;
    explicit DistributedNotificationName(QString wireName) : m_wireName(std::move(wireName)) { }

    const QString& wireName() const { return m_wireName; }
    bool isEmpty() const { return m_wireName.isEmpty(); }

    friend bool operator==(const DistributedNotificationName&, const DistributedNotificationName&) = default;
    friend QDebug operator<<(QDebug debug, const DistributedNotificationName& name)
    {
        return debug << name.m_wireName;
    }

private:
    QString m_wireName;
};
