#pragma once

#include "platform/db/CDaoTableDef.h"

#include <string>

/// Inside the database layer: how a DAO field type is kept in SQLite's declared type.
namespace platform::db
{

/// The declared SQLite type of a field: YESNO, BYTE, SHORT, LONG, CURRENCY, SINGLE,
/// DOUBLE, DATETIME, TEXT(n), LONGTEXT; an automatically numbered field is the table's
/// INTEGER PRIMARY KEY AUTOINCREMENT.
std::string DeclTypeOf(const CDaoFieldInfo& field);

/// The field type, size and attributes of a declared type (name left empty).
CDaoFieldInfo FieldFromDeclType(const std::string& declType, bool primaryKey);

} // namespace platform::db
