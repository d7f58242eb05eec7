#pragma once

#include "platform/db/CVariant.h"

#include <string>
#include <vector>

namespace platform::db
{

/// Runs one query on another database file without writing a byte of it or of any side
/// file, and without taking a lock (SQLite's read-only, immutable open). The rows come back
/// with one value per column. Throws CDaoException: 3024 no such file, 3343 no database,
/// 3031 when the file is guarded by a password.
std::vector<std::vector<CVariant>> QueryReadOnly(const std::string& path, const std::string& sql);

} // namespace platform::db
