/*
 * Gives the income report its holiday figures, either from an installed source or from the holiday
 * ledger in the database. GetFerieKilde picks the source, and the report then asks it for open
 * accrual years, the balance of a year and the holiday pay paid out in a pay period. The ledger
 * source keeps only the database pointer and opens its tables anew in each call, so the database
 * must outlive it.
 */
#include "taxreport/CFerieKilde.h"

#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"

#include "platform/db/CDaoException.h"

namespace
{
// The pointer is created on first use and starts as null, so a source can be installed during
// start-up whatever the order in which static objects are made.
std::shared_ptr<IFerieKilde>& Kilde()
{
    static std::shared_ptr<IFerieKilde> kilde;
    return kilde;
}
} // namespace

namespace taxreport
{
// Ownership is shared: a caller that already holds the former source can go on using it after the
// change.
void SetFerieKilde(std::shared_ptr<IFerieKilde> kilde)
{
    Kilde() = std::move(kilde);
}

// An installed source is returned whatever database is passed. Without one, each call makes a new
// ledger source on the given database.
std::shared_ptr<IFerieKilde> GetFerieKilde(CLoenDatabase* database)
{
    if (Kilde())
        return Kilde();
    return std::make_shared<CFerieregnskabKilde>(database);
}
} // namespace taxreport

std::vector<int> CFerieregnskabKilde::ListAabneOptjeningsaar(const platform::CDateTime& dato)
{
    std::vector<int> aar;
    CFerieAar::ListAabneOptjeningsaar(dato, aar);
    return aar;
}

IFerieKilde::Saldo CFerieregnskabKilde::GetSaldo(const std::string& seNr,
                                                 const std::string& cprNr, int aar)
{
    CFerieregnskabTabel regnskab(m_database);
    CFerieregnskabData row;
    // The years 2019 and 9999 take the newest ledger row as it stands, whereas 2020 has its
    // balance computed below.
    if (aar <= 2019 || aar == 9999)
    {
        // The newest ledger row holds the year's figures.
        if (!regnskab.OpenAar(cprNr, seNr, aar))
            return {};
        // A read error goes to the report, which then makes no file.
        if (!regnskab.HasRows())
            return {};
        // ReadRow takes the row the recordset stands on, so it may come only after the test that
        // there are rows.
        CFerieregnskabTabel::ReadRow(row, regnskab.Recordset());
        return {row.godtg, row.dage, row.brutto};
    }
    CMedarbejdereTabel medarbejdere(m_database);
    CMedarbejdereExtraTabel extra(m_database);
    CFerienedskrivTabel nedskriv(m_database);
    // ComputeSaldo also fills the accrual and the write-downs, but only row goes into the answer.
    CFerieregnskabData optjent;
    CFerienedskrivArray nedskrivninger;
    // As the interface says, a read error is thrown: the report then makes no file.
    if (!regnskab.ComputeSaldo(cprNr, seNr, aar, medarbejdere, extra, nedskriv, optjent,
                               nedskrivninger, row))
        throw platform::db::CDaoException(platform::db::jet::kGeneral,
                                          "The holiday balance could not be read");
    // The same three fields are returned as for the older years, so the caller need not know which
    // way they were found.
    return {row.godtg, row.dage, row.brutto};
}

// Works in two steps: the write-downs of the pay period give the ids of pay lines, then those
// lines are read and their totals added.
double CFerieregnskabKilde::SumFerieudbetalinger(const std::string& seNr,
                                                 const std::string& cprNr,
                                                 const platform::CDateTime& slutdato)
{
    CFerienedskrivTabel nedskriv(m_database);
    std::vector<int> linjer;
    if (nedskriv.OpenSql(nedskriv.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and "
                                           "slutdato = ?"),
                         {seNr, cprNr, slutdato}, false) == -1)
        return 0.0;
    {
        // A read error goes to the report, which then makes no file.
        CTabelCloser closer(nedskriv);
        for (CTabelRecordset& rs = nedskriv.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CFerienedskrivData row;
            CFerienedskrivTabel::ReadRow(row, rs);
            // A write-down without a positive tfid points to no pay line and adds nothing to the
            // sum.
            if (row.tfid > 0)
                linjer.push_back(row.tfid);
        }
    }
    // Only before-tax additions of the same company and pay period count.
    CTillaegFradragTabel tillaeg(m_database);
    double sum = 0.0;
    for (int id : linjer)
    {
        // Lines of 500.00 with kode 1 and 300.00 with kode 2 give a sum of 500.00.
        CTillaegFradragData linje;
        if (tillaeg.ReadById(id, linje) && linje.slutdato == slutdato && linje.se_nr == seNr &&
            linje.cpr_nr == cprNr && linje.kode == 1)
            sum += linje.total;
    }
    return sum;
}
