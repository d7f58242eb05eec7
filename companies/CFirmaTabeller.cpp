#include "companies/CFirmaTabeller.h"

#include "companies/CFirmaData.h"
#include "data/CTabel.h"
#include "platform/db/CDaoException.h"

#include <string_view>

using platform::db::CVariant;

namespace firmatabeller
{

namespace
{

/// A table known only by its name; it is never created from here.
class CNavngivetTabel : public CTabel
{
public:
    CNavngivetTabel(CLoenDatabase* db, std::string navn) : CTabel(db), m_navn(std::move(navn))
    {
    }
    std::string GetTableName() const override { return m_navn; }
    int CreateTable() override { return -1; }

private:
    std::string m_navn;
};

struct FirmaTabel
{
    const char* navn;
    const char* seKolonne;
};

// Every table that holds a company's rows, besides the company table, in the order the
// company's number moves.
constexpr FirmaTabel kReKeyTabeller[] = {
    {"Medarbejdere", "se_nr"},   {"MedarbejdereExtra", "se_nr"}, {"Tillaeg_fradrag", "se_nr"},
    {"Ferieregnskab", "se_nr"},  {"Ferienedskriv", "se_nr"},     {"LetloenSEdata", "senr"},
    {"Taellevaerk", "se_nr"},    {"Taeladm", "se_nr"},           {"Tael", "se_nr"},
    {"Skattekort", "se_nr"},     {"LetloenCPRdata", "senr"},     {"Statistik", "se_nr"},
    {"Statinfo", "se_nr"}};

// Tables a deletion clears beyond those.
constexpr FirmaTabel kSletTabeller[] = {
    {"TF_Stock", "se_nr"}, {"GemtFerieregnskab", "se_nr"}, {"EFeriekort", "se_nr"}};

std::string Sql(std::string_view format, const CTabel& tabel, const char* kolonne)
{
    // Table and column names are the program's own constants; values are bound.
    std::string sql(format);
    const auto put = [&sql](std::string_view key, const std::string& value) {
        for (auto pos = sql.find(key); pos != std::string::npos; pos = sql.find(key, pos))
        {
            sql.replace(pos, key.size(), value);
            pos += value.size();
        }
    };
    put("%t", tabel.GetTableName());
    put("%c", kolonne);
    return sql;
}

/// Runs one statement on a table when it exists; false when it failed.
bool RunOn(CLoenDatabase* db, const FirmaTabel& t, std::string_view format,
           const platform::db::Params& params)
{
    CNavngivetTabel tabel(db, t.navn);
    if (!tabel.TableExists())
    {
        return true;
    }
    return tabel.ExecuteSql(Sql(format, tabel, t.seKolonne), params) == 1;
}

bool OtherPlaceholders(CLoenDatabase* db, const std::string& navn)
{
    CNavngivetTabel tabel(db, "Virksomhedsdata");
    if (tabel.OpenSql("select se_nr from Virksomhedsdata where se_nr = ? and navn <> ?",
                      {CVariant(kPlaceholderSeNr), CVariant(navn)}, false)
        != 1)
    {
        return false;
    }
    const bool found = tabel.HasRows();
    tabel.Close();
    return found;
}

} // namespace

bool ReKey(CLoenDatabase* db, const std::string& oldSeNr, const std::string& newSeNr,
           const std::string& navn)
{
    try
    {
        platform::db::CTransaction transaction(db->GetDatabase());
        if (!RunOn(db, {"Virksomhedsdata", "se_nr"},
                   "update %t set %c = ? where %c = ? and navn = ?",
                   {CVariant(newSeNr), CVariant(oldSeNr), CVariant(navn)}))
        {
            return false;
        }
        for (const auto& t : kReKeyTabeller)
        {
            if (!RunOn(db, t, "update %t set %c = ? where %c = ?",
                       {CVariant(newSeNr), CVariant(oldSeNr)}))
            {
                return false;
            }
        }
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        return false;
    }
}

bool Delete(CLoenDatabase* db, const std::string& seNr, const std::string& navn)
{
    try
    {
        platform::db::CTransaction transaction(db->GetDatabase());
        const FirmaTabel firmaTabel{"Virksomhedsdata", "se_nr"};
        if (seNr == kPlaceholderSeNr && OtherPlaceholders(db, navn))
        {
            if (!RunOn(db, firmaTabel, "delete from %t where %c = ? and navn = ?",
                       {CVariant(seNr), CVariant(navn)}))
            {
                return false;
            }
            transaction.Commit();
            return true;
        }
        if (!RunOn(db, firmaTabel, "delete from %t where %c = ?", {CVariant(seNr)}))
        {
            return false;
        }
        for (const auto& t : kReKeyTabeller)
        {
            if (!RunOn(db, t, "delete from %t where %c = ?", {CVariant(seNr)}))
            {
                return false;
            }
        }
        for (const auto& t : kSletTabeller)
        {
            if (!RunOn(db, t, "delete from %t where %c = ?", {CVariant(seNr)}))
            {
                return false;
            }
        }
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        return false;
    }
}

} // namespace firmatabeller
