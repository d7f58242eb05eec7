/*
 * Stores the holiday ledger and works out what is left of an employee's holiday for one accrual
 * year. One column table drives creating, reading, writing and upgrading, so these agree on the
 * fields. The year methods share a few statements filtered on company, employee and year, where
 * the highest id counts as the newest row. ComputeSaldo builds on them: it takes the earned
 * amounts from the latest pay row or from the ledger, subtracts the write-downs read through the
 * caller's CFerienedskrivTabel, and reports a failed read through its result.
 */
#include "holiday/CFerieregnskabTabel.h"

#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"

#include "data/TabelSkriv.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"

#include "data/Laesefejl.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using D = CFerieregnskabData;

// The order matters beyond the table layout: Upgrade picks brutto by its index 8, so a column put
// in before it must change that index too.
const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"aar", db::dbInteger, 2, db::dbFixedField}, &D::aar},
    {{"godtg", db::dbDouble, 8, db::dbFixedField}, &D::godtg},
    {{"dage", db::dbDouble, 8, db::dbFixedField}, &D::dage},
    {{"memo", db::dbText, 255, db::dbVariableField}, &D::memo},
    {{"tid", db::dbDate, 8, db::dbFixedField}, &D::tid},
    {{"brutto", db::dbBoolean, 1, db::dbFixedField}, &D::brutto},
};

// This statement takes se_nr before cpr_nr, while the three below take cpr_nr first. Both are
// strings, so parameters in the wrong order would compile and simply match no rows.
constexpr const char* kSelectAarNewest =
    "select * from %s where se_nr = ? and cpr_nr = ? and aar = ? order by id desc";
constexpr const char* kSelectAar =
    "select * from %s where cpr_nr = ? and se_nr = ? and aar = ? order by id";
constexpr const char* kCountAar =
    "select count(*) from %s where cpr_nr = ? and se_nr = ? and aar = ?";
constexpr const char* kDeleteAar = "delete from %s where cpr_nr = ? and se_nr = ? and aar = ?";
} // namespace

CFerieregnskabTabel::CFerieregnskabTabel(CLoenDatabase* database)
    : CTabel(database), m_vaerktoej(database)
{
    // Run from the constructor, so that an older table has been offered the brutto column before a
    // method of this object reads or writes it.
    Upgrade();
}

CFerieregnskabTabel::~CFerieregnskabTabel() = default;

std::span<const tabelkolonner::Kolonne<D>> CFerieregnskabTabel::Kolonner()
{
    return kKolonner;
}

void CFerieregnskabTabel::Upgrade()
{
    static const std::vector<CTabelUpgrade::Group> groups = {{{kKolonner[8].field}}};
    CTabelUpgrade upgrade(*this, groups, {});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CFerieregnskabTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, Kolonner());
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "se_cpr", {"se_nr", "cpr_nr"}, false);
    });
}

void CFerieregnskabTabel::ReadRow(D& record, const CDaoRecordset& rs)
{
    tabelkolonner::Read(record, rs, Kolonner());
}

void CFerieregnskabTabel::WriteValues(const D& record, CDaoRecordset& rs)
{
    tabelkolonner::Write(record, rs, Kolonner());
}

int CFerieregnskabTabel::WriteRow(const D& record, bool addNew)
{
    return tabelskriv::WriteById(*this, record.id, addNew,
                                 [&](CDaoRecordset& rs) { WriteValues(record, rs); })
               ? 1
               : 0;
}

bool CFerieregnskabTabel::OpenAar(const std::string& cprNr, const std::string& seNr, int aar)
{
    // On failure the table is closed here, so the caller has to close only after true.
    if (OpenSql(TableSql(kSelectAarNewest), {seNr, cprNr, aar}, false) == -1)
    {
        Close();
        laesefejl::Meld(GetLoenDatabase()->GetDatabase(), kTableName);
        return false;
    }
    return true;
}

bool CFerieregnskabTabel::DeleteAar(const std::string& cprNr, const std::string& seNr, int aar)
{
    const platform::db::CAendring aendringsnavn("CFerieregnskabTabel::DeleteAar", platform::db::kDel);
    // Without the table the year has no rows, which is the result the caller asked for.
    if (!TableExists())
        return true;
    // Count and delete as one: another user must not add a write-down in between.
    return tabelrows::InTransaction(m_database, kTableName, [&] {
        // The count stays -1 when it cannot be read. That is neither 0 nor 1, so the method then
        // returns false and deletes nothing.
        long count = -1;
        {
            // The inner block ends the closer's life, so the count's recordset is closed before
            // the delete runs on the same table.
            CTabelCloser closer(*this);
            if (OpenSql(TableSql(kCountAar), {cprNr, seNr, aar}, true) == 1 && HasRows())
                count = Recordset().GetFieldValue(0).AsLong();
        }
        if (count == 0)
            return true;
        return count == 1 && ExecuteSql(TableSql(kDeleteAar), {cprNr, seNr, aar}) != -1;
    });
}

bool CFerieregnskabTabel::SelectAar(const std::string& cprNr, const std::string& seNr, int aar,
                                    CFerieregnskabArray& rows)
{
    rows.clear();
    return tabelrows::ReadAll(*this, TableSql(kSelectAar), {cprNr, seNr, aar},
                       [&rows](CTabelRecordset& rs) {
                           D row;
                           ReadRow(row, rs);
                           rows.push_back(row);
                       });
}

bool CFerieregnskabTabel::ReadNewest(const std::string& cprNr, const std::string& seNr, int aar,
                                     D& record)
{
    // An id of 0 is the sign for "no row" that ComputeSaldo tests. The row is read into a local
    // first, so a failed or empty read leaves the caller's other fields alone.
    record.id = 0;
    D newest;
    bool failed = false;
    if (tabelrows::ReadFirst(*this, TableSql(kSelectAarNewest), {seNr, cprNr, aar},
                             [&] { ReadRow(newest, Recordset()); }, true, &failed))
        record = newest;
    return !failed;
}

bool CFerieregnskabTabel::ComputeSaldo(const std::string& cprNr, const std::string& seNr,
                                       int aar, CMedarbejdereTabel& medarbejdere,
                                       CMedarbejdereExtraTabel& extra,
                                       CFerienedskrivTabel& nedskriv, D& optjent,
                                       CFerienedskrivArray& nedskrivninger, D& saldo,
                                       const CMedarbejderData* kendtSeneste)
{
    // Emptied before the year is tested, so that a year outside the new act cannot return the
    // write-downs of an earlier call.
    nedskrivninger.clear();
    if (!CFerieAar::IsNyFerielovAar(aar))
        return true;

    // Every read below is told by its table; whether one failed is seen on the database,
    // so that a pay row or scheme that could not be read is never taken for none.
    const laesefejl::CFejlTaeller fejl(GetLoenDatabase()->GetDatabase());
    bool optjentLaest = true;
    CMedarbejderData laest;
    const bool harSeneste =
        kendtSeneste != nullptr || medarbejdere.ReadLatest(seNr, cprNr, laest);
    const CMedarbejderData& seneste = kendtSeneste != nullptr ? *kendtSeneste : laest;
    // Stays 0 without a latest pay row or with a zero end date. The year asked for then does not
    // match it, and the ledger is used.
    int loebende = 0;
    if (harSeneste && seneste.slutdato.GetOleDate() != 0.0)
        loebende = CFerieAar::GetOptjeningsaar(seneste.slutdato);
    // With the employer's own holiday cards the employer holds the gross holiday pay;
    // with every other scheme the net amount is what is owed.
    std::string udbetaler;
    const bool udbetalerLaest = extra.GetFeriepengeUdbetaler(seNr, cprNr, udbetaler);
    const bool egen = udbetaler == "egen";

    // The running year is computed from the latest pay row: its to-date amount, gross or net by
    // scheme, and the days earned from the start of the accrual year to the end of that pay
    // period. The record's id, memo and tid are not set here.
    if (aar == loebende)
    {
        optjent.cpr_nr = cprNr;
        optjent.se_nr = seNr;
        optjent.aar = aar;
        optjent.brutto = egen;
        optjent.godtg = egen ? seneste.feriepenge_til_dato : seneste.feriepes_til_dato;
        platform::CDateTime first;
        platform::CDateTime last;
        CFerieAar::GetOptjeningsperiode(aar, first, last);
        optjent.dage = m_beloebFormat.Rounded(
            m_vaerktoej.GetOptjenteFeriedage(seneste, aar, first, seneste.slutdato));
    }
    else
    {
        optjentLaest = ReadNewest(cprNr, seNr, aar, optjent);
        // A year without a ledger row counts as nothing earned, so write-downs on it give a
        // negative balance. A failed read also ends here, but optjentLaest then makes the result
        // false.
        if (optjent.id == 0)
        {
            optjent.cpr_nr = cprNr;
            optjent.se_nr = seNr;
            optjent.aar = aar;
            optjent.godtg = 0.0;
            optjent.dage = 0.0;
            optjent.brutto = egen;
        }
    }

    // Example: 25 days earned with write-downs of 10 and 5 leave 10. A negative write-down raises
    // the balance. Rounding waits until after the loop, so that it is done once on the final
    // figure.
    const bool nedskrivningerLaest = nedskriv.SelectAar(cprNr, seNr, aar, nedskrivninger);
    double godtg = optjent.godtg;
    double dage = optjent.dage;
    for (const CFerienedskrivData& n : nedskrivninger)
    {
        godtg -= n.godtg;
        dage -= n.dage;
    }
    saldo.brutto = optjent.brutto;
    saldo.godtg = m_beloebFormat.Rounded(godtg);
    saldo.dage = m_beloebFormat.Rounded(dage);
    // The error counter is needed besides the three flags because ReadLatest returning false does
    // not tell a missing pay row from a failed read.
    return udbetalerLaest && optjentLaest && nedskrivningerLaest && !fejl.Fejlet();
}
