#pragma once

#include "platform/db/Stand.h"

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

} // namespace blik
