/*
 * Supplies looks for screens and building blocks, falling back to a default Stand where none can
 * be had.
 */
#include "data/Blik.h"

#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoException.h"

namespace blik
{

platform::db::Stand Laes(platform::db::CDaoDatabase& db)
{
    try
    {
        return platform::db::LaesStand(db);
    }
    catch (const platform::db::CDaoException&)
    {
        return {};
    }
}

platform::db::Stand Aendringens()
{
    const long long pos = platform::db::AktueltBlik();
    // kVedSkrivning here means the running change carries no look of its own.
    return pos == platform::db::Stand::kVedSkrivning ? platform::db::Stand() : platform::db::Stand(pos);
}

} // namespace blik
