#pragma once

#include "data/CTabel.h"
#include "data/CTabelUpgrade.h"

#include <initializer_list>
#include <span>

#include <functional>

/// Creating and writing the tables of the employees subsystem: columns, indexes and one
/// row of a table numbered by an auto-increment "id" with the index "autoid".
namespace tabelskriv
{

/// insert adds a row (the database numbers it); otherwise the row with that id is edited,
/// and nothing is written when there is none. When the table cannot be opened the row is
/// added through a directly opened recordset. write sets every column but id. Engine
/// errors are swallowed; true when a row was written. addedId, when given, gets the id the
/// database gave an added row.
[[nodiscard]] bool WriteById(CTabel& tabel, int id, bool insert,
                             const std::function<void(platform::db::CDaoRecordset&)>& write,
                             int* addedId = nullptr);

/// Adds the columns in order, ordinals from 0.
void AddFields(CTabelDefinition& definition, std::span<const CTabelUpgrade::Field> fields);
/// Creates an ascending index that ignores nulls; primary makes it primary and unique.
void AddIndex(CTabelDefinition& definition, const char* name,
              std::initializer_list<const char*> fields, bool primary);

} // namespace tabelskriv
