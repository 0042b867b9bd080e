/*
 * Ties a descriptor's lifetime to one movable object: ownership passes on by move or release(),
 * which leave -1 behind so that no second close follows.
 */
#pragma once

#include <utility>

#include <unistd.h>

// Owns one open file descriptor and closes it when it goes; -1 stands for none.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) { }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // Moving onto itself must not close the descriptor it keeps; otherwise the old one is
        // closed before the new one is taken.
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = other.release();
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};
