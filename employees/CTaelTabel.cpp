/*
 * Stores counter figures per employee and pay period and finds the one that applies to a given
 * period. One column list drives table creation, reading and writing, so the three stay in step.
 * Constructing the table object also sees to it that an existing table has the lookup index.
 */
#include "employees/CTaelTabel.h"

#include "data/TabelSkriv.h"

#include "data/TabelKolonner.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using D = CTaelData;

const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"refid", db::dbInteger, 2, db::dbFixedField}, &D::refid},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"slut", db::dbDate, 8, db::dbFixedField}, &D::slut},
    {{"periode", db::dbDouble, 8, db::dbFixedField}, &D::periode},
    {{"opned", db::dbDouble, 8, db::dbFixedField}, &D::opned},
    {{"ialt", db::dbDouble, 8, db::dbFixedField}, &D::ialt},
    {{"kommentar", db::dbText, 200, db::dbVariableField}, &D::kommentar},
    {{"txt", db::dbText, 200, db::dbVariableField}, &D::txt},
};
constexpr std::span<const tabelkolonner::Kolonne<D>> kSpan(kKolonner);

// The counter values are looked up per employee during every store of a pay period.
constexpr const char* kMedarbejderIndex = "medarbejder";
// The newest-first order is what lets FindValueForPeriod stop at the first row that is not later
// than the period asked for.
constexpr const char* kSelectValues =
    "select * from %s where refid = ? and se_nr = ? and cpr_nr = ? order by slut desc";
} // namespace

CTaelTabel::CTaelTabel(CLoenDatabase* database) : CTabel(database)
{
    static const std::vector<CTabelUpgrade::Group> kIngenGrupper;
    CTabelUpgrade upgrade(*this, kIngenGrupper, {});
    // Name and columns match the index CreateTable makes, so old and new tables end up alike;
    // change both together.
    upgrade.AddIndex(kMedarbejderIndex, {"cpr_nr", "se_nr", "refid"});
    if (upgrade.Plan())
        upgrade.Apply();
}

CTaelTabel::~CTaelTabel() = default;

int CTaelTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, kMedarbejderIndex, {"cpr_nr", "se_nr", "refid"},
                             false);
    });
}

int CTaelTabel::FindValueForPeriod(int refid, const std::string& seNr, const std::string& cprNr,
                                   const CDateTime& slut, CTaelData& value)
{
    // 2 means nothing usable yet, and is also what keeps the loop below reading.
    int result = 2;
    CLaesning laes = Laes(TableSql(kSelectValues), {refid, seNr, cprNr});
    const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset& rs) {
        ReadRow(value, rs);
        // Later periods match neither branch and are passed over. Asked for 31 March with rows of
        // 30 April, 31 March and 28 February, it skips April and returns 0 with March; without the
        // March row it returns 1 with February.
        if (value.slut.GetStatus() == slut.GetStatus() &&
            value.slut.GetOleDate() == slut.GetOleDate())
            result = 0;
        else if (value.slut < slut)
            result = 1;
        return result == 2;
    });
    if (udfald == Laeseudfald::Laesefejl)
    {
        platform::ui::Warning("Tælleværkets værdier kunne ikke læses fra databasen.");
    }
    // ReadRow may have left a later period's row in value, so it is wiped before the caller sees
    // it. A failed read that found no match ends here too, after the warning.
    if (result == 2)
    {
        value = CTaelData();
        value.id = -1;
        value.slut = slut;
    }
    return result;
}

// Selects on refid alone, so the values of all companies, employees and periods go.
bool CTaelTabel::DeleteByRefid(int refid)
{
    const platform::db::CAendring aendringsnavn("CTaelTabel::DeleteByRefid", platform::db::kDel);
    return ExecuteSql(TableSql("delete from %s where refid = ?"), {refid}) == 1;
}

// Takes the recordset as an argument so that FindValueForPeriod can pass the row its own loop
// stands on.
void CTaelTabel::ReadRow(CTaelData& value, const CDaoRecordset& rs)
{
    tabelkolonner::Read(value, rs, kSpan);
}

void CTaelTabel::WriteFields(const CTaelData& value, CDaoRecordset& rs)
{
    tabelkolonner::Write(value, rs, kSpan);
}

// The insert flag decides, not the id: CTaellevaerkSide::Save passes an earlier period's row id
// while adding a row for the current period.
bool CTaelTabel::WriteRow(const CTaelData& value, bool insert)
{
    return tabelskriv::WriteById(*this, value.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(value, rs); });
}
