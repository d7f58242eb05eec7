#pragma once

#include "platform/db/CDaoDatabase.h"
#include "platform/db/Stand.h"

#include <type_traits>
#include <utility>

namespace platform::db
{
class CDaoDatabase;
}

/// A screen's look (platform::db::Stand) as the screens of this program take it.
namespace blik
{

/// Where the database's count of changes stands now, read with (or just before) what a
/// screen shows; a look before every change when it cannot be read, so that every other
/// workstation's store counts as made after it.
platform::db::Stand Laes(platform::db::CDaoDatabase& db);

/// The look of the change running on this thread (platform::db::CAendring), for a building
/// block that judges a row against the screen it stores from; a look before every change
/// when the change gave none, so that a row another workstation wrote is never taken for
/// this workstation's own.
platform::db::Stand Aendringens();

/// What a screen shows with the look it was read under, kept together: a screen never holds
/// a look without what was read under it.
template <class T>
struct Vist
{
    platform::db::Stand blik;
    T data{};
};

/// Look, read and show in one step: one read transaction that takes the look first and then
/// runs laes, so that every change committed after the look counts against what laes read.
template <class F>
auto Vis(platform::db::CDaoDatabase& db, F&& laes) -> Vist<std::invoke_result_t<F>>
{
    platform::db::CReadTransaction transaktion(db);
    platform::db::Stand set = Laes(db);
    return {std::move(set), std::forward<F>(laes)()};
}

} // namespace blik
