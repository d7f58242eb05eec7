/*
 * Translates DAO field descriptions to the type names declared in SQLite tables, and such names
 * back to fields. The two functions must stay in step: a name written by one has to be recognised
 * by the other, or the field comes back as text.
 */
#include "platform/db/DeclType.h"

#include <cstdlib>

namespace platform::db
{

std::string DeclTypeOf(const CDaoFieldInfo& field)
{
    // Tested before the type, because the numbering attribute alone decides the declaration.
    if (field.attributes & dbAutoIncrField)
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    switch (field.type)
    {
    case dbBoolean: return "YESNO";
    case dbByte: return "BYTE";
    case dbInteger: return "SHORT";
    case dbLong: return "LONG";
    case dbCurrency: return "CURRENCY";
    case dbSingle: return "SINGLE";
    case dbDouble: return "DOUBLE";
    case dbDate: return "DATETIME";
    case dbMemo: return "LONGTEXT";
    // Types not listed above also end up here; a size of 50 gives "TEXT(50)", a size of 0
    // "TEXT(255)".
    default: return "TEXT(" + std::to_string(field.size > 0 ? field.size : 255) + ")";
    }
}

CDaoFieldInfo FieldFromDeclType(const std::string& declType, bool primaryKey)
{
    // The type names are ASCII; other bytes stay as they are.
    std::string decl = declType;
    // Lower and upper case ASCII letters lie 32 apart: 'a' is 97, 'A' is 65. The comparisons below
    // expect upper case.
    for (char& c : decl)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    CDaoFieldInfo field;
    field.attributes = dbFixedField;
    auto set = [&](short type, long size) {
        field.type = type;
        field.size = size;
    };
    // Only a primary key counts as automatically numbered; any other INTEGER falls through to the
    // LONG branch.
    if (decl == "INTEGER" && primaryKey)
    {
        set(dbLong, 4);
        field.attributes = dbFixedField | dbAutoIncrField;
    }
    else if (decl == "YESNO")
        set(dbBoolean, 1);
    else if (decl == "BYTE")
        set(dbByte, 1);
    else if (decl == "SHORT")
        set(dbInteger, 2);
    else if (decl == "LONG" || decl == "INTEGER")
        set(dbLong, 4);
    else if (decl == "CURRENCY")
        set(dbCurrency, 8);
    else if (decl == "SINGLE")
        set(dbSingle, 4);
    else if (decl == "DOUBLE")
        set(dbDouble, 8);
    else if (decl == "DATETIME")
        set(dbDate, 8);
    else if (decl == "LONGTEXT")
    {
        set(dbMemo, 0);
        field.attributes = dbVariableField;
        field.allowZeroLength = true;
    }
    else
    {
        // In "TEXT(50)" the parenthesis is at index 4, so atol starts at "50)" and stops at the
        // closing one, giving 50. Unrecognised names take this branch too.
        const auto open = decl.find('(');
        set(dbText, open == std::string::npos ? 255 : std::atol(decl.c_str() + open + 1));
        field.attributes = dbVariableField;
        field.allowZeroLength = true;
    }
    return field;
}

} // namespace platform::db
