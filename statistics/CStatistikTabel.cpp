/*
 * Stores dated statistics rows per employee, where a row applies from its date until a later row
 * replaces it. One column list drives the table definition, the comparison of rows and the
 * field-by-field merge, so these follow the same set of columns. Constructing the table object
 * runs the schema upgrade first, so the queries can count on the newer columns. Reading goes
 * through ReadRow, which normalises values after the base class has filled the record.
 */
#include "statistics/CStatistikTabel.h"

#include "data/Fletning.h"

#include "data/CTabelUpgrade.h"
#include "data/TabelRows.h"
#include "data/TabelSkriv.h"

#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <variant>

namespace
{
namespace db = platform::db;
using S = CStatistikData;

using tabelkolonner::Text;

// The order matters: Upgrade picks pnummer, disco08 and stbededag by their positions 11, 12 and
// 13, counted from 0. A column inserted before them shifts those numbers, and Upgrade must then be
// changed too.
const tabelkolonner::Kolonne<S> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &S::id},
    {Text("se_nr", 8), &S::se_nr},
    {Text("cpr_nr", 10), &S::cpr_nr},
    {{"dato", db::dbDate, 8, db::dbFixedField}, &S::dato},
    {{"vilkaar", db::dbInteger, 2, db::dbFixedField}, &S::vilkaar},
    {Text("disco", 6), &S::disco},
    {{"jobstatus", db::dbInteger, 2, db::dbFixedField}, &S::jobstatus},
    {{"normaluge", db::dbDouble, 8, db::dbFixedField}, &S::normaluge},
    {{"feriedageaar", db::dbDouble, 8, db::dbFixedField}, &S::feriedageaar},
    {{"saerligfpct", db::dbDouble, 8, db::dbFixedField}, &S::saerligfpct},
    {Text("ds_kode", 5), &S::ds_kode},
    {Text("pnummer", 10), &S::pnummer},
    {Text("disco08", 6), &S::disco08},
    {{"stbededag", db::dbInteger, 2, db::dbFixedField}, &S::stbededag},
};

// An employee's rows are looked up for every employee of a run (the change lists, the
// statistics and holiday files): without it each lookup would read the whole table.
constexpr const char* kMedarbejderIndex = "medarbejder";

// Ascending date, then id, puts each row directly after the one it replaces; RemoveRepeatedRows
// depends on that when it compares neighbours.
constexpr const char* kEmployeeRows =
    "select * from %s where se_nr = ? and cpr_nr = ? order by dato asc, id asc";

// Drops every character outside 0 to 9, so "12.34 " becomes "1234"; a text without digits becomes
// empty.
std::string DigitsOnly(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}
} // namespace

bool CStatistikData::IsEqual(const CStatistikData& o) const
{
    return tabelkolonner::Equal(*this, o, std::span<const tabelkolonner::Kolonne<S>>(kKolonner));
}

CStatistikData CStatistikData::Flet(const CStatistikData& vist, const CStatistikData& rettet,
                                    const CStatistikData& nu, std::string& modstrid,
                                    std::span<const std::string> andreFelter)
{
    // Every column a field of its own: the user's value where the user changed it, refused
    // where another workstation changed that column too.
    static const std::pair<const char*, const char*> kFeltnavne[] = {
        {"vilkaar", "Ansættelsesvilkår"},
        {"disco", "Arbejdsfunktion (DISCO-kode). Indtil 2009"},
        {"jobstatus", "Jobstatus"},
        {"normaluge", "Antal normaltimer pr. uge"},
        {"feriedageaar", "Antal feriedage pr. år"},
        {"saerligfpct", "Særlig feriegodtgørelse (%)"},
        {"ds_kode", "Danmarks Statistiks arbejdsstedskode"},
        {"pnummer", "P-nummer (produktionsenhedsnummer)"},
        {"disco08", "Arbejdsfunktion (DISCO-kode). Fra 2010"},
        {"stbededag", "Løntillæg for Store Bededag"},
    };
    // Built on the first call and reused afterwards, since columns and labels are constant.
    static const std::vector<fletning::Gruppe<S>> kFelter = fletning::Grupper<S>(
        std::span<const tabelkolonner::Kolonne<S>>(kKolonner), {}, kFeltnavne);
    fletning::Resultat<S> flettet = fletning::Flet<S>(vist, rettet, nu, kFelter, andreFelter);
    modstrid = flettet.modstrid;
    CStatistikData& ny = flettet.raekke;
    // The key, the owner and the date come from the row as it stands now, whatever the merge
    // chose, so the result still addresses that stored row.
    ny.id = nu.id;
    ny.se_nr = nu.se_nr;
    ny.cpr_nr = nu.cpr_nr;
    ny.dato = nu.dato;
    return ny;
}

CStatistikTabel::CStatistikTabel(CLoenDatabase* database)
    : CStatTabel(database, kTableName, kKolonner)
{
    Upgrade();
}

int CStatistikTabel::CreateTable()
{
    return CreateTableWith([this](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, GetKolonner());
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, kMedarbejderIndex, {"se_nr", "cpr_nr", "dato"}, false);
    });
}

void CStatistikTabel::Upgrade()
{
    // The production-unit number, the DISCO-08 code and the Great Prayer Day supplement
    // came with later versions, each by itself.
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kKolonner[11].field}}, {{kKolonner[12].field}}, {{kKolonner[13].field}}};
    CTabelUpgrade upgrade(*this, groups, {});
    upgrade.AddIndex(kMedarbejderIndex, {"se_nr", "cpr_nr", "dato"});
    if (upgrade.Plan())
        upgrade.Apply();
}

// A NULL stbededag is read as 3, the third of the page's choices numbered from 1. The test needs
// the recordset, because the filled record no longer has to show whether the column was NULL.
void CStatistikTabel::ReadRow(S& record, const db::CDaoRecordset& rs) const
{
    CStatTabel::ReadRow(record, rs);
    record.disco = DigitsOnly(record.disco);
    if (rs.GetFieldValue("stbededag").IsNull())
        record.stbededag = 3;
}

// With rows dated 1 January and 1 March, a lookup for 15 February gives the January row, and one
// for 1 March gives the March row.
bool CStatistikTabel::FindValidAt(const std::string& seNr, const std::string& cprNr,
                                  const platform::CDateTime& date, S& out, bool* failed)
{
    // Of two rows on the same date the later one counts, as the page saves it last.
    return tabelrows::ReadFirst(
        *this,
        TableSql("select * from %s where se_nr = ? and cpr_nr = ? and dato <= ? "
                 "order by dato desc, id desc"),
        {seNr, cprNr, date}, [&] { ReadRow(out, Recordset()); }, false, failed);
}

// Three answers: true or false when the query ran, nullopt when it failed, so that a failed read
// is not taken for a deleted row.
std::optional<bool> CStatistikTabel::Exists(int id)
{
    bool failed = false;
    const bool found = tabelrows::ReadFirst(*this, TableSql("select id from %s where id = ?"),
                                            {id}, [] {}, false, &failed);
    if (failed)
        return std::nullopt;
    return found;
}

std::vector<S> CStatistikTabel::ReadAllRows(const std::string& seNr, const std::string& cprNr,
                                            bool* complete)
{
    return ReadAll(kEmployeeRows, {seNr, cprNr}, complete);
}

bool CStatistikTabel::DeleteById(int id)
{
    // A named local, so that it lives until the delete below has run.
    const platform::db::CAendring aendringsnavn("CStatistikTabel::DeleteById", platform::db::kDel);
    return ExecuteSql(TableSql("delete from %s where id = ?"), {id}) != -1;
}

// Deletes rows that change nothing compared with their predecessor. Contents A, A, A, B, A lose
// the second and third row; the last A stays because it ends B. Fewer than two rows leave nothing
// to do.
bool CStatistikTabel::RemoveRepeatedRows(const std::string& seNr, const std::string& cprNr)
{
    const std::vector<S> rows = ReadAllRows(seNr, cprNr);
    std::vector<int> repeats;
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        // Id and date differ between rows by nature, so they are copied over before comparing;
        // only the remaining columns decide.
        S previous = rows[i - 1];
        previous.id = rows[i].id;
        previous.dato = rows[i].dato;
        if (previous.IsEqual(rows[i]))
            repeats.push_back(rows[i].id);
    }
    // The ids were collected first, so the comparison is finished before anything is deleted. The
    // first failed delete ends the loop and leaves the later repeats in place.
    for (int id : repeats)
        if (!DeleteById(id))
            return false;
    return true;
}
