/*
 * Keeps the holiday balance lines of a closed pay period, one line per year for an employee, a
 * company and a period end. The constructor upgrades an older table first, so the methods of the
 * object can rely on the newer columns. One column list drives creation, upgrade, reading and
 * writing, which ties each field name to its record member in a single place. Rows pass through
 * ReadLine on the way out and WriteValues on the way in.
 */
#include "holiday/CGemtFerieregnskabTabel.h"

#include "data/Laesefejl.h"
#include "data/TabelKolonner.h"

#include "data/TabelSkriv.h"

#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using L = CFerieSaldoLinje;

// Upgrade picks entries 6, 7 and 8 by position. A column inserted before them, or a new order,
// would make it add other fields than the ones meant.
const tabelkolonner::Kolonne<L> kKolonner[] = {
    {{"cprnr", db::dbText, 10, db::dbVariableField}, &L::cprnr},
    {{"senr", db::dbText, 8, db::dbVariableField}, &L::senr},
    {{"slutdato", db::dbDate, 8, db::dbFixedField}, &L::slutdato},
    {{"aar", db::dbInteger, 2, db::dbFixedField}, &L::aar},
    {{"godtg", db::dbDouble, 8, db::dbFixedField}, &L::godtg},
    {{"dage", db::dbDouble, 8, db::dbFixedField}, &L::dage},
    {{"brutto", db::dbBoolean, 1, db::dbFixedField}, &L::brutto},
    {{"saldo_godtg", db::dbDouble, 8, db::dbFixedField}, &L::saldo_godtg},
    {{"saldo_dage", db::dbDouble, 8, db::dbFixedField}, &L::saldo_dage},
};
constexpr std::span<const tabelkolonner::Kolonne<L>> kSpan(kKolonner);

// The placeholders are filled by position, so the argument list in WriteLine must follow this
// order: cprnr, senr, aar, slutdato.
constexpr const char* kSelectLine = "select * from %s where cprnr = ? and senr = ? and aar=? "
                                    "and slutdato=?";
constexpr const char* kSelectPeriode =
    "select * from %s where cprnr = ? and senr = ? and slutdato=? order by aar asc";
constexpr const char* kDeletePeriode =
    "delete from %s where cprnr = ? and senr = ? and slutdato=?";
} // namespace

CGemtFerieregnskabTabel::CGemtFerieregnskabTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CGemtFerieregnskabTabel::~CGemtFerieregnskabTabel() = default;

void CGemtFerieregnskabTabel::Upgrade()
{
    // Index 6 is brutto, 7 and 8 are the two balances. The list is static, so it is built at the
    // first construction and reused by later ones.
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kKolonner[6].field}}, {{kKolonner[7].field, kKolonner[8].field}}};
    CTabelUpgrade upgrade(*this, groups, {});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CGemtFerieregnskabTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        // The index covers the three columns that the period select and the period delete filter
        // on.
        tabelskriv::AddIndex(definition, "cprsedato", {"cprnr", "senr", "slutdato"}, false);
    });
}

void CGemtFerieregnskabTabel::ReadLine(L& line, const CDaoRecordset& rs) const
{
    tabelkolonner::Read(line, rs, kSpan);
    // Lines saved before the balance columns existed have their balance in godtg and dage.
    if (rs.GetFieldValue("saldo_godtg").IsNull())
        line.saldo_godtg = line.godtg;
    // The two balances are tested separately, so a row with one of them filled keeps that value. A
    // row with dage 12.5 and a NULL saldo_dage gets saldo_dage 12.5.
    if (rs.GetFieldValue("saldo_dage").IsNull())
        line.saldo_dage = line.dage;
    // Rounding comes after the fallback, so that a balance taken over from godtg or dage is
    // rounded too.
    m_beloebFormat.Round(line.godtg);
    m_beloebFormat.Round(line.dage);
    m_beloebFormat.Round(line.saldo_godtg);
    m_beloebFormat.Round(line.saldo_dage);
}

void CGemtFerieregnskabTabel::WriteValues(const L& line, CDaoRecordset& rs)
{
    tabelkolonner::Write(line, rs, kSpan);
}

bool CGemtFerieregnskabTabel::WriteLine(const L& line, bool addNew)
{
    const platform::db::CAendring aendringsnavn("CGemtFerieregnskabTabel::WriteLine", platform::db::kDel);
    const int opened =
        addNew ? OpenTable()
               : OpenSql(TableSql(kSelectLine), {line.cprnr, line.senr, line.aar, line.slutdato},
                         true);
    if (opened == -1)
    {
        Close();
        return false;
    }
    // Turns true only once Update has returned, so an edit that finds no row and an exception both
    // end as false.
    bool written = false;
    try
    {
        CTabelRecordset& rs = Recordset();
        if (addNew)
            rs.AddNew();
        // An edit whose query found no row is skipped here; it does not turn into an insert.
        if (addNew || HasRows())
        {
            if (!addNew)
                rs.Edit();
            // The values must be set between AddNew or Edit and Update: DAO accepts field changes
            // only while a row is being added or edited.
            WriteValues(line, rs);
            rs.Update();
            written = true;
        }
    }
    catch (const CDaoException&)
    {
        // The exception stops here, so the Close below is reached on this path as well.
        written = false;
    }
    Close();
    return written;
}

bool CGemtFerieregnskabTabel::SelectPeriode(const std::string& seNr, const std::string& cprNr,
                                            const CDateTime& slutdato, CFerieSaldoArray& lines)
{
    // Emptied before the statement is opened, so a failed opening leaves no lines of an earlier
    // period behind.
    lines.clear();
    const Laeseudfald udfald = Laes(TableSql(kSelectPeriode), {cprNr, seNr, slutdato}).ForHver([&](CTabelRecordset& rs) {
        L line;
        ReadLine(line, rs);
        lines.push_back(line);
    });
    // A statement that could not be opened has been told by the table already.
    if (udfald == Laeseudfald::Laesefejl)
        laesefejl::Meld(GetLoenDatabase()->GetDatabase(), kTableName);
    return udfald == Laeseudfald::Ok;
}

bool CGemtFerieregnskabTabel::DeletePeriode(const std::string& cprNr, const std::string& seNr,
                                            const CDateTime& slutdato)
{
    const platform::db::CAendring aendringsnavn("CGemtFerieregnskabTabel::DeletePeriode", platform::db::kDel);
    // Without the table there are no lines to delete, which counts as success.
    if (!TableExists())
        return true;
    return ExecuteSql(TableSql(kDeletePeriode), {cprNr, seNr, slutdato}) != -1;
}
