// The utility object's payslip queries and the holiday-day sums built on them.

#include "data/CVaerktoej.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "holiday/CFerieAar.h"
#include "platform/db/CDaoException.h"

using platform::CDateTime;

// Each payslip found adds one entry to start, slut and dage, so one index means the same payslip
// in all three. The vectors are not cleared here; the callers pass empty ones. The condition
// becomes part of the SQL text, and its '?' values must follow se_nr and cpr_nr in params.
void CVaerktoej::ReadLoensedler(const std::string& condition,
                                const platform::db::Params& params,
                                std::vector<CDateTime>& start, std::vector<CDateTime>& slut,
                                std::vector<int>& dage)
{
    if (!m_database)
        return;
    if (!m_medarbejdere)
        m_medarbejdere = std::make_unique<CMedarbejdereTabel>(m_database);
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const std::string sql = tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and " +
                                           condition + " order by slutdato");
    if (tabel.OpenSql(sql, params, true) != 1)
        return;
    try
    {
        CMedarbejderData row;
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            // The row is read before the three vectors grow, so a database error here leaves them
            // equally long.
            tabel.ReadRow(row, nullptr);
            start.push_back(row.startdato);
            slut.push_back(row.slutdato);
            // -1 marks a payslip without bangivdage, which keeps it apart from an entered 0.
            dage.push_back(row.bangivdage ? row.iangivdage : -1);
        }
    }
    catch (const platform::db::CDaoException&)
    {
        // What was read stays; the rest of the year is not counted.
    }
    tabel.Close();
}

// The end date decides the year: a payslip from 20 December 2021 to 2 January 2022 is read for
// 2022, not for 2021.
void CVaerktoej::ReadLoensedlerIAar(const CMedarbejderData& m, int year,
                                    std::vector<CDateTime>& start, std::vector<CDateTime>& slut,
                                    std::vector<int>& dage)
{
    ReadLoensedler("Year(slutdato) = ?", {m.se_nr, m.cpr_nr, year}, start, slut, dage);
}

void CVaerktoej::ReadLoensedlerIFerieaar(const CMedarbejderData& m, int ferieaar,
                                         std::vector<CDateTime>& start,
                                         std::vector<CDateTime>& slut, std::vector<int>& dage)
{
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(ferieaar, first, last);
    // Both bounds are included, so a payslip ending on the last day of the earning period is read
    // too.
    ReadLoensedler("slutdato >= ? and slutdato <= ?", {m.se_nr, m.cpr_nr, first, last}, start,
                   slut, dage);
}

// With ferieaar set, year names a holiday year, kvartal is ignored and the whole earning period is
// used.
double CVaerktoej::GetOptjenteFeriedageKvartal(const CMedarbejderData& m, bool ferieaar,
                                               int year, int kvartal)
{
    if (ferieaar)
    {
        CDateTime first, last;
        CFerieAar::GetOptjeningsperiode(year, first, last);
        return GetOptjenteFeriedage(m, year, first, last);
    }
    std::vector<CDateTime> start, slut;
    std::vector<int> dage;
    if (m.bangivdage)
        ReadLoensedlerIAar(m, year, start, slut, dage);
    return GetOptjenteFeriedageKvartal(m, false, year, kvartal, start, slut, dage);
}

double CVaerktoej::GetOptjenteFeriedage(const CMedarbejderData& m, int ferieaar,
                                        const CDateTime& first, const CDateTime& last)
{
    std::vector<CDateTime> start, slut;
    std::vector<int> dage;
    // Payslips are read for the whole earning period of ferieaar, even when first to last is
    // shorter; without bangivdage the vectors stay empty.
    if (m.bangivdage)
        ReadLoensedlerIFerieaar(m, ferieaar, start, slut, dage);
    return GetOptjenteFeriedage(m, ferieaar, first, last, start, slut, dage);
}
