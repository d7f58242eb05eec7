/*
 * Stores and reads addition/deduction lines through one column table, which drives the table
 * definition, the reading and the writing of a row. Lines of the open period carry date 0 in
 * memory and 1 January 1950 in the database; StoredSlutdato, WriteFields and ReadRow translate
 * between the two. A period can be read whole with ReadPeriod, or row by row with OpenPeriod
 * followed by ReadCurrent and ReadNext, which share the table object's recordset and its position.
 */
#include "employees/CTillaegFradragTabel.h"

#include "data/TabelSkriv.h"

#include "data/CTabelUpgrade.h"
#include "data/Laesefejl.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

// A period's lines are read for every employee of a pay run: the lookup must not walk
// the company's lines.
constexpr const char* kPeriodeIndex = "periode";
constexpr const char* kSelectPeriod =
    "select * from %s where cpr_nr = ? and se_nr = ? and slutdato = ? order by kode, id";
constexpr const char* kSelectById = "select * from %s where id=?";

using D = CTillaegFradragData;

// The order matters: UpgradeGroups picks columns by position, counted from 0, so bFast is 15 and
// bFerieberettiget 19. A column put in before them would shift those positions and upgrade the
// wrong columns; one added at the end leaves them as they are.
const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"kode", db::dbInteger, 2, db::dbFixedField}, &D::kode},
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"startdato", db::dbDate, 8, db::dbFixedField}, &D::startdato},
    {{"slutdato", db::dbDate, 8, db::dbFixedField}, &D::slutdato},
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"text", db::dbText, 255, db::dbVariableField}, &D::text},
    {{"antal", db::dbDouble, 8, db::dbFixedField}, &D::antal},
    {{"sats", db::dbDouble, 8, db::dbFixedField}, &D::sats},
    {{"total", db::dbDouble, 8, db::dbFixedField}, &D::total},
    {{"bKunTotal", db::dbBoolean, 1, db::dbFixedField}, &D::bKunTotal},
    {{"bFerie", db::dbBoolean, 1, db::dbFixedField}, &D::bFerie},
    {{"bSH", db::dbBoolean, 1, db::dbFixedField}, &D::bSH},
    {{"bPens", db::dbBoolean, 1, db::dbFixedField}, &D::bPens},
    {{"bAmbi", db::dbBoolean, 1, db::dbFixedField}, &D::bAmbi},
    {{"bFast", db::dbBoolean, 1, db::dbFixedField}, &D::bFast},
    {{"bSygedagp", db::dbBoolean, 1, db::dbFixedField}, &D::bSygedagp},
    {{"bATP", db::dbBoolean, 1, db::dbFixedField}, &D::bATP},
    {{"bFritvalg", db::dbBoolean, 1, db::dbFixedField}, &D::bFritvalg},
    {{"bFerieberettiget", db::dbBoolean, 1, db::dbFixedField}, &D::bFerieberettiget},
};
constexpr std::span<const tabelkolonner::Kolonne<D>> kSpan(kKolonner);

// Flag columns later versions appended, each on its own.
const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    // A column added to kKolonner reaches new tables through CreateTable, but an existing table
    // gets it only when it also has a group here.
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kKolonner[15].field}}, {{kKolonner[16].field}}, {{kKolonner[17].field}},
        {{kKolonner[18].field}}, {{kKolonner[19].field}}};
    return groups;
}

bool IsOpenPeriodDate(const CDateTime& date)
{
    return date.IsValid() && date.GetOleDate() == CTillaegFradragTabel::OpenPeriodDate().GetOleDate();
}

// Rows of the open period are stored under 1 January 1950, so a lookup with 0 would match none of
// them. Other dates pass through unchanged.
CDateTime StoredSlutdato(const CDateTime& slutdato)
{
    return slutdato.GetOleDate() == 0.0 ? CTillaegFradragTabel::OpenPeriodDate() : slutdato;
}
} // namespace

long CTillaegFradragTabel::GetTekstLaengde(std::string_view kolonne)
{
    return tabelkolonner::TekstLaengde(kSpan, kolonne);
}

CTillaegFradragTabel::CTillaegFradragTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CTillaegFradragTabel::~CTillaegFradragTabel() = default;

CDateTime CTillaegFradragTabel::OpenPeriodDate()
{
    return CDateTime(1950, 1, 1);
}

void CTillaegFradragTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {"cpr_nr", "se_nr"});
    // CreateTable declares the same index for new tables; a change to its columns must be made in
    // both places.
    upgrade.AddIndex(kPeriodeIndex, {"cpr_nr", "se_nr", "slutdato"});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CTillaegFradragTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "tekst", {"text"}, false);
        tabelskriv::AddIndex(definition, kPeriodeIndex, {"cpr_nr", "se_nr", "slutdato"}, false);
    });
}

bool CTillaegFradragTabel::OpenPeriod(const std::string& cprNr, const std::string& seNr,
                                      const CDateTime& slutdato)
{
    // A failure is told by the open, with its cause.
    return OpenSql(TableSql(kSelectPeriod), {cprNr, seNr, StoredSlutdato(slutdato)}, true) != -1;
}

// Lines are appended and the vector is not cleared first, so the caller passes an empty one to get
// this period alone. After false it may already hold the rows read before the failure, which must
// not be taken as the whole period.
bool CTillaegFradragTabel::ReadPeriod(const std::string& cprNr, const std::string& seNr,
                                      const CDateTime& slutdato,
                                      std::vector<CTillaegFradragData>& lines)
{
    CLaesning laes = Laes(TableSql(kSelectPeriod), {cprNr, seNr, StoredSlutdato(slutdato)});
    if (!laes.Aabnet())
        return false;
    // An engine failure partway is a failed read, told as such, not a shorter period.
    if (laes.ForHver([&](CTabelRecordset& rs) {
            CTillaegFradragData line;
            ReadRow(line, rs);
            lines.push_back(std::move(line));
        }) != Laeseudfald::Ok)
    {
        laesefejl::MeldTekst(GetLoenDatabase()->GetDatabase(),
                             "Periodens tillæg og fradrag kunne ikke alle læses fra databasen.");
        return false;
    }
    return true;
}

bool CTillaegFradragTabel::MoveFirst()
{
    CTabelRecordset* rs = GetDefinition()->GetRecordset();
    if (!rs || !rs->IsOpen())
        return false;
    try
    {
        rs->MoveFirst();
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

// The row read is left behind: after OpenPeriod on three rows, ReadCurrent gives the first and a
// following ReadNext the second.
bool CTillaegFradragTabel::ReadCurrent(CTillaegFradragData& line)
{
    if (!HasRows())
        return false;
    return ReadNext(line);
}

bool CTillaegFradragTabel::ReadNext(CTillaegFradragData& line)
{
    CTabelRecordset* rs = GetDefinition()->GetRecordset();
    if (!rs || !rs->IsOpen() || rs->IsEOF())
        return false;
    try
    {
        // The row is copied before the move, because MoveNext makes the next row current. If
        // either step throws, the result is false though line may already be changed.
        ReadRow(line, *rs);
        rs->MoveNext();
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

bool CTillaegFradragTabel::ReadById(int id, CTillaegFradragData& line)
{
    return tabelrows::ReadFirst(*this, TableSql(kSelectById), {id},
                                [&] { ReadRow(line, Recordset()); });
}

bool CTillaegFradragTabel::WriteRow(const CTillaegFradragData& line, bool insert)
{
    return tabelskriv::WriteById(*this, line.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(line, rs); });
}

int CTillaegFradragTabel::InsertRow(const CTillaegFradragData& line)
{
    // The id passed to WriteById is 0 since the row has none yet; the new number comes back
    // through the last argument. The caller's line is not updated with it, so the return value
    // must be kept.
    int id = 0;
    if (!tabelskriv::WriteById(*this, 0, true, [&](CDaoRecordset& rs) { WriteFields(line, rs); },
                               &id))
        return 0;
    return id;
}

void CTillaegFradragTabel::ReadRow(CTillaegFradragData& line, const CDaoRecordset& rs)
{
    // A null flag (a column added after the row was stored) reads as false.
    tabelkolonner::Read(line, rs, kSpan);
    // One open-period date is enough to set both to 0, so the two dates of such a line agree.
    if (IsOpenPeriodDate(line.startdato) || IsOpenPeriodDate(line.slutdato))
    {
        line.startdato = CDateTime(0.0);
        line.slutdato = CDateTime(0.0);
    }
}

void CTillaegFradragTabel::WriteFields(const CTillaegFradragData& line, CDaoRecordset& rs)
{
    // A 0 in either date makes this an open-period line: start 0 with an end of 31 January is
    // stored as 1 January 1950 in both fields, and the end date is not kept.
    if (line.startdato.GetOleDate() != 0.0 && line.slutdato.GetOleDate() != 0.0)
    {
        tabelkolonner::Write(line, rs, kSpan);
        return;
    }
    // A line without a period is stored with the open-period date in both fields.
    CTillaegFradragData stored = line;
    // The dates are changed on a copy, so the caller's line keeps its own.
    stored.startdato = stored.slutdato = OpenPeriodDate();
    tabelkolonner::Write(stored, rs, kSpan);
}
