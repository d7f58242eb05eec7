#include "companies/CFirmaTabeller.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"

#include <vector>

using platform::db::CVariant;

namespace firmatabeller
{

namespace
{

constexpr const char* kReKeySeNr = "update %s set se_nr = ? where se_nr = ?";
constexpr const char* kReKeySenr = "update %s set senr = ? where senr = ?";

struct TableStatement
{
    const char* table;
    const char* sql;
};

// The company's number in every other table, in order; the values are the new number
// and the old one.
constexpr TableStatement kReKey[] = {
    {"Medarbejdere", kReKeySeNr},  {"MedarbejdereExtra", kReKeySeNr},
    {"Tillaeg_fradrag", kReKeySeNr}, {"Ferieregnskab", kReKeySeNr},
    {"Ferienedskriv", kReKeySeNr}, {"LetloenSEdata", kReKeySenr},
    {"Taellevaerk", kReKeySeNr},   {"Taeladm", kReKeySeNr},
    {"Tael", kReKeySeNr},          {"Skattekort", kReKeySeNr},
    {"LetloenCPRdata", kReKeySenr}, {"Statistik", kReKeySeNr},
    {"Statinfo", kReKeySeNr}};

bool OtherPlaceholders(CLoenDatabase* db, const std::string& navn)
{
    CVirksomhedsdataTabel tabel(db);
    if (tabel.OpenSql(tabel.TableSql("select se_nr from %s where se_nr = ? and navn <> ?"),
                      {CVariant(kPlaceholderSeNr), CVariant(navn)}, false)
        != 1)
    {
        return false;
    }
    const bool found = tabel.HasRows();
    return found;
}

} // namespace

bool ReKey(CLoenDatabase* db, const std::string& oldSeNr, const std::string& newSeNr,
           const std::string& navn)
{
    std::vector<std::string> names = {"Virksomhedsdata"};
    for (const auto& t : kReKey)
    {
        names.emplace_back(t.table);
    }
    CTabelSaet saet(db, names);
    return saet.InTransaction("Virksomhedsdata", [&] {
        if (!saet.Run("Virksomhedsdata", "update %s set se_nr = ? where se_nr = ? and navn = ?",
                      {CVariant(newSeNr), CVariant(oldSeNr), CVariant(navn)}))
        {
            return false;
        }
        for (const auto& t : kReKey)
        {
            if (!saet.Run(t.table, t.sql, {CVariant(newSeNr), CVariant(oldSeNr)}))
            {
                return false;
            }
        }
        return true;
    });
}

bool Delete(CLoenDatabase* db, CSettings* settings, const std::string& seNr,
            const std::string& navn)
{
    if (seNr == kPlaceholderSeNr && OtherPlaceholders(db, navn))
    {
        CVirksomhedsdataTabel tabel(db);
        return tabel.ExecuteSql(tabel.TableSql("delete from %s where se_nr = ? and navn = ?"),
                                {CVariant(seNr), CVariant(navn)})
            == 1;
    }
    return CSletVirksomhedTabeller(db, settings).DeleteVirksomhed(seNr);
}

} // namespace firmatabeller
