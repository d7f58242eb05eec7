/*
 * Brings the holiday ledger and the saved balance up to date when an employee goes from one
 * period's end date to the next. Both functions that close a year compare the accrual years of the
 * two end dates and leave everything alone when they are equal. LukNyLovsAar writes a computed
 * balance row for a new-act year, while LukOptjeningsaar writes one from the totals in the
 * employee row and then resets them. Whatever needs those totals must therefore run before
 * LukOptjeningsaar.
 */
#include "pay/NyPeriodeFerie.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieSaldo.h"
#include "holiday/CFerieVaerktoej.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"

#include "platform/Clock.h"

using platform::CDateTime;

namespace
{
// The last year LukOptjeningsaar writes a row for by age: 2019 is included, 2020 is not.
constexpr int kSidsteGamleLovsAar = 2019;
constexpr int kFrysAar = 9999;
} // namespace

namespace nyperiodeferie
{

bool LukNyLovsAar(CLoenDatabase* database, const CMedarbejderData& r, const CDateTime& gammelSlut,
                  const CDateTime& nySlut, const CMedarbejderData* seneste)
{
    const int aar = CFerieAar::GetOptjeningsaar(gammelSlut);
    // Nothing to close counts as success, so the caller can treat false as a real failure.
    if (aar == CFerieAar::GetOptjeningsaar(nySlut) || !CFerieAar::IsNyFerielov(gammelSlut))
        return true;
    CFerieregnskabTabel regnskab(database);
    CMedarbejdereTabel medarbejdere(database);
    CMedarbejdereExtraTabel extra(database);
    CFerienedskrivTabel nedskriv(database);
    CFerieregnskabData optjent;
    CFerienedskrivArray nedskrivninger;
    CFerieregnskabData saldo;
    // A balance read in part is not closed as the year's.
    if (!regnskab.ComputeSaldo(r.cpr_nr, r.se_nr, aar, medarbejdere, extra, nedskriv, optjent,
                               nedskrivninger, saldo, seneste))
        return false;
    // The computed row goes into the ledger without memo text and with time 0, unlike the rows of
    // LukOptjeningsaar, which carry the current time.
    optjent.memo.clear();
    optjent.tid = CDateTime(0.0);
    return regnskab.WriteRow(optjent, true) == 1;
}

bool GemSaldo(CLoenDatabase* database, CMedarbejderData& r, const CMedarbejderData* seneste)
{
    CFerieSaldo saldo(database);
    saldo.SetMedarbejder(&r);
    return saldo.SaveSnapshot(seneste);
}

bool LukOptjeningsaar(CLoenDatabase* database, CMedarbejderData& r,
                      const CMedarbejdereExtraData& extra, bool mellem,
                      const CDateTime& gammelSlut, const CDateTime& nySlut)
{
    const int aar = CFerieAar::GetOptjeningsaar(gammelSlut);
    if (aar == CFerieAar::GetOptjeningsaar(nySlut))
        return true;
    bool ok = true;
    CFerieregnskabTabel regnskab(database);
    // An old-act or freeze year that was never written down gets one row of what it
    // earned in place of the one it had; a written-down year keeps its rows.
    if ((aar <= kSidsteGamleLovsAar || aar == kFrysAar)
        && regnskab.DeleteAar(r.cpr_nr, r.se_nr, aar))
    {
        // Reached only when DeleteAar answered true; otherwise no row is written and ok stays
        // true.
        CFerieregnskabData raekke;
        raekke.cpr_nr = r.cpr_nr;
        raekke.se_nr = r.se_nr;
        raekke.tid = platform::clock::Now();
        raekke.aar = aar;
        const double feriepenge =
            mellem ? r.feriepenge_til_dato_sidste_periode : r.feriepenge_til_dato;
        const double feriepes = mellem ? r.feriepes_til_dato_sidste_periode : r.feriepes_til_dato;
        // Gross only for the freeze year with "egen" as payer, and godtg then takes the feriepenge
        // total. In the other cases, such as the year 2018, it takes the feriepes total.
        raekke.brutto = aar == kFrysAar && extra.feriepengeUdbetaler == "egen";
        raekke.godtg = raekke.brutto ? feriepenge : feriepes;
        CFerieVaerktoej vaerktoej(database);
        raekke.dage = vaerktoej.GetOptjenteFeriedageKvartal(r, true, aar, 1);
        ok = regnskab.WriteRow(raekke, true) == 1;
    }
    // Done at each change of accrual year, also when no row was written above or the write failed.
    // It changes r in memory; storing r is left to the caller.
    r.ResetFeriepengeTilDato();
    return ok;
}

} // namespace nyperiodeferie
