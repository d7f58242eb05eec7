#pragma once

#include <limits>
#include <memory>

namespace platform::db
{

class CLevendeBlikke;

/// A look: where the database's count of committed changes stood when a screen read what it
/// shows. A change begun with a look (CAendring) is refused at its commit when it updates or
/// deletes a row another running program wrote after it. While a screen keeps its look, the
/// record keeps what a check against it needs; read by LaesStand.
class Stand
{
public:
    /// Before every change: every entry of the record counts.
    Stand() = default;
    /// A look that the record does not keep for (a position known otherwise).
    Stand(long long p) : pos(p) {}
    Stand(long long p, std::shared_ptr<CLevendeBlikke> blikke);
    Stand(const Stand& a);
    Stand(Stand&& a) noexcept;
    Stand& operator=(const Stand& a);
    Stand& operator=(Stand&& a) noexcept;
    ~Stand();

    /// The look of a change with no screen behind it: taken when its transaction begins,
    /// under the write lock, so that no other program's row is newer.
    static Stand VedSkrivning() { return Stand(kVedSkrivning); }
    bool ErVedSkrivning() const { return pos == kVedSkrivning; }

    bool operator==(const Stand& a) const { return pos == a.pos; }

    static constexpr long long kVedSkrivning = std::numeric_limits<long long>::max();

    /// The last position read; -1 when nothing was read (every entry counts).
    long long pos = -1;

private:
    void Slip() noexcept;
    std::shared_ptr<CLevendeBlikke> m_blikke;
};

} // namespace platform::db
