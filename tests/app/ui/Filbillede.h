#pragma once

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

/// The tables of the database file.
inline std::vector<std::string> Tabelnavne(const std::filesystem::path& db)
{
    std::vector<std::string> navne;
    std::istringstream raekker(Raekker(db, "select name from sqlite_master where type = 'table'"));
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

} // namespace filbillede
