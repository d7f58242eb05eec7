/*
 * Works out the holiday allowance for one holiday year when an employee leaves, and books it on
 * the pay period and in the holiday accounts. Run decides the amount, removes what an earlier run
 * left for the same year, and then either adds a gross addition and a net deduction to the period
 * or, for "egen" schemes from 2020, books only a gross write-down. Its database writes share one
 * transaction, so a failure part way leaves none of them behind. SumFeriegodtgoerelse reads the
 * gross lines back from the table. The helpers at the top measure the tax effect and recognise a
 * run's own lines.
 */
#include "pay/CFratraedelsesferie.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieVaerktoej.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "pay/CLoenBeregner.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <vector>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{

// Report for the gross write-down of the "egen" case; the net variant below serves the runs that
// create pay lines.
constexpr const char* kTekstB =
    "\n\nFerieregnskabet blev opdateret. Se hovedmenuen - Ferieregnskab (i 1. kolonne under "
    "Kartotek).\nBrutto-feriepenge og feriedage i ferieregnskabet bliver indberettet til "
    "eIndkomst / LetLøn, så husk at checke at ferieregnskabet ser rigtigt ud for medarbejderen "
    "inden næste indberetning.";
constexpr const char* kTekstN =
    "\n\nFerieregnskabet blev opdateret. Se hovedmenuen - Ferieregnskab (i 1. kolonne under "
    "Kartotek).\nNetto-feriepenge og feriedage i ferieregnskabet bliver indberettet til "
    "eIndkomst / LetLøn, så husk at checke at ferieregnskabet ser rigtigt ud for medarbejderen "
    "inden næste indberetning.";
// Used when DeleteAar returns false for a year under the old rules: the pay lines are still
// created, but the year's row is not replaced.
constexpr const char* kIkkeOpdateret =
    "\n\nFerieregnskabet blev IKKE opdateret. Det skyldes at der findes en nedskrivning af "
    "ferie i ferieregnskabet for det berørte år.\nNetto-feriepenge og feriedage i "
    "ferieregnskabet bliver indberettet til eIndkomst / LetLøn, så husk at checke at "
    "ferieregnskabet ser rigtigt ud for medarbejderen inden næste indberetning. Se hovedmenuen "
    "- Ferieregnskab (i 1. kolonne under Kartotek).";

// Sums the tax and contribution fields of a computed pay row. Run calls it before and after the
// gross line is inserted, so only the difference between the two sums matters and amounts
// unrelated to the allowance cancel out.
double Traek(const CMedarbejderData& m)
{
    return m.a_skat + m.ambi + m.mp + m.mpf + m.bogf_ferie_a_skat + m.bogf_ambi_ferie +
           m.sh_ubeskat_ambi + m.sh_ubeskat_a_skat + m.sh_beskat_ambi + m.sh_beskat_a_skat +
           m.fv_ubeskat_ambi + m.fv_ubeskat_a_skat + m.fv_beskat_ambi + m.fv_beskat_a_skat;
}

// A text shorter than the prefix gives false, since compare then sees only the shorter text.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A line as a run writes it, with the text and amount of any run for the year: what
// another workstation or the user wrote, or changed in any other way, is not the run's and
// stays.
bool FraKoersel(const CTillaegFradragData& linje, const CMedarbejderData& periode,
                const std::string& tillaegStart, const std::string& fradragTekst)
{
    // The addition is matched on its start and closing parenthesis only, because percentage, pay
    // and days stand between them and may differ from run to run. The prefix is not empty, so
    // back() is reached only on a non-empty text. The deduction has a fixed text per year and must
    // match exactly.
    const bool tekst = (linje.kode == 1 && StartsWith(linje.text, tillaegStart)
                        && linje.text.back() == ')')
                       || (linje.kode == 4 && linje.text == fradragTekst);
    if (!tekst)
        return false;
    // Builds the line a run would have written, borrowing kode, text and total from the candidate.
    // Any amount is thus accepted, while a difference in the other compared fields means the line
    // is kept.
    CTillaegFradragData skrevet;
    skrevet.InitTillaeg(periode.se_nr, periode.cpr_nr, periode.startdato, periode.slutdato, false,
                        false, false, false, false);
    skrevet.bPens = false;
    skrevet.bKunTotal = true;
    skrevet.kode = linje.kode;
    skrevet.text = linje.text;
    skrevet.total = linje.total;
    return skrevet.SameContent(linje) && skrevet.bFast == linje.bFast;
}

/// A failed write inside the run: the transaction is rolled back.
struct SkrivFejl
{
};

// Turns a failed call into an exception, so that the transaction is left by unwinding and never
// reaches Commit.
void Check(bool ok)
{
    if (!ok)
        throw SkrivFejl{};
}

} // namespace

CFratraedelsesferie::CFratraedelsesferie(CLoenDatabase* database, const CSettings& settings)
    : m_database(database), m_settings(settings)
{
}

// Adds up the gross allowance lines stored for the period, whatever their year. An empty optional
// means the lines could not be read, which differs from 0.0 for a period without such lines. The
// search is case-sensitive and limited to kode 1, so the "Netto-feriegodtgørelse" deductions are
// not counted.
std::optional<double> CFratraedelsesferie::SumFeriegodtgoerelse(const CMedarbejderData& periode)
{
    std::vector<CTillaegFradragData> linjer;
    if (!CTillaegFradragTabel(m_database).ReadPeriod(periode.cpr_nr, periode.se_nr,
                                                     periode.slutdato, linjer))
        return std::nullopt;
    double sum = 0.0;
    for (const CTillaegFradragData& linje : linjer)
        if (linje.kode == 1 && linje.bKunTotal &&
            linje.text.find("Feriegodtgørelse for 2") != std::string::npos)
            sum += linje.total;
    return sum;
}

// Steps depend on each other: the balance gives the amount, old rows are deleted before tax is
// computed, and the net amount must be known before the deduction and the holiday accounts are
// written. The period is identified by scratch, which is not changed; the calculations work on a
// copy.
CFratraedelsesferie::Resultat CFratraedelsesferie::Run(const CMedarbejderData& scratch,
                                                       const std::string& ordning, int aar,
                                                       double loen, double pct)
{
    const platform::db::CAendring aendringsnavn("CFratraedelsesferie::Run", platform::db::kUdenSkaerm);
    Resultat resultat;
    CBeloebFormat format;
    // Nothing is calculated or written for this year under the "egen" scheme; the caller gets a
    // default result.
    if (ordning == "egen" && aar == 9999)
    {
        ui::Message("Da virksomheden har feriekort-ordning skal feriepenge ikke beskattes i den "
                    "sidste lønperiode for ferieår 9999 (indefrysningsåret fra 1.9.2019 - "
                    "31.8.2020). Bruttoferiepengene er allerede indberettet til Skat.");
        return resultat;
    }
    const bool egen = ordning == "egen" && aar >= 2020;
    const bool nyLov = CFerieAar::IsNyFerielovAar(aar);
    // Full allowance before any reduction for days already used: pay of 100000 at 12.5 percent
    // gives 12500.
    const double fuld = RoundBeloeb(loen * pct * 0.01);
    double x = fuld;
    resultat.godtgoerelse = x;

    CMedarbejdereTabel medarbejdere(m_database);
    CMedarbejdereExtraTabel extra(m_database);
    CFerienedskrivTabel nedskriv(m_database);
    CFerieregnskabTabel ferieregnskab(m_database);
    CTillaegFradragTabel tf(m_database);
    const std::string kortAar = CFerieAar::FormatAarKort(aar);
    const std::string tekst2 = "Netto-feriegodtgørelse for " + kortAar;
    const std::string tidligere1 =
        "Feriegodtgørelse for " +
        (nyLov ? kortAar : CFerieAar::FormatAarIndefrysning(aar)) + " (";

    // Declared outside the try block because its text is needed for the error message after the
    // transaction has ended.
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    // A stop before any write, told once the write lock is let go.
    std::string laeseFejl;
    // Tells the stop for lack of days apart from a real failure, as both leave the transaction
    // through SkrivFejl.
    bool ingenDage = false;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        // The year's balance and write-downs are read under the write lock: what another
        // workstation's run wrote for the year is replaced, never counted twice.
        double saldoDage = 0.0;
        CFerienedskrivArray nedskrivninger;
        if (nyLov)
        {
            CFerieregnskabData optjent, saldo;
            // An allowance from a balance read in part would be wrong: nothing is written,
            // and the cause is told once.
            laesefejl::CKoersel koersel(m_database->GetDatabase());
            if (!ferieregnskab.ComputeSaldo(scratch.cpr_nr, scratch.se_nr, aar, medarbejdere,
                                            extra, nedskriv, optjent, nedskrivninger, saldo))
            {
                laeseFejl = laesefejl::KoerselTekst(
                    "Feriegodtgørelsen kunne ikke beregnes, da ferieregnskabet ikke kunne "
                    "læses. Intet er ændret.",
                    koersel, m_database->GetDatabase(), {});
                throw SkrivFejl{};
            }
            saldoDage = saldo.dage;
            if (saldoDage <= 0.0)
            {
                ingenDage = true;
                throw SkrivFejl{};
            }
            // Only the share of days still left is paid out. With 25 days earned and 10 left,
            // 12500 becomes 10 / 25 * 0.125 * 100000 = 5000. With no earned days the full amount
            // stands, which also avoids dividing by zero.
            if (optjent.dage > 0.0 && optjent.dage != saldoDage)
                x = RoundBeloeb(saldoDage / optjent.dage * (pct * 0.01) * loen);
        }
        // Must keep the start held in tidligere1 and the closing parenthesis, or a later run will
        // not recognise the line and will add a second one. Scaling the days by ten around
        // RoundBeloeb keeps one decimal more than RoundBeloeb alone.
        const std::string tekst1 =
            nyLov ? "Feriegodtgørelse for " + kortAar + " (" + format.Format(pct) + "% af " +
                        format.Format(loen) + ", " +
                        format.FormatTrimDecimals(RoundBeloeb(saldoDage * 10.0) / 10.0) +
                        " dage)"
                  : "Feriegodtgørelse for " + CFerieAar::FormatAarIndefrysning(aar) + " (" +
                        format.Format(pct) + "% af " + format.Format(loen) + ")";

        // What an earlier run wrote for the year goes first: its system write-downs from
        // the end of the year's list, and its pair of lines in this period.
        for (auto it = nedskrivninger.rbegin(); it != nedskrivninger.rend(); ++it)
        {
            // Stops at the first row that does not look like a run's own, so a write-down made by
            // other means stays, and so does everything before it in the list. Under the old rules
            // the list is empty and the loop does nothing.
            if (!(it->godtg < 0.0 && it->dage == 0.0 && it->memo == kMemo))
                break;
            Check(nedskriv.ExecuteSql(nedskriv.TableSql("delete from %s where id = ?"),
                                      {static_cast<long>(it->id)}) != -1);
        }
        std::vector<CTillaegFradragData> linjer;
        Check(tf.ReadPeriod(scratch.cpr_nr, scratch.se_nr, scratch.slutdato, linjer));
        // Has to happen before the first Compute below; otherwise the old pair would be part of
        // the baseline that the new line is measured against.
        for (const CTillaegFradragData& linje : linjer)
            if (FraKoersel(linje, scratch, tidligere1, tekst2))
                Check(tf.ExecuteSql(tf.TableSql("delete from %s where id = ?"),
                                    {static_cast<long>(linje.id)}) != -1);

        double netto = x;
        // Finds the tax by computing the period twice, without and with the gross line. If Traek
        // rises from 8000 to 10250 when 5000 is added, the net amount is 5000 - 2250 = 2750.
        // Deducting that net amount after tax leaves the tax in this pay slip without paying out
        // the allowance here.
        if (!egen)
        {
            CLoenBeregner beregner(&tf, m_database, m_settings);
            CMedarbejderData periode = scratch;
            Check(beregner.Compute(periode, nullptr, nullptr));
            const double t1 = Traek(periode);
            CTillaegFradragData linje;
            linje.InitTillaeg(scratch.se_nr, scratch.cpr_nr, scratch.startdato,
                              scratch.slutdato, false, false, false, false, false);
            linje.bPens = false;
            linje.bKunTotal = true;
            linje.total = x;
            linje.text = tekst1;
            Check(tf.WriteRow(linje, true));
            // Starts again from the untouched row so that results of the first calculation do not
            // carry over into the second.
            periode = scratch;
            Check(beregner.Compute(periode, nullptr, nullptr));
            const double t2 = Traek(periode);
            netto = RoundBeloeb(x - (t2 - t1));
            // The same object becomes the deduction; period and flags stay as they were for the
            // addition.
            linje.kode = 4;
            linje.text = tekst2;
            linje.total = netto;
            Check(tf.WriteRow(linje, true));
            // Read after the insert, so the sum includes the new gross line as well as lines for
            // other years in the period.
            const std::optional<double> bruttoLinjer = SumFeriegodtgoerelse(scratch);
            Check(bruttoLinjer.has_value());
            resultat.bruttoLinjer = *bruttoLinjer;
            // True for a period ending 31.8.2019 and false from 1.9.2019. A zero date counts as
            // unset and is ruled out first, since it would otherwise compare as earlier.
            resultat.opdaterEIndkomst = scratch.slutdato.GetOleDate() != 0.0 &&
                                        scratch.slutdato < CDateTime(2019, 9, 1);
        }
        resultat.netto = netto;

        std::string rapport = kTekstN;
        if (nyLov)
        {
            CFerienedskrivData row;
            row.cpr_nr = scratch.cpr_nr;
            row.se_nr = scratch.se_nr;
            row.aar = aar;
            // A write-down is stored as a negative amount: gross for "egen", otherwise net.
            // Together with zero days and kMemo, the sign is what the delete loop above looks for
            // on the next run.
            row.godtg = egen ? -x : -netto;
            row.dage = 0.0;
            row.memo = kMemo;
            row.tid = platform::clock::Now();
            row.brutto = egen;
            Check(nedskriv.WriteRow(row, true) == 1);
        }
        else if (ferieregnskab.DeleteAar(scratch.cpr_nr, scratch.se_nr, aar))
        {
            CFerieregnskabData row;
            row.cpr_nr = scratch.cpr_nr;
            row.se_nr = scratch.se_nr;
            row.aar = aar;
            row.tid = platform::clock::Now();
            row.dage = CFerieVaerktoej(m_database).GetOptjenteFeriedageKvartal(scratch, true, aar, 1);
            row.godtg = netto;
            row.brutto = false;
            Check(ferieregnskab.WriteRow(row, true) == 1);
        }
        else
            rapport = kIkkeOpdateret;
        transaction.Commit();

        // Replaces the full amount set at the start with the one actually booked, which is lower
        // when some days were used.
        resultat.godtgoerelse = x;
        if (egen)
        {
            resultat.udfald = Udfald::KunNedskrivning;
            resultat.besked =
                std::string("Da virksomheden har feriekort-ordning skal feriepenge ikke beskattes "
                            "for ferieår senere end 2019 (fra 1.9.2019). Beskatningen sker først "
                            "på udbetalingstidspunktet. Der indsættes derfor ikke tillæg før "
                            "skat og fradrag efter skat på lønafregningen for det angivne år.") +
                kTekstB;
        }
        else
        {
            resultat.udfald = Udfald::Linjer;
            resultat.besked = "Der er oprettet et tillæg og et fradrag. De kan findes og ændres "
                              "under Tillæg og fradrag-fanebladet." +
                              rapport;
        }
    }
    catch (const SkrivFejl&)
    {
        // Clears figures already filled in before the failure, so the caller never sees amounts
        // that were rolled back.
        resultat = Resultat{};
        resultat.udfald = Udfald::Fejl;
    }
    catch (const platform::db::CDaoException&)
    {
        resultat = Resultat{};
        resultat.udfald = Udfald::Fejl;
    }
    // Tested first because the handler above has already marked this stop as an error. The result
    // is replaced by a default one carrying the full, unreduced allowance, and no error message is
    // shown.
    if (ingenDage)
    {
        ui::Message("Da rest-feriedage er 0 eller negativ for det valgte år beregnes der "
                    "ingen feriegodtgørelse ifm. fratrædelse.");
        Resultat stop;
        stop.godtgoerelse = fuld;
        return stop;
    }
    // A failed read has its own text and takes precedence; other failures get the general message
    // about saving.
    if (!laeseFejl.empty())
        ui::Message(laeseFejl, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    else if (resultat.udfald == Udfald::Fejl)
        ui::Message(skrivning.Tekst("Feriegodtgørelsen kunne ikke gemmes. Intet er ændret."),
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    return resultat;
}
