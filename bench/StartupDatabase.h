#pragma once

// Companies and employees for the start-up benchmarks, written straight into a database
// whose tables exist.

#include "app/CLoenAppCore.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

/// Every employee row gets a value in every column, and months closed monthly periods.
inline void AddClosedPeriods(sqlite3* db, int months)
{
    std::string set;
    std::string columns;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(Medarbejdere)", -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW)
    {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
        if (sqlite3_column_int(info, 5) != 0)
            continue;
        columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
        if (name == "se_nr" || name == "cpr_nr" || name == "nyeste" || name == "stoppet" ||
            name == "navn")
            continue;
        const bool text = type.find("CHAR") != std::string::npos ||
                          type.find("TEXT") != std::string::npos;
        set += (set.empty() ? "\"" : ", \"") + name + "\" = " + (text ? "'x'" : "1");
    }
    sqlite3_finalize(info);
    sqlite3_exec(db, ("UPDATE Medarbejdere SET " + set).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TEMP TABLE nu AS SELECT * FROM Medarbejdere", nullptr, nullptr,
                 nullptr);
    for (int month = 1; month <= months; ++month)
    {
        const std::string copy = "INSERT INTO Medarbejdere (" + columns + ") SELECT " +
                                 columns + " FROM nu";
        const std::string closed = "UPDATE Medarbejdere SET nyeste = 0, slutdato = " +
                                   std::to_string(45000 + 30 * month) +
                                   " WHERE rowid > (SELECT max(rowid) FROM Medarbejdere) - " +
                                   "(SELECT count(*) FROM nu)";
        sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, closed.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "DROP TABLE nu", nullptr, nullptr, nullptr);
}

/// companies companies of perCompany current employees each; years: with that many years
/// of closed monthly periods in rows whose every column holds a value.
inline void FillStartupDatabase(platform::db::CDaoDatabase& db, int companies, int perCompany,
                                int years)
{
    platform::db::CTransaction transaction(db);
    for (int c = 0; c < companies; ++c)
    {
        const std::string seNr = platform::text::Format("%08d", 20000000 + c);
        db.Execute("insert into Virksomhedsdata (se_nr, navn, ophoert) values (?, ?, 0)",
                   {platform::db::CVariant(seNr),
                    platform::db::CVariant("Firma " + std::to_string(c))});
        for (int e = 0; e < perCompany; ++e)
            db.Execute("insert into Medarbejdere (se_nr, cpr_nr, nyeste, stoppet, navn) "
                       "values (?, ?, -1, 0, ?)",
                       {platform::db::CVariant(seNr),
                        platform::db::CVariant(platform::text::Format("0101%06d", e)),
                        platform::db::CVariant("Medarbejder " + std::to_string(e))});
    }
    if (years > 0)
        AddClosedPeriods(db.Handle(), 12 * years);
    transaction.Commit();
}

/// Start-up dialogs that are never answered: a benchmark's database has no password.
class CNoDialogs : public IStartupDialogs
{
public:
    bool AskPassword(std::string&) override { return false; }
    void ShowStartupError(const std::string&) override {}
};

/// Makes the database of the program folder that MIRVANDTAL_DIR names, with every table, and
/// fills it as FillStartupDatabase does (no companies: empty). Throws when the database
/// cannot be opened: no benchmark measures a start without one.
inline void CreateStartupDatabase(int companies, int perCompany, int years)
{
    CLoenAppCore core;
    CNoDialogs dialogs;
    core.LoadSettings();
    if (!core.OpenDatabase(dialogs))
        throw std::runtime_error("the benchmark's database could not be opened");
    core.BringUpTables();
    if (companies > 0)
        FillStartupDatabase(core.GetDatabase()->GetDatabase(), companies, perCompany, years);
    core.Close();
}
