#pragma once

#include <unistd.h>

#include <utility>

namespace platform::file
{

/// Owns a POSIX file descriptor and closes it at destruction. Close() closes it early and
/// tells whether the close succeeded, for writers that must know that their data is on disk.
class CUniqueFd
{
public:
    CUniqueFd() = default;
    explicit CUniqueFd(int fd) : m_fd(fd) {}
    ~CUniqueFd() { Reset(); }
    CUniqueFd(CUniqueFd&& other) noexcept : m_fd(other.Release()) {}
    CUniqueFd& operator=(CUniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    /// Gives the descriptor up without closing it.
    int Release() { return std::exchange(m_fd, -1); }
    /// Closes what is held (its result unread) and takes fd.
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    /// Closes now; false when the close failed (true when nothing was open).
    [[nodiscard]] bool Close() { return m_fd < 0 || ::close(Release()) == 0; }

private:
    int m_fd = -1;
};

} // namespace platform::file
