/*
 * Keeps the tax cards of an employee through one column list, which serves creating, reading and
 * writing the table alike. The constructor brings the table up to date before anything is read.
 * OpenHistory leaves the table's recordset open, and ReadCurrent and ReadNext then walk it row by
 * row until the caller closes. WriteCard opens and closes the recordset itself, so it does not
 * belong in the middle of such a walk.
 */
#include "employees/CSkattekortTabel.h"

#include "data/TabelSkriv.h"

#include "data/CTabelUpgrade.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

// Both statements take cpr_nr before se_nr, while the methods take seNr first: the value lists
// below must keep the order of the question marks. The descending date order is what FindValidCard
// relies on.
constexpr const char* kSelectHistory =
    "select * from %s where cpr_nr = ? and se_nr = ? order by dato desc";
constexpr const char* kSelectByDate =
    "select * from %s where cpr_nr = ? and se_nr = ? and dato = ?";

using D = CSkattekortData;

// The order matters: UpgradeGroups picks "lbnr" by its position, so a column put in before it
// moves that index.
const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"dato", db::dbDate, 8, db::dbFixedField}, &D::dato},
    {{"type", db::dbInteger, 2, db::dbFixedField}, &D::type},
    {{"traekpct", db::dbDouble, 8, db::dbFixedField}, &D::traekpct},
    {{"frikort", db::dbDouble, 8, db::dbFixedField}, &D::frikort},
    {{"dag", db::dbDouble, 8, db::dbFixedField}, &D::dag},
    {{"uge", db::dbDouble, 8, db::dbFixedField}, &D::uge},
    {{"_14dag", db::dbDouble, 8, db::dbFixedField}, &D::_14dag},
    {{"md", db::dbDouble, 8, db::dbFixedField}, &D::md},
    {{"lbnr", db::dbDouble, 8, db::dbFixedField}, &D::lbnr},
};
constexpr std::span<const tabelkolonner::Kolonne<D>> kSpan(kKolonner);

const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    // Position 10, counted from 0, is "lbnr", the one column an older table is given.
    static const std::vector<CTabelUpgrade::Group> groups = {{{kKolonner[10].field}}};
    return groups;
}
} // namespace

CSkattekortTabel::CSkattekortTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CSkattekortTabel::~CSkattekortTabel() = default;

void CSkattekortTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CSkattekortTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "cprindex", {"cpr_nr"}, false);
    });
}

void CSkattekortTabel::ReadRow(CSkattekortData& card, const CDaoRecordset& rs)
{
    tabelkolonner::Read(card, rs, kSpan);
}

void CSkattekortTabel::WriteFields(const CSkattekortData& card, CDaoRecordset& rs)
{
    tabelkolonner::Write(card, rs, kSpan);
}

bool CSkattekortTabel::OpenHistory(const std::string& seNr, const std::string& cprNr)
{
    // A failure is told by the open, with its cause.
    return OpenSql(TableSql(kSelectHistory), {cprNr, seNr}, true) != -1;
}

bool CSkattekortTabel::ReadCurrent(CSkattekortData& card)
{
    if (!HasRows())
        return false;
    return ReadNext(card);
}

bool CSkattekortTabel::ReadNext(CSkattekortData& card)
{
    CTabelRecordset* rs = GetDefinition()->GetRecordset();
    if (!rs || !rs->IsOpen() || rs->IsEOF())
        return false;
    try
    {
        ReadRow(card, *rs);
        // The card is filled before the move, so a false answer can leave it already overwritten.
        rs->MoveNext();
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

bool CSkattekortTabel::FindByDate(const std::string& seNr, const std::string& cprNr,
                                  const CDateTime& dato, CSkattekortData& card, bool* failed)
{
    // Reset before the date test, so that date 0 reports "no card" and not a failure left over
    // from an earlier call.
    if (failed != nullptr)
        *failed = false;
    if (dato.GetOleDate() == 0.0)
        return false;
    return tabelrows::ReadFirst(*this, TableSql(kSelectByDate), {cprNr, seNr, dato},
                                [&] { ReadRow(card, Recordset()); }, false, failed);
}

bool CSkattekortTabel::FindValidCard(const std::string& seNr, const std::string& cprNr,
                                     const CDateTime& date, CSkattekortData& card)
{
    if (date.GetOleDate() == 0.0)
        return false;
    bool found = false;
    // Rows come newest first and the walk stops at the first card not after the date. With cards
    // of 1 January, 1 March and 1 June and the date 15 April, June is read and passed over, and
    // March ends the walk.
    const Laeseudfald udfald =
        Laes(TableSql(kSelectHistory), {cprNr, seNr}).ForHver([&](CTabelRecordset& rs) {
            ReadRow(card, rs);
            found = card.dato <= date;
            return !found;
        });
    // A card that could not be read is not taken for a missing card without a word.
    if (udfald == Laeseudfald::Laesefejl)
    {
        platform::ui::Warning("Skattekortene kunne ikke læses fra databasen.");
        return false;
    }
    // When no card qualifies, the card still holds the last row read, the oldest one.
    return found;
}

bool CSkattekortTabel::WriteCard(const CSkattekortData& card, bool insert)
{
    const platform::db::CAendring aendringsnavn("CSkattekortTabel::WriteCard", platform::db::kDel);
    // An insert opens the whole table and does not look for a card of the same date; an overwrite
    // opens only the cards of that employee and date.
    const int opened = insert ? OpenTable()
                              : OpenSql(TableSql(kSelectByDate),
                                        {card.cpr_nr, card.se_nr, card.dato}, true);
    if (opened == -1)
        return false;
    bool written = false;
    try
    {
        CTabelRecordset& rs = Recordset();
        if (!insert && HasRows())
            rs.Edit();
        else
            rs.AddNew();
        WriteFields(card, rs);
        rs.Update();
        // Set only after Update has returned, so an exception in any step before it gives false.
        written = true;
    }
    catch (const CDaoException&)
    {
        written = false;
    }
    // Reached after a failure too, since the exception ends in the catch above.
    Close();
    return written;
}
