#pragma once

#include "data/CTabel.h"

#include "platform/db/CVariant.h"

#include <functional>
#include <string>

/// Reading one row and writing one row through a table object, as the employee tables do.
namespace tabelrows
{

/// Opens the statement, calls read on its first row and closes. False when it could not
/// be opened, had no row, or the engine failed while reading (a failure told with its
/// cause when warn is set); failed, when given, tells the engine failures apart from a
/// missing row.
[[nodiscard]] bool ReadFirst(CTabel& tabel, const std::string& sql, const platform::db::Params& params,
               const std::function<void()>& read, bool warn = true, bool* failed = nullptr);

/// Opens the statement (the table's own message when it cannot be), calls read on every
/// row and closes. Rows read before an engine failure stay read; false then, and when the
/// statement could not be opened.
[[nodiscard]] bool ReadAll(CTabel& tabel, const std::string& sql, const platform::db::Params& params,
             const std::function<void(CTabelRecordset&)>& read);

/// Runs body in one transaction on the database, committed when body returns true and the
/// engine failed nowhere in it, not even in a read the body took for a missing row. False
/// when body failed, or when the transaction could not be begun or committed: that is
/// told as "Tabellen <tabel> kunne ikke skrives." with its cause (skrivefejl::TabelTekst).
/// afvist, when given, is set when the commit was refused for a row another workstation
/// wrote after the change's look (platform::db::CAndenArbejdsstation), which the caller then
/// tells itself.
[[nodiscard]] bool InTransaction(CLoenDatabase* database, const std::string& tabel,
                                 const std::function<bool()>& body, bool* afvist = nullptr);

/// As InTransaction, telling nothing: the statements inside are silent (CStilleSkrivefejl)
/// and a failed begin or commit is not told either. For a change that tells its failure
/// once itself, naming what it changes, with the cause of a skrivefejl::CSkrivning made
/// before the call.
[[nodiscard]] bool StilleTransaktion(CLoenDatabase* database, const std::function<bool()>& body);

/// Writes one row: over the first row of the statement currentSql when it has one,
/// otherwise (and always with addNew) as a new row. check, when given and not addNew,
/// sees the row to be written over (nullptr when there is none) before anything is
/// written, and may refuse by returning false. write fills the row and may refuse it by
/// returning false. False when nothing was written; readFailed, when given, tells whether
/// that was because the row to be written over could not be read (for the caller to tell
/// as a failed read with its cause: laesefejl::TabelTekst).
[[nodiscard]] bool Save(CTabel& tabel, bool addNew, const std::string& currentSql,
                        const platform::db::Params& params,
                        const std::function<bool(CTabelRecordset&)>& write,
                        const std::function<bool(const CTabelRecordset*)>& check = {},
                        bool* readFailed = nullptr);

} // namespace tabelrows
