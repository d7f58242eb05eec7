/*
 * Works out the holiday days an employee has earned and the holiday pay belonging to a pay row.
 * The member functions fetch payslips only when the row states its days (bangivdage), then pass
 * them to static overloads that do the arithmetic month by month without a database. Payslips
 * travel as three parallel lists, where one index means one payslip. A month's days come from the
 * employment dates, unless SumDageIMaaned replaces them with stated days. The pay functions bring
 * amounts to a month with GetPeriodeFaktor and round them with RoundBeloeb.
 */
#include "holiday/CFerieVaerktoej.h"

#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CFerieAar.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

using platform::CDateTime;

namespace
{
// A whole month earns 2.08 days and a part of one 0.07 per day. The daily rate overshoots at 30
// days (2.10), so both sums below cap it at the monthly figure.
constexpr double kFeriedageMaaned = 2.08;
constexpr double kFeriedageDag = 0.07;
// The factor per holiday day, 0.048 as the pay rules have always held it: in single
// precision.
constexpr double kFaktorFeriedag = static_cast<double>(0.048f);

// A blank date has the OLE value 0, which is also 30 December 1899, so that day cannot be told
// from "not set".
bool IsSet(const CDateTime& d)
{
    return d.GetOleDate() != 0.0;
}

// Holiday is earned for the days employed up to the end of the row's period: without a
// leaving date (or with a later one) the period's end bounds what the row has earned.
CDateTime OptjentTil(const CMedarbejderData& m)
{
    // A period ending 31 March with a leaving date of 15 April gives 31 March; leaving on 15 March
    // gives 15 March. When neither date is set the result is unset too, and callers must cope with
    // that.
    if (IsSet(m.slutdato) && (!IsSet(m.ophoerdato) || m.slutdato < m.ophoerdato))
        return m.slutdato;
    return m.ophoerdato;
}
} // namespace

CFerieVaerktoej::CFerieVaerktoej(CLoenDatabase* database) : m_database(database)
{
}

CFerieVaerktoej::~CFerieVaerktoej() = default;

// The condition becomes part of the SQL text while its values are bound by position, so params
// must hold se_nr, cpr_nr and then the condition's own values in that order.
void CFerieVaerktoej::ReadLoensedler(const std::string& condition,
                                const platform::db::Params& params,
                                std::vector<CDateTime>& start, std::vector<CDateTime>& slut,
                                std::vector<int>& dage)
{
    // The lists stay as they were. If they are empty, SumDageIMaaned later finds no payslip and
    // gives 0 days for a month.
    if (!m_database)
        return;
    if (!m_medarbejdere)
        m_medarbejdere = std::make_unique<CMedarbejdereTabel>(m_database);
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const std::string sql = tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and " +
                                           condition + " order by slutdato");
    CMedarbejderData row;
    // What was read stays, and the user is told that the rest of the year is not counted.
    if (tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
        tabel.ReadRow(row, nullptr);
        start.push_back(row.startdato);
        slut.push_back(row.slutdato);
        // -1 keeps "no days stated" apart from a stated 0, which SumDageIMaaned counts as a real
        // answer.
        dage.push_back(row.bangivdage ? row.iangivdage : -1);
    }) == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
}

void CFerieVaerktoej::ReadLoensedlerIAar(const CMedarbejderData& m, int year,
                                    std::vector<CDateTime>& start, std::vector<CDateTime>& slut,
                                    std::vector<int>& dage)
{
    ReadLoensedler("Year(slutdato) = ?", {m.se_nr, m.cpr_nr, year}, start, slut, dage);
}

void CFerieVaerktoej::ReadLoensedlerIFerieaar(const CMedarbejderData& m, int ferieaar,
                                         std::vector<CDateTime>& start,
                                         std::vector<CDateTime>& slut, std::vector<int>& dage)
{
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(ferieaar, first, last);
    // The end date alone places a payslip in the accrual year, both limits included; one that
    // starts before the first day but ends inside is taken whole.
    ReadLoensedler("slutdato >= ? and slutdato <= ?", {m.se_nr, m.cpr_nr, first, last}, start,
                   slut, dage);
}

double CFerieVaerktoej::GetOptjenteFeriedageKvartal(const CMedarbejderData& m, bool ferieaar,
                                               int year, int kvartal)
{
    // With ferieaar set the quarter is ignored and the whole accrual period is summed.
    if (ferieaar)
    {
        CDateTime first, last;
        CFerieAar::GetOptjeningsperiode(year, first, last);
        return GetOptjenteFeriedage(m, year, first, last);
    }
    std::vector<CDateTime> start, slut;
    std::vector<int> dage;
    // Without stated days the lists stay empty, and the overload called below does not look at
    // them.
    if (m.bangivdage)
        ReadLoensedlerIAar(m, year, start, slut, dage);
    return GetOptjenteFeriedageKvartal(m, false, year, kvartal, start, slut, dage);
}

double CFerieVaerktoej::GetOptjenteFeriedage(const CMedarbejderData& m, int ferieaar,
                                        const CDateTime& first, const CDateTime& last)
{
    std::vector<CDateTime> start, slut;
    std::vector<int> dage;
    if (m.bangivdage)
        ReadLoensedlerIFerieaar(m, ferieaar, start, slut, dage);
    return GetOptjenteFeriedage(m, ferieaar, first, last, start, slut, dage);
}

int CFerieVaerktoej::SumDageIMaaned(int fallback, int year, int month,
                               const std::vector<CDateTime>& startDatoer,
                               const std::vector<CDateTime>& slutDatoer,
                               const std::vector<int>& dage)
{
    // Entries are paired by index, so lists of unequal length cannot be used. The start dates
    // serve only this length check.
    if (startDatoer.size() != slutDatoer.size() || slutDatoer.size() != dage.size())
        return fallback;
    int sum = 0;
    bool anyInMonth = false;
    bool anyStated = false;
    for (std::size_t i = 0; i < slutDatoer.size(); ++i)
    {
        // A payslip's days all go to the month it ends in: one from 20 March to 2 April stating 10
        // days adds 10 to April and nothing to March.
        if (slutDatoer[i].GetYear() != year || slutDatoer[i].GetMonth() != month)
            continue;
        anyInMonth = true;
        if (dage[i] != -1)
        {
            anyStated = true;
            sum += dage[i];
        }
    }
    // No payslip at all means 0 even if the fallback is 31. Payslips that all lack days give the
    // fallback, while 10 together with -1 gives 10.
    if (!anyInMonth)
        return 0;
    return anyStated ? sum : fallback;
}


double CFerieVaerktoej::GetOptjenteFeriedageKvartal(const CMedarbejderData& m, bool ferieaar,
                                               int year, int kvartal,
                                               const std::vector<CDateTime>& start,
                                               const std::vector<CDateTime>& slut,
                                               const std::vector<int>& dage)
{
    if (ferieaar)
    {
        CDateTime first, last;
        CFerieAar::GetOptjeningsperiode(year, first, last);
        return GetOptjenteFeriedage(m, year, first, last, start, slut, dage);
    }
    double sum = 0.0;
    // Quarter 2 runs over months 4 to 6. The quarter is not checked, so the caller must pass 1 to
    // 4.
    for (int month = 3 * kvartal - 2; month <= 3 * kvartal; ++month)
    {
        CDateTime first, last;
        datoer::GetMaanedGraenser(first, last, month, year);
        int d = datoer::GetAnsatDageIPeriode(m.ansatdato, OptjentTil(m), first, last);
        if (m.bangivdage)
            d = SumDageIMaaned(d, year, month, start, slut, dage);
        // Fifteen days in April earn 1.05, and 30 days in a 31-day month earn 2.08 rather than
        // 2.10.
        sum += d < last.GetDay() ? std::min(kFeriedageDag * d, kFeriedageMaaned)
                                 : kFeriedageMaaned;
    }
    return sum;
}


double CFerieVaerktoej::GetOptjenteFeriedage(const CMedarbejderData& m, int ferieaar,
                                        const CDateTime& first, const CDateTime& last,
                                        const std::vector<CDateTime>& start,
                                        const std::vector<CDateTime>& slut,
                                        const std::vector<int>& dage)
{
    CDateTime aarFirst, aarLast;
    CFerieAar::GetOptjeningsperiode(ferieaar, aarFirst, aarLast);
    // The range takes effect by clipping the employment: an unset or earlier start becomes first,
    // and an unset or later end becomes last. The loop below still visits each month of the
    // accrual year.
    const CDateTime ansat = !IsSet(m.ansatdato) || m.ansatdato < first ? first : m.ansatdato;
    const CDateTime optjent = OptjentTil(m);
    const CDateTime ophoer = !IsSet(optjent) || optjent > last ? last : optjent;
    const int rangeFrom = first.GetYear() * 12 + first.GetMonth();
    const int rangeTo = last.GetYear() * 12 + last.GetMonth();

    double sum = 0.0;
    const int to = aarLast.GetYear() * 12 + aarLast.GetMonth();
    for (int ym = aarFirst.GetYear() * 12 + aarFirst.GetMonth(); ym <= to; ++ym)
    {
        // ym counts months as year * 12 + month, so December is a multiple of 12 plus 12.
        const int year = (ym - 1) / 12;
        // December 2021 is 2021 * 12 + 12 = 24264. Taking off 1 before dividing gives year 2021
        // and month 12, where 24264 / 12 would give 2022.
        const int month = (ym - 1) % 12 + 1;
        CDateTime monthFirst, monthLast;
        datoer::GetMaanedGraenser(monthFirst, monthLast, month, year);
        int d = datoer::GetAnsatDageIPeriode(ansat, ophoer, monthFirst, monthLast);
        // Stated days know nothing of the clipped dates, so they may replace the count only inside
        // the range; otherwise payslips outside it would be added.
        if (m.bangivdage && ym >= rangeFrom && ym <= rangeTo)
            d = SumDageIMaaned(d, year, month, start, slut, dage);
        // The full month is tested first because a whole February must earn 2.08, while 28 * 0.07
        // is only 1.96.
        sum += d == monthLast.GetDay() ? kFeriedageMaaned
                                       : std::min(kFeriedageDag * d, kFeriedageMaaned);
    }
    return sum;
}




double CFerieVaerktoej::GetPeriodeFaktor(const CMedarbejderData& m)
{
    // Both end days count, hence the 1 added: the 1st to the 7th is 7 days and gets the weekly
    // factor, 14 days the middle one, and a calendar month 1.
    const long days = (m.slutdato - m.startdato).GetDays() + 1;
    if (days <= 9)
        return 4.333333333333333;
    if (days <= 19)
        return 2.1666666666666665;
    return 1.0;
}


double CFerieVaerktoej::GetFeriepenge2019_20(const CMedarbejderData& m, double plus, double minus,
                                        double betalteFerieDage, const CSettings& settings)
{
    const CDateTime& slut = m.slutdato;
    // The window is half open: a period ending on 1 September 2019 is in, one ending on 1
    // September 2020 is out.
    if (!IsSet(slut) || slut < CDateTime(2019, 9, 1) || slut >= CDateTime(2020, 9, 1))
        return 0.0;
    const double t = RoundBeloeb(m.feriefridageAfholdSats * m.feriefridageAfholdDage);
    const double u = RoundBeloeb(m.feriefridageUdbetalSats * m.feriefridageUdbetalDage);
    const double e = RoundBeloeb(m.fast_lon + m.time_lon + m.akkord_lon + plus - minus +
                                 m.dagpenge + m.kostlogi + m.fribil + m.multimedie +
                                 m.sundhed + m.a_conto - m.fradrag_a_conto + t + u);
    // The part of the pay that covers paid holiday days earns no holiday pay. With e = 30000, a
    // monthly period and 2 days, 30000 * 2 * 0.048 = 2880 is taken off, leaving 27120; at 12.5
    // percent that gives 3390.
    const double fradrag =
        betalteFerieDage > 0 ? GetPeriodeFaktor(m) * e * betalteFerieDage * kFaktorFeriedag
                             : 0.0;
    const double grundlag = std::max(0.0, RoundBeloeb(e - fradrag));
    // 0 on the row means "use the general rate", so a row cannot ask for a rate of zero.
    const double pct = m.egen_ferie_pct != 0.0 ? m.egen_ferie_pct : settings.feriepenge_pct;
    return RoundBeloeb(pct * 0.01 * grundlag);
}


double CFerieVaerktoej::GetFeriepenge2019_20(const CMedarbejderData& m,
                                        const CMedarbejdereExtraData& extra,
                                        const CSettings& settings, bool* laest)
{
    // Tested here as well as in the overload, so that no lines are read for a period outside the
    // window.
    const CDateTime& slut = m.slutdato;
    if (!IsSet(slut) || slut < CDateTime(2019, 9, 1) || slut >= CDateTime(2020, 9, 1))
        return 0.0;
    double plus = 0.0;
    double minus = 0.0;
    std::vector<CTillaegFradragData> lines;
    // laest is only ever turned false, never true, so the caller must set it to true beforehand.
    if (m_database && !CTillaegFradragTabel(m_database).ReadPeriod(m.cpr_nr, m.se_nr, slut, lines)
        && laest != nullptr)
        *laest = false;
    for (const CTillaegFradragData& line : lines)
    {
        if (!line.bFerieberettiget)
            continue;
        // Codes other than 1 and 2 are left out of both sums. Each line is rounded before it is
        // added.
        if (line.kode == 1)
            plus += RoundBeloeb(line.total);
        else if (line.kode == 2)
            minus += RoundBeloeb(line.total);
    }
    return GetFeriepenge2019_20(m, plus, minus, extra.betalteFerieDage, settings);
}


double CFerieVaerktoej::GetLoenUnderFerie(const CMedarbejderData& m, double beloeb)
{
    if (beloeb <= 0.0)
        return 0.0;
    // For a monthly period with ferie_lon 5 and an amount of 30000 this is 5 * 30000 * 0.048 =
    // 7200.
    return RoundBeloeb(GetPeriodeFaktor(m) * m.ferie_lon * beloeb * kFaktorFeriedag);
}

std::string CFerieVaerktoej::FormatOptjeningsaar(int aar)
{
    // The remainder and the two-digit format carry the century: 2098 is shown as holiday year
    // 2099/00.
    return platform::text::Format("Optjeningsår %d. Ferieår %d/%.2d", aar, aar + 1,
                                  (aar + 2) % 100);
}
