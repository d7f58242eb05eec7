/*
 * Adjusts an employee record when its pay period moves into a new calendar or holiday year. The
 * functions are independent steps that change the record in memory, and the caller decides when
 * each one runs. Benefit amounts are recognised by their value: a known old rate is replaced by
 * the new one, while other amounts are taken as the user's own and kept. Two steps can show a
 * message, so they need a user present.
 */
#include "pay/Aarsskifte.h"

#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "employees/CFerieAar.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <cmath>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{
// Monthly values of free telephone and the like in the rates of 2012 to 2023, and their
// values from 2024 and from 2025, per pay form: month, fourteen days, week.
struct MultimedieSatser
{
    // The columns run from oldest to newest, and each row holds the same yearly value split by pay
    // form.
    double tidligere[7];
    double aar2024;
    double aar2025;
};
// The first column is 2,500 a year: 208.33 times 12, 96.15 times 26 and 48.08 times 52. The
// amounts of the three rows do not overlap, so an amount alone reveals its pay form.
constexpr MultimedieSatser kMultimedieSatser[] = {
    {{208.33, 216.67, 225.00, 233.33, 241.67, 250.00, 258.33}, 266.67, 275.00},
    {{96.15, 100.00, 103.85, 107.69, 111.54, 115.38, 119.23}, 123.08, 126.92},
    {{48.08, 50.00, 51.92, 53.85, 55.77, 57.69, 59.62}, 61.54, 63.46},
};

// With brugdisp the disposition date decides the year. A period starting on 28 December 2023 and
// paid on 4 January 2024 then belongs to 2024, otherwise to 2023.
int KalenderaarAf(const CMedarbejderData& r, const Loenperiode& periode)
{
    return r.brugdisp ? periode.disp.GetYear() : periode.start.GetYear();
}

// Converts only when the amount is the standard one for the record's own pay form, for example 250
// to 208.33 for a month. Any other amount is kept, and the message asks the user to adjust it by
// hand.
void Konverter2012(CMedarbejderData& r)
{
    CBeloebFormat format;
    double ny = r.multimedie;
    if (format.IsEqual(r.multimedie, 250) && (r.afloen_periode == 0 || r.afloen_periode == 3))
        ny = 208.33;
    else if (format.IsEqual(r.multimedie, 115) && r.afloen_periode == 1)
        ny = 96.15;
    else if (format.IsEqual(r.multimedie, 58) && r.afloen_periode == 2)
        ny = 48.08;

    const std::string hvem = numre::FormatCprNr(r.cpr_nr) + "  " + r.navn;
    std::string besked;
    if (ny != r.multimedie)
    {
        // The text is built before the record is changed, because it quotes both the old and the
        // new amount.
        besked = platform::text::Format(
            "%s: Den tidligere værdi af multimedie (%s) er automatisk konverteret til værdi af "
            "fri telefon m.m. (%s).\nKonverteringen er baseret på at den årlige værdi af "
            "multimedie var 3.000,-, imens fri telefon m.m. er 2.500,- årligt.\n\nBeløbet kan "
            "ændres i feltet Fri telefon m.m. under fanebladet Løn.",
            hvem.c_str(), format.Format(r.multimedie).c_str(), format.Format(ny).c_str());
        r.multimedie = ny;
    }
    else
        besked = platform::text::Format(
            "%s: Værdien af multimedie er ikke konverteret til en passende værdi af fri "
            "telefon m.m.\nDette bør derfor gøres manuelt da værdi af multimedie var 3.000,- "
            "årligt, imens værdien af fri telefon m.m. er 2.500,- årligt.\n\nPunktet hedder "
            "Fri telefon m.m. og findes under fanebladet Løn.",
            hvem.c_str());
    ui::Message(besked, ui::Buttons::Ok, ui::Icon::Information, "Information");
}

void Konverter2014(CMedarbejderData& r)
{
    CBeloebFormat format;
    const double fra[] = {208.33, 96.15, 48.08};
    const double til[] = {216.67, 100.00, 50.00};
    for (int i = 0; i < 3; ++i)
        if (format.IsEqual(r.multimedie, fra[i]))
        {
            // Stops at the first match, so an amount is moved one step only.
            r.multimedie = til[i];
            return;
        }
}

// Expects a new year of 2024 or later. An old rate of 258.33 becomes 266.67 in 2024 and 275.00 in
// later years; amounts not in the table are left alone.
void KonverterFra2024(CMedarbejderData& r, int nytAar)
{
    CBeloebFormat format;
    for (const MultimedieSatser& satser : kMultimedieSatser)
    {
        for (double tidligere : satser.tidligere)
            if (format.IsEqual(r.multimedie, tidligere))
            {
                r.multimedie = nytAar == 2024 ? satser.aar2024 : satser.aar2025;
                return;
            }
        // The 2024 rate is outdated only from 2025 on; in 2024 itself it is already right.
        if (nytAar >= 2025 && format.IsEqual(r.multimedie, satser.aar2024))
        {
            r.multimedie = satser.aar2025;
            return;
        }
    }
}
} // namespace

namespace aarsskifte
{

// Goes by the end dates, unlike NytKalenderaar, so the two can react to different periods.
void NulstilAtp(CMedarbejderData& r, const Loenperiode& gammel, const Loenperiode& ny)
{
    if (ny.slut.GetYear() > gammel.slut.GetYear())
        r.ResetAtpTilDato();
}

void NytKalenderaar(CMedarbejdereTabel& tabel, CMedarbejderData& r, const Loenperiode& gammel,
                    const Loenperiode& ny)
{
    const int gammeltAar = KalenderaarAf(r, gammel);
    const int nytAar = KalenderaarAf(r, ny);
    // Moving within a year or back to an earlier one must not clear the year's totals.
    if (nytAar <= gammeltAar)
        return;
    tabel.ResetTilDato(r);

    if (gammeltAar <= 2009)
    {
        // From 2010 free telephone is valued as multimedia.
        if (gammeltAar == 2009 && r.fritlf > 0 && r.afloen_periode >= 0 && r.afloen_periode <= 3)
        {
            // The pay form is the index here, which is why the condition above limits it to 0 to
            // 3.
            const double satser[] = {250, 115, 58, 250};
            r.multimedie = satser[r.afloen_periode];
        }
        r.fritlf = 0;
    }
    if (gammeltAar == 2011 && r.multimedie > 0)
        Konverter2012(r);
    if (gammeltAar == 2013 && r.multimedie > 0)
        Konverter2014(r);
    // Comes last so it can build on the steps above: a monthly 250 moved from 2011 straight to
    // 2024 becomes 208.33 first and then 266.67.
    if (nytAar >= 2024 && r.multimedie > 0)
        KonverterFra2024(r, nytAar);
}

void SkiftFradragsart(CMedarbejderData& r)
{
    if (!r.antal_dag_fradrag)
        return;
    // The last day is not counted in the difference: 1 to 14 March gives 13 and so fourteen days,
    // 1 to 28 February gives 27 and so a month.
    const double dage = r.slutdato.GetOleDate() - r.startdato.GetOleDate();
    if (dage < 7)
        return;
    const int n = static_cast<int>(std::floor(dage));
    // Exactly one kind is set afterwards: week for 7 to 11, fourteen days for 12 to 24, month from
    // 25.
    r.antal_dag_fradrag = 0;
    r.antal_uge_fradrag = n < 12 ? 1 : 0;
    r.antal_14dage_fradrag = n >= 12 && n <= 24 ? 1 : 0;
    r.antal_md_fradrag = n >= 25 ? 1 : 0;
}

bool NytFerieaar(const CDateTime& gammelSlut, const CDateTime& nySlut)
{
    return CFerieAar::GetAfholdelsesaar(nySlut) > CFerieAar::GetAfholdelsesaar(gammelSlut);
}

// The old balance is read before its fields are overwritten. Only Yes carries it over; No and
// Cancel both let it lapse, and the new year's days are granted in any case.
void OverfoerFeriefridage(CMedarbejdereTabel& tabel, const CSettings& settings,
                          CMedarbejderData& r, const CDateTime& gammelSlut)
{
    CBeloebFormat format;
    double dage = 0;
    double beloeb = 0;
    const double saldo = r.GetFeriefridageNySaldoDage();
    if (saldo != 0
        && ui::Message(platform::text::Format("%s feriefridage blev ikke brugt i det gamle "
                                              "ferieår af %s, skal feriefridagene overflyttes?",
                                              format.FormatNoZeroDecimals(saldo).c_str(),
                                              r.navn.c_str()),
                       ui::Buttons::YesNoCancel, ui::Icon::Warning, "Advarsel")
               == ui::Answer::Yes)
    {
        dage = saldo;
        beloeb = r.GetFeriefridageNySaldoBeloeb();
    }
    r.feriefridageSaldoDage = r.feriefridagePrAar + dage;
    r.feriefridageSaldoBeloeb = 0;

    if (r.feriefridageOpsparPct > 0)
    {
        CMedarbejderData seneste;
        if (tabel.ReadLatestInFerieAar(r.se_nr, r.cpr_nr, gammelSlut, seneste))
        {
            // Dividing by the percent behind the holiday pay recovers the pay it was earned on.
            // With 25,000 at 12.5 percent and savings of 2.5 percent the value is 5,000. A percent
            // of zero is skipped to avoid dividing by it.
            const double pct =
                seneste.egen_ferie_pct != 0 ? seneste.egen_ferie_pct : settings.feriepenge_pct;
            if (pct > 0)
                r.feriefridageSaldoBeloeb =
                    RoundBeloeb(seneste.feriepenge_til_dato * r.feriefridageOpsparPct / pct);
        }
    }
    // Added after the calculation, which assigns the field and would otherwise wipe out the
    // carried amount.
    r.feriefridageSaldoBeloeb += beloeb;
    // With 7 days worth 6,300 both rates become 900. Without a positive number of days the old
    // rates stay.
    if (r.feriefridageSaldoDage > 0)
    {
        const double sats = RoundBeloeb(r.feriefridageSaldoBeloeb / r.feriefridageSaldoDage);
        r.feriefridageAfholdSats = sats;
        r.feriefridageUdbetalSats = sats;
    }
}

} // namespace aarsskifte
