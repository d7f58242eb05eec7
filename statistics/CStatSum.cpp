/*
 * Works out the values of a spell's statistics fields for one run. SumStatistikKoder resets the
 * value lists it is given, puts the stored corrections back on them, adds up the spell's payslips
 * in one pass, and then fills the fetched part from the extract definitions and the built-in rules
 * before it forms the totals. Nothing is written to the database here; the result is handed back
 * in the lists. A read that fails does not stop the calculation but makes the return value false,
 * so the numbers are complete only when it is true.
 */
#include "statistics/CStatFelt.h"

#include "data/CMedarbejderData.h"
#include "data/TabelRows.h"
#include "statistics/Godtgoerelse.h"

#include <functional>
#include <map>
#include <optional>

namespace
{

/// The sums over a spell's payslips that the extracts and the built-in fields take.
struct LoenSummer
{
    double normalTimer = 0.0;
    double atpTimer = 0.0;
    double fastLoen = 0.0;
    double timeloen = 0.0;
    double akkordloen = 0.0;
    double ferieLoen = 0.0;
    double pensionEgen = 0.0;
    double pensionFirma = 0.0;
    double dagpenge = 0.0;
    double ferie = 0.0;
    double fritvalg = 0.0;
    double opsparing = 0.0;
    double storeBededag = 0.0;

    void Add(const CMedarbejderData& m, int aar)
    {
        // The larger count is chosen per payslip, not on the sums: payslips with 100 and 0 hours,
        // then 0 and 80, give 180.
        normalTimer += std::max(m.antal_timer, m.atp_aud_timer);
        atpTimer += m.atp_aud_timer;
        fastLoen += m.fast_lon;
        timeloen += m.time_lon;
        akkordloen += m.akkord_lon;
        ferieLoen += m.ferie_lon;
        pensionEgen += m.atp + m.amp_egen + m.kapital_egen + m.pens_egen;
        // The ATP amount counts once for the employee and twice for the company: 99 on the payslip
        // gives 99 and 198.
        pensionFirma += 2 * m.atp + m.amp_firma + m.kapital_firma + m.pens_firma;
        dagpenge += m.dagpenge;
        // With sh 500, fv 200 and feriepenge 1000, a 2023 run gets ferie 1500 and fritvalg 200, a
        // 2024 run ferie 1000 and fritvalg 700. The year is the run's, not the payslip's.
        const double sh = m.sh_til_beskat + m.sh_ubeskat_til_beskat;
        const double fv = m.fv_til_beskat + m.fv_ubeskat_til_beskat;
        // From 2024 the taxed S/H amounts are reported with the free-choice payments.
        if (aar < 2024)
        {
            ferie += sh + m.feriepenge;
            fritvalg += fv;
        }
        else
        {
            ferie += m.feriepenge;
            fritvalg += sh + fv;
        }
        opsparing += m.fv + m.sh;
        storeBededag += m.stBedBeloeb;
    }
};

// first and last hold a payslip only when any is true. sum covers every payslip read, also those
// that did not become last.
struct Payslips
{
    bool any = false;
    /// Every payslip of the spell was read.
    bool laest = true;
    CMedarbejderData first;
    CMedarbejderData last;
    LoenSummer sum;
};

// Takes payslips that lie wholly inside startopr to slutopr; one that crosses either date is left
// out. The order by slutdato makes the first row read the earliest to end, which BuiltIn needs for
// its differences.
Payslips ReadPayslips(CMedarbejdereTabel& tabel, const CStatinfoData& run,
                      const CStatcprData& spell)
{
    Payslips p;
    p.laest = tabelrows::ReadAll(tabel,
                       tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and "
                                      "startdato >= ? and slutdato <= ? order by slutdato"),
                       {run.se_nr, spell.cpr_nr, spell.startopr, spell.slutopr},
                       [&](CTabelRecordset&) {
                           CMedarbejderData m;
                           tabel.ReadRow(m, nullptr);
                           p.sum.Add(m, run.aar);
                           // To-date A-income of 10000, 20000 and 3000 leaves the second payslip
                           // as last, while all three are in sum. The comparisons are strict, so
                           // with equal end dates the one already taken stays.
                           if (!p.any)
                           {
                               p.first = m;
                               p.last = m;
                               p.any = true;
                           }
                           // A payslip whose A-income to date does not grow (to-date totals
                           // reset) does not become the last one.
                           else if (m.slutdato > p.last.slutdato
                                    && m.a_indkomst_til_dato > p.last.a_indkomst_til_dato)
                               p.last = m;
                       });
    return p;
}

// Adds up the lines whose text equals the definition's: codes 1 and 3 for an addition, 2 and 4 for
// a deduction. laest is overwritten, not combined with its earlier value, so the caller must do
// that.
double SumLines(CTillaegFradragTabel& tabel, const CStatinfoData& run, const CStatcprData& spell,
                const CStatudtrData& def, bool& laest)
{
    const bool tillaeg = def.type == CStatudtrData::kTillaeg;
    double sum = 0.0;
    laest = tabelrows::ReadAll(tabel,
                       tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and "
                                      "(kode = ? or kode = ?) and text = ? and startdato >= ? "
                                      "and slutdato <= ?"),
                       {run.se_nr, spell.cpr_nr, tillaeg ? 1 : 2, tillaeg ? 3 : 4, def.tekst,
                        spell.startopr, spell.slutopr},
                       [&](CTabelRecordset& rs) {
                           sum += rs.GetFieldValue(def.udtrbeloeb ? "total" : "antal").AsDouble();
                       });
    return sum;
}

// Selects on the end date alone, unlike payslips and lines: a counter period that began before the
// spell but ends inside it counts in full.
double SumCounter(CTaelTabel& tabel, const CStatinfoData& run, const CStatcprData& spell,
                  int taeldefid, bool& laest)
{
    double sum = 0.0;
    laest = tabelrows::ReadAll(tabel,
                       tabel.TableSql("select * from %s where refid = ? and se_nr = ? and "
                                      "cpr_nr = ? and slut >= ? and slut <= ?"),
                       {taeldefid, run.se_nr, spell.cpr_nr, spell.startopr, spell.slutopr},
                       [&](CTabelRecordset& rs) {
                           sum += rs.GetFieldValue("periode").AsDouble()
                                  + rs.GetFieldValue("opned").AsDouble();
                       });
    return sum;
}

// The value of one definition. Hours and pay kinds come from the sums already made and need no
// read; only lines and counters go to the database. An unknown type gives 0.
double ExtractValue(CStatSumTabeller& t, const CStatinfoData& run, const CStatcprData& spell,
                    const LoenSummer& sum, const CStatudtrData& def, bool& laest)
{
    bool denne = true;
    double value = 0.0;
    switch (def.type)
    {
    case CStatudtrData::kNormalTimer: return sum.normalTimer;
    case CStatudtrData::kAtpTimer: return sum.atpTimer;
    case CStatudtrData::kFastLoen: return sum.fastLoen;
    case CStatudtrData::kTimeloen: return sum.timeloen;
    case CStatudtrData::kAkkordloen: return sum.akkordloen;
    case CStatudtrData::kTillaeg:
    case CStatudtrData::kFradrag: value = SumLines(t.tillaeg, run, spell, def, denne); break;
    case CStatudtrData::kTaeller:
        value = SumCounter(t.tael, run, spell, def.taeldefid, denne);
        break;
    default: return 0.0;
    }
    // A flag of its own is needed because the helpers assign it: passing laest directly would let
    // a later good read hide an earlier failure.
    laest = laest && denne;
    return value;
}

/// The change of a to-date column over the spell: to date on the last payslip less the
/// year-to-date before the first.
double Growth(const CMedarbejderData& first, const CMedarbejderData& last,
              double CMedarbejderData::*tilDato, double CMedarbejderData::*sidstePeriode)
{
    // With 1200 before the first payslip and 3000 on the last, the spell accounts for 1800.
    return last.*tilDato - first.*sidstePeriode;
}

/// The built-in value of an amount field; none for the other fields.
std::optional<double> BuiltIn(int felt, const Payslips& p)
{
    using M = CMedarbejderData;
    const M& f = p.first;
    const M& l = p.last;
    // An empty result leaves the extract value standing, while a built-in 0 replaces it, so a
    // field without a rule must not return 0 here.
    switch (felt)
    {
    case 10: return godtgoerelse::GetAIndkomstExclGodtgoerelseSiden(f, l);
    case 11:
        return Growth(f, l, &M::fratraed_godtg_til_dato, &M::fratraed_godtg_til_dato_sidste_periode)
               + Growth(f, l, &M::jubigrat_til_dato, &M::jubigrat_til_dato_sidste_periode);
    case 13: return p.sum.ferieLoen;
    case 15:
        return Growth(f, l, &M::fribil_til_dato, &M::fribil_til_dato_sidste_periode)
               + Growth(f, l, &M::kostlogi_til_dato, &M::kostlogi_til_dato_sidste_periode)
               + Growth(f, l, &M::sundhed_til_dato, &M::sundhed_til_dato_sidste_periode)
               + Growth(f, l, &M::multimedie_til_dato, &M::multimedie_til_dato_sidste_periode);
    case 121: return p.sum.pensionEgen;
    case 122: return p.sum.pensionFirma;
    case 22: return p.sum.dagpenge;
    case 24: return p.sum.ferie;
    case 28: return p.sum.storeBededag;
    case 29: return p.sum.fritvalg;
    case 929: return p.sum.opsparing;
    default: return std::nullopt;
    }
}

// Passes over both lists, so that the caller can use either one afterwards.
void ForEachValue(CStatistikKoder& koder, const std::function<void(CStatrecData&)>& f)
{
    for (CStatrecData& v : koder.time.vaerdier)
        f(v);
    for (CStatrecData& v : koder.generel.vaerdier)
        f(v);
}

} // namespace

// felt and beloeb of every value must be set before the call: they are the keys of the lookups and
// are not changed. The other members are reset first, so the same lists can be used for spell
// after spell.
bool SumStatistikKoder(CStatistikKoder& koder, const CStatinfoData& run,
                       const CStatcprData& spell, CStatSumTabeller& t)
{
    bool laest = true;
    ForEachValue(koder, [&](CStatrecData& v) {
        // The id stays -1 for a value that has no stored row.
        v.id = -1;
        v.statid = run.id;
        v.statcprid = spell.id;
        v.udtr = v.korr = v.ialt = 0.0;
    });

    // Stored corrections; the stored fetched values and totals are always recomputed.
    bool komplet = true;
    const std::vector<CStatrecData> rettelser = t.statrec.ReadAll(
        "select * from %s where statid = ? and statcprid = ?", {run.id, spell.id}, &komplet);
    laest = laest && komplet;
    for (const CStatrecData& row : rettelser)
        ForEachValue(koder, [&](CStatrecData& v) {
            if (v.felt == row.felt && v.beloeb == row.beloeb)
            {
                v.id = row.id;
                v.korr = row.korr;
            }
        });

    const Payslips p = ReadPayslips(t.medarbejdere, run, spell);
    laest = laest && p.laest;
    // Without payslips the definitions are not read, and the fetched values stay 0.
    if (p.any)
    {
        // Extracts: the values of a field's rows add up; an employee's own rows of a field
        // stand in place of the run-wide rows of that field.
        std::map<int, double> runWide;
        // Kept apart from runWide so that own rows add up among themselves first: run-wide rows of
        // 100 and 50 and one own row of 30 for a field give 30, not 180.
        std::map<int, double> own;
        for (const CStatudtrData& def : t.statudtr.ReadAll(
                 "select * from %s where statid = ? and cprnr = ?", {run.id, ""}, &komplet))
            runWide[def.felt] += ExtractValue(t, run, spell, p.sum, def, laest);
        laest = laest && komplet;
        for (const CStatudtrData& def :
             t.statudtr.ReadAll("select * from %s where statid = ? and cprnr = ?",
                                {run.id, spell.cpr_nr}, &komplet))
            own[def.felt] += ExtractValue(t, run, spell, p.sum, def, laest);
        laest = laest && komplet;
        for (const auto& [felt, value] : own)
            runWide[felt] = value;

        // The map is keyed by field number alone, so a field's amount and count both take the
        // extract sum; a built-in value then replaces it in the amount only.
        ForEachValue(koder, [&](CStatrecData& v) {
            if (const auto it = runWide.find(v.felt); it != runWide.end())
                v.udtr = it->second;
            if (v.beloeb)
                if (const std::optional<double> builtIn = BuiltIn(v.felt, p))
                    v.udtr = *builtIn;
        });
    }
    // Done outside the payslip branch, so a correction also counts for a spell without payslips: 0
    // fetched and -200 corrected give -200.
    ForEachValue(koder, [](CStatrecData& v) { v.ialt = v.korr + v.udtr; });
    return laest;
}
