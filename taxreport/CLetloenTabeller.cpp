/*
 * Stores the income reports, their companies and their tax-card requests in three database tables.
 * One column list per table drives creation, reading and writing alike, so a column is added in
 * one place and row and record stay in step. The report and company tables upgrade themselves in
 * their constructors, inside a transaction, before a caller can read or save; the request table
 * has no upgrade. List reads share ReadAll, which keeps the rows read before an error and either
 * reports the shortfall to the caller or warns the user.
 */
#include "taxreport/CLetloenTabeller.h"

#include "data/CTabelUpgrade.h"
#include "data/Laesefejl.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "data/TabelSkriv.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

using L = CLetloendataData;
// "refid" is a Long: a 16-bit column wraps after 32767 reports and would link a reversal
// to the wrong report.
const tabelkolonner::Kolonne<L> kLetloendataKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &L::id},
    {{"hovedident", db::dbText, 16, db::dbVariableField}, &L::hovedident},
    {{"type", db::dbInteger, 2, db::dbFixedField}, &L::type},
    {{"refid", db::dbLong, 4, db::dbFixedField}, &L::refid},
    {{"opretdato", db::dbDate, 8, db::dbFixedField}, &L::opretdato},
    {{"datosend", db::dbDate, 8, db::dbFixedField}, &L::datosend},
    {{"start", db::dbDate, 8, db::dbFixedField}, &L::start},
    {{"slut", db::dbDate, 8, db::dbFixedField}, &L::slut},
    {{"filnavn", db::dbText, 255, db::dbVariableField}, &L::filnavn},
    {{"a_indkomst", db::dbDouble, 8, db::dbFixedField}, &L::a_indkomst},
    {{"a_skat", db::dbDouble, 8, db::dbFixedField}, &L::a_skat},
    {{"ambi", db::dbDouble, 8, db::dbFixedField}, &L::ambi},
    {{"mp", db::dbDouble, 8, db::dbFixedField}, &L::mp},
    {{"atp", db::dbDouble, 8, db::dbFixedField}, &L::atp},
    {{"feriep", db::dbDouble, 8, db::dbFixedField}, &L::feriep},
    {{"feriedage", db::dbDouble, 8, db::dbFixedField}, &L::feriedage},
    {{"lonindhold", db::dbDouble, 8, db::dbFixedField}, &L::lonindhold},
    {{"bSlut", db::dbBoolean, 1, db::dbFixedField}, &L::bSlut},
    {{"brugdato", db::dbInteger, 2, db::dbFixedField}, &L::brugdato},
    {{"bLet", db::dbBoolean, 1, db::dbFixedField}, &L::bLet},
    {{"datosend_start", db::dbDate, 8, db::dbFixedField}, &L::datosend_start},
    {{"datosend_slut", db::dbDate, 8, db::dbFixedField}, &L::datosend_slut},
    {{"indberetHovedIdent", db::dbText, 16, db::dbVariableField}, &L::indberetHovedIdent},
};
constexpr std::span<const tabelkolonner::Kolonne<L>> kLetloendata(kLetloendataKolonner);

// Each value is the position of its group in the list LetloendataGroups returns and is passed to
// IsNewGroup. The two orders must match, or a fix-up would run for the wrong columns.
enum LetloendataGroup
{
    kGroupBSlut,
    kGroupBrugdato,
    kGroupBLet,
    kGroupDatosend,
    kGroupHovedIdent
};

const std::vector<CTabelUpgrade::Group>& LetloendataGroups()
{
    // The columns are picked by their position in kLetloendataKolonner, counted from 0: 17 is
    // bSlut, 18 brugdato, 19 bLet, 20 and 21 the two delivery dates, 22 indberetHovedIdent. A
    // column inserted ahead of these shifts them all, so new ones belong at the end of the list.
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kLetloendataKolonner[17].field}},
        {{kLetloendataKolonner[18].field}},
        {{kLetloendataKolonner[19].field}},
        {{kLetloendataKolonner[20].field, kLetloendataKolonner[21].field}},
        {{kLetloendataKolonner[22].field}}};
    return groups;
}

using S = CLetloenSEdataData;
const tabelkolonner::Kolonne<S> kSEdataKolonner[] = {
    {{"refid", db::dbLong, 4, db::dbFixedField}, &S::refid},
    {{"senr", db::dbText, 8, db::dbVariableField}, &S::senr},
    {{"ident", db::dbText, 20, db::dbVariableField}, &S::ident},
};
constexpr std::span<const tabelkolonner::Kolonne<S>> kSEdata(kSEdataKolonner);

const std::vector<CTabelUpgrade::Group>& SEdataGroups()
{
    // Position 2 in kSEdataKolonner is ident, the one column an older company table may lack.
    static const std::vector<CTabelUpgrade::Group> groups = {{{kSEdataKolonner[2].field}}};
    return groups;
}

using C = CLetloenCPRdataData;
const tabelkolonner::Kolonne<C> kCPRdataKolonner[] = {
    {{"refid", db::dbLong, 4, db::dbFixedField}, &C::refid},
    {{"senr", db::dbText, 8, db::dbVariableField}, &C::senr},
    {{"cpr", db::dbText, 10, db::dbVariableField}, &C::cpr},
    {{"skattekort", db::dbInteger, 2, db::dbFixedField}, &C::skattekort},
    {{"anvendfra", db::dbDate, 8, db::dbFixedField}, &C::anvendfra},
};
constexpr std::span<const tabelkolonner::Kolonne<C>> kCPRdata(kCPRdataKolonner);

// Adds the planned columns and runs the caller's fix-ups as one unit. Nothing is returned: a
// constructor that calls this yields a usable object whether or not the upgrade went through.
void RunUpgrade(CTabel& tabel, CTabelUpgrade& upgrade, CLoenDatabase* database,
                const std::function<bool()>& fixUps)
{
    const platform::db::CAendring aendringsnavn("RunUpgrade", platform::db::kUdenSkaerm);
    if (!upgrade.Plan())
        return;
    CTabelCloser closer(tabel);
    try
    {
        // Columns and fix-up values must be committed together. If the columns were kept without
        // their values, the next run would no longer see the group as new, and older rows would
        // never get what they imply.
        platform::db::CTransaction transaction(database->GetDatabase());
        upgrade.Apply();
        // The fix-ups are separate SQL updates, so the table is closed before they run and does
        // not stay open under them.
        tabel.Close();
        // A fix-up that failed has told the user; the upgrade is tried again next time.
        if (!fixUps())
            return;
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        // Rolled back whole and tried again when the table is next made; until then the
        // table is used with the columns it has.
    }
}

/// Every row of the statement, read by read; what was read before an error stays, and
/// complete, when given, is then false; without it the user is told.
template <class TRecord>
std::vector<TRecord> ReadAll(CTabel& tabel, const std::string& sql,
                             const platform::db::Params& params,
                             void (*read)(TRecord&, const CDaoRecordset&), bool* complete)
{
    std::vector<TRecord> rows;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset& rs) {
        TRecord row;
        read(row, rs);
        rows.push_back(row);
    });
    // complete is only ever set to false here, never to true, so the caller must initialise it to
    // true before the call. A statement that finds no rows gives an empty list and is no error.
    if (udfald == Laeseudfald::Laesefejl)
    {
        if (complete != nullptr)
            *complete = false;
        else
            platform::ui::Warning(
                platform::text::Format(laesefejl::kTabel, tabel.GetTableName().c_str()));
    }
    return rows;
}

} // namespace

// ---------------------------------------------------------------- Letloendata

CLetloendataTabel::CLetloendataTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CLetloendataTabel::~CLetloendataTabel() = default;

void CLetloendataTabel::Upgrade()
{
    const platform::db::CAendring aendringsnavn("CLetloendataTabel::Upgrade", platform::db::kUdenSkaerm);
    CTabelUpgrade upgrade(*this, LetloendataGroups(), {});
    // The order matters, since brugdato is derived from bSlut. In a table with neither column, all
    // rows first get bSlut -1 and then brugdato 1. In a table that already has bSlut, that column
    // is left alone: rows with -1 get brugdato 1 and rows with 0 get 2. The delivery-date and
    // indberetHovedIdent groups are added without a fix-up.
    RunUpgrade(*this, upgrade, m_database, [&] {
        // Reports from before the date basis were all made by end date, and all for
        // LetLøn.
        if (upgrade.IsNewGroup(kGroupBSlut)
            && ExecuteSql(TableSql("update %s set bSlut = -1")) != 1)
            return false;
        if (upgrade.IsNewGroup(kGroupBrugdato)
            && (ExecuteSql(TableSql("update %s set brugdato = ? where bSlut = -1"), {1}) != 1
                || ExecuteSql(TableSql("update %s set brugdato = ? where bSlut = 0"), {2}) != 1))
            return false;
        return !upgrade.IsNewGroup(kGroupBLet)
               || ExecuteSql(TableSql("update %s set bLet = -1")) == 1;
    });
}

int CLetloendataTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kLetloendata);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        // Serves the lookup in CountHovedident; several reports may share one hovedident.
        tabelskriv::AddIndex(definition, "hovedident", {"hovedident"}, false);
    });
}

void CLetloendataTabel::ReadRow(CLetloendataData& r, const CDaoRecordset& rs)
{
    // Has to come before the null check, which then has the last word on bLet. In the other order
    // this read could overwrite the true set for an older report.
    tabelkolonner::Read(r, rs, kLetloendata);
    // A report from before the mode column was LetLøn's.
    if (rs.GetFieldValue("bLet").IsNull())
        r.bLet = true;
}

void CLetloendataTabel::WriteRow(const CLetloendataData& r, CDaoRecordset& rs)
{
    tabelkolonner::Write(r, rs, kLetloendata);
}

bool CLetloendataTabel::ReadById(int id, CLetloendataData& record)
{
    // A failure to open is told by the open, with its cause.
    CLaesning laes = Laes(TableSql("select * from %s where id = ?"), {id});
    // The record is filled only from a row that was found; otherwise it keeps what the caller had
    // in it, so the return value must be checked before it is used.
    return laes.Foerste([&](CTabelRecordset& rs) { ReadRow(record, rs); }) == Laeseudfald::Ok;
}

// The record is const, so the id the database assigns to a new row is not handed back through it.
bool CLetloendataTabel::Save(const CLetloendataData& record, bool addNew)
{
    return tabelskriv::WriteById(*this, record.id, addNew,
                                 [&](CDaoRecordset& rs) { WriteRow(record, rs); });
}

std::vector<CLetloendataData> CLetloendataTabel::ReadMode(bool bLet, bool* complete)
{
    // The id is an autoincrement column, which is why ascending id gives the oldest report first.
    return ReadAll<CLetloendataData>(
        *this, TableSql("select * from %s where bLet = ? order by id asc"), {bLet}, &ReadRow,
        complete);
}

long CLetloendataTabel::CountHovedident(const std::string& hovedident)
{
    long count = 0;
    const Laeseudfald udfald =
        Laes(TableSql("select count(*) from %s where hovedident = ?"), {hovedident})
            .Foerste([&](CTabelRecordset& rs) { count = rs.GetFieldValue(0).AsLong(); });
    // A count of 0 and a failed query must stay apart: count(*) yields a row holding 0 when
    // nothing matches, and a result without a row is also taken as 0. Any other outcome gives -1,
    // so callers must test for a negative number before using the count.
    return udfald == Laeseudfald::Ok || udfald == Laeseudfald::IngenRaekke ? count : -1;
}

// ---------------------------------------------------------------- LetloenSEdata

CLetloenSEdataTabel::CLetloenSEdataTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CLetloenSEdataTabel::~CLetloenSEdataTabel() = default;

void CLetloenSEdataTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, SEdataGroups(), {});
    // No value is worked out for ident in older rows; the callback returns true only so that the
    // new column is committed.
    RunUpgrade(*this, upgrade, m_database, [] { return true; });
}

int CLetloenSEdataTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSEdata);
        // The 2 equals the number of fields added below. With refid first, the index serves both
        // the search by report and company in Save and the search by report alone in ReadReport.
        definition.BeginIndex("refid_senr", 2, false, false, false, true, false, false);
        definition.AddIndexField("refid", false);
        definition.AddIndexField("senr", false);
        definition.CreateIndex();
    });
}

void CLetloenSEdataTabel::ReadRow(CLetloenSEdataData& r, const CDaoRecordset& rs)
{
    tabelkolonner::Read(r, rs, kSEdata);
}

void CLetloenSEdataTabel::WriteRow(const CLetloenSEdataData& r, CDaoRecordset& rs)
{
    tabelkolonner::Write(r, rs, kSEdata);
}

bool CLetloenSEdataTabel::Save(const CLetloenSEdataData& record, bool addNew)
{
    const platform::db::CAendring aendringsnavn("CLetloenSEdataTabel::Save", platform::db::kDel);
    // An edit is located by the same refid and senr that are then written back, so only ident can
    // really change. Moving a row to another report or company cannot be done through this method.
    const int opened =
        addNew ? OpenTable()
               : OpenSql(TableSql("select * from %s where refid = ? and senr = ?"),
                         {record.refid, record.senr}, false);
    if (opened == -1)
        return false;
    bool written = false;
    try
    {
        CTabelRecordset& rs = Recordset();
        if (addNew)
            rs.AddNew();
        else if (HasRows())
            rs.Edit();
        // When the edit finds no row, nothing is written and written stays false, which is how the
        // caller learns that the row is missing.
        if (addNew || HasRows())
        {
            WriteRow(record, rs);
            rs.Update();
            written = true;
        }
    }
    catch (const CDaoException&)
    {
        written = false;
    }
    // Reached after a database error as well, because the exception is swallowed above; the table
    // object can then be opened again.
    Close();
    return written;
}

std::vector<CLetloenSEdataData> CLetloenSEdataTabel::ReadReport(int refid, bool* complete)
{
    // senr is a text column, so the sort goes character by character; that equals numeric order as
    // long as the numbers have the same length.
    return ReadAll<CLetloenSEdataData>(
        *this, TableSql("select * from %s where refid = ? order by senr asc"), {refid}, &ReadRow,
        complete);
}

// ---------------------------------------------------------------- LetloenCPRdata

CLetloenCPRdataTabel::CLetloenCPRdataTabel(CLoenDatabase* database) : CTabel(database) {}

CLetloenCPRdataTabel::~CLetloenCPRdataTabel() = default;

int CLetloenCPRdataTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kCPRdata);
        // Narrows a search to one report; senr and cpr are then matched among that report's rows.
        definition.BeginIndex("refid", 1, false, false, false, true, false, false);
        definition.AddIndexField("refid", false);
        definition.CreateIndex();
    });
}

void CLetloenCPRdataTabel::ReadRow(CLetloenCPRdataData& r, const CDaoRecordset& rs)
{
    tabelkolonner::Read(r, rs, kCPRdata);
}

void CLetloenCPRdataTabel::WriteRow(const CLetloenCPRdataData& r, CDaoRecordset& rs)
{
    tabelkolonner::Write(r, rs, kCPRdata);
}

bool CLetloenCPRdataTabel::Save(const CLetloenCPRdataData& record, bool addNew)
{
    // The table has no id column, so 0 is passed for it. This path does not look for an existing
    // row; a caller unsure whether the request is stored should pass addNew as false, which edits
    // or adds.
    if (addNew)
        return tabelskriv::WriteById(*this, 0, true,
                                     [&](CDaoRecordset& rs) { WriteRow(record, rs); });
    return tabelrows::Save(*this, false,
                           TableSql("select * from %s where refid = ? and senr = ? and cpr = ?"),
                           {record.refid, record.senr, record.cpr}, [&](CTabelRecordset& rs) {
                               WriteRow(record, rs);
                               return true;
                           });
}

// A release is a row with cpr "alle" and skattekort -1. A request for an employee, say with
// skattekort 0, does not match and leaves the company unreleased.
bool CLetloenCPRdataTabel::IsReleased(int refid, const std::string& seNr)
{
    bool released = false;
    const bool read = tabelrows::ReadFirst(
        *this,
        TableSql("select * from %s where refid = ? and senr = ? and cpr = ? and skattekort = ?"),
        {refid, seNr, CLetloenCPRdataData::kAlle, -1}, [&] { released = true; }, true);
    // A failed read also gives false, so false does not prove that the company is unreleased.
    return read && released;
}

std::vector<CLetloenCPRdataData> CLetloenCPRdataTabel::ReadCompany(int refid,
                                                                    const std::string& seNr,
                                                                    bool* complete)
{
    // The release row with cpr "alle" comes back among the requests, so a caller that wants
    // employees only has to skip it.
    return ReadAll<CLetloenCPRdataData>(
        *this, TableSql("select * from %s where refid = ? and senr = ?"), {refid, seNr},
        &ReadRow, complete);
}
