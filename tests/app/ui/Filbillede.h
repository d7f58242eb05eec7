#pragma once

#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

/// What the program has stored, to compare before and after: the rows of every table of the
/// database (the schema among them) and the bytes of the settings file. The database file's
/// own bytes change with every write, also one that leaves every value as it was.
namespace filbillede
{

inline std::string Indhold(const std::filesystem::path& fil)
{
    std::ifstream in(fil, std::ios::binary);
    if (!in)
        return "<ingen fil>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The rows sql gives, each value followed by a tab; read through a connection of its own.
inline std::string Raekker(const std::filesystem::path& db, const std::string& sql)
{
    sqlite3* forbindelse = nullptr;
    std::string tekst;
    if (sqlite3_open_v2(db.c_str(), &forbindelse, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(forbindelse, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                {
                    const unsigned char* v = sqlite3_column_text(stmt, i);
                    tekst += v ? reinterpret_cast<const char*>(v) : "<null>";
                    tekst += '\t';
                }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(forbindelse);
    return tekst;
}

/// The tables of the database file; the record of who changed what and the engine's
/// positions for it are the database layer's, written with every change that is made and
/// taken back, and are no data of the program.
inline std::vector<std::string> Tabelnavne(const std::filesystem::path& db)
{
    std::vector<std::string> navne;
    std::istringstream raekker(Raekker(db, "select name from sqlite_master where type = 'table' "
                                           "and name not like 'MSysAendringer%' "
                                           "and name <> 'sqlite_sequence'"));
    for (std::string navn; std::getline(raekker, navn, '\t');)
        navne.push_back(navn);
    return navne;
}

/// The schema and the rows of the given tables of the database file, and the settings file,
/// by name.
inline std::map<std::string, std::string> Tag(const std::vector<std::string>& tabeller,
                                              const std::filesystem::path& db,
                                              const std::filesystem::path& settings)
{
    std::map<std::string, std::string> filer;
    // An index made on a table's first use is no change of what is stored.
    filer["skema"] = Raekker(db, "select type, name, sql from sqlite_master where type <> "
                                 "'index' order by name");
    for (const std::string& tabel : tabeller)
        filer["tabel " + tabel] = Raekker(db, "select * from \"" + tabel + "\"");
    filer["settings.dat"] = Indhold(settings);
    return filer;
}

/// The schema and the rows of every table of the database file, the tables listed from the
/// file itself, and the settings file.
inline std::map<std::string, std::string> Tag(const std::filesystem::path& db,
                                              const std::filesystem::path& settings)
{
    return Tag(Tabelnavne(db), db, settings);
}

/// The names whose content differs, each after a blank; "" when none does.
inline std::string Forskelle(const std::map<std::string, std::string>& foer,
                             const std::map<std::string, std::string>& efter)
{
    std::string forskelle;
    for (const auto& [navn, indhold] : efter)
    {
        const auto it = foer.find(navn);
        if (it == foer.end() || it->second != indhold)
            forskelle += " " + navn;
    }
    for (const auto& [navn, indhold] : foer)
        if (!efter.contains(navn))
            forskelle += " " + navn + " (gone)";
    return forskelle;
}

/// Runs sql on the connection; the error is added to fejl.
inline bool Udfoer(sqlite3* forbindelse, const std::string& sql, std::string& fejl)
{
    if (sqlite3_exec(forbindelse, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    fejl += sql + ": " + sqlite3_errmsg(forbindelse) + "\n";
    return false;
}

/// A copy of the database file as it is now, made through a connection of its own.
inline void Gem(const std::filesystem::path& db, const std::filesystem::path& kopi)
{
    sqlite3* fra = nullptr;
    sqlite3* til = nullptr;
    sqlite3_open_v2(db.c_str(), &fra, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(kopi.c_str(), &til, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (sqlite3_backup* backup = sqlite3_backup_init(til, "main", fra, "main"))
    {
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(til);
    sqlite3_close(fra);
}

/// Puts back the rows of every table as the copy holds them, written through a connection
/// of its own as another workstation writes; the schema stays (a table the copy lacks is
/// emptied). What went wrong, "" when nothing did.
inline std::string Tilbage(const std::filesystem::path& db, const std::filesystem::path& kopi)
{
    sqlite3* forbindelse = nullptr;
    if (sqlite3_open_v2(db.c_str(), &forbindelse, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        sqlite3_close(forbindelse);
        return "cannot open " + db.string();
    }
    std::string fejl;
    sqlite3_busy_timeout(forbindelse, 10000);
    // The tables' indexes sort by the program's own collation.
    platform::db::RegisterJetExtensions(forbindelse);
    std::string sti = kopi.string();
    for (std::size_t i = sti.find('\''); i != std::string::npos; i = sti.find('\'', i + 2))
        sti.insert(i, "'");
    bool ok = Udfoer(forbindelse, "attach '" + sti + "' as kopi", fejl)
              && Udfoer(forbindelse, "begin immediate", fejl);
    std::istringstream nu(Raekker(db, "select name from sqlite_master where type = 'table' "
                                      "and name not like 'sqlite_%'"));
    for (std::string tabel; ok && std::getline(nu, tabel, '\t');)
        ok = Udfoer(forbindelse, "delete from main.\"" + tabel + "\"", fejl);
    std::istringstream gemt(Raekker(kopi, "select name from sqlite_master where type = "
                                          "'table' and name not like 'sqlite_%'"));
    for (std::string tabel; ok && std::getline(gemt, tabel, '\t');)
    {
        std::string kolonner;
        std::istringstream navne(Raekker(kopi, "select name from pragma_table_info('" + tabel
                                                   + "')"));
        for (std::string kolonne; std::getline(navne, kolonne, '\t');)
            kolonner += (kolonner.empty() ? "\"" : ", \"") + kolonne + "\"";
        ok = Udfoer(forbindelse, "insert into main.\"" + tabel + "\" (" + kolonner + ") select "
                                     + kolonner + " from kopi.\"" + tabel + "\"",
                    fejl);
    }
    ok = ok && Udfoer(forbindelse, "commit", fejl);
    std::string efter;
    if (!ok)
        Udfoer(forbindelse, "rollback", efter);
    Udfoer(forbindelse, "detach kopi", efter);
    sqlite3_close(forbindelse);
    return fejl;
}

} // namespace filbillede
