/*
 * Moves income details between the pay-period records and the fields of a screen. Load formats the
 * values and derives from the dates which holiday field applies and whether the workplace box is
 * shown; Save parses the texts back. Load must come before Save on the same object, since Save
 * restores a hidden workplace value that Load remembered.
 */
#include "employees/CeIndkomstRegler.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/Tekster.h"
#include "platform/Text.h"

using platform::CDateTime;
namespace text = platform::text;

namespace
{

bool IsZero(const CDateTime& date)
{
    return !date.IsValid() || date.GetOleDate() == 0.0;
}

void SetTexts(EIndkomstFelter& f)
{
    if (f.ferieMode == 1)
    {
        f.gruppe = "Betalte feriedage";
        f.tekst1 = "Da medarbejderen er funktionær skal ferieberettiget løn benyttes til at "
                   "beregne brutto-feriepenge i indefrysningsåret 9999 (1.9.2019 - 31.8.2020).";
        f.tekst2 = "For at kunne beregne ferie med løn, så skal opsparede, betalte feriedage "
                   "angives, da de reducerer den ferieberettigede løn.";
        f.feltTekst = "Betalte feriedage afholdt i perioden";
    }
    else if (f.ferieMode == 2)
    {
        f.gruppe = "Bruttoferieindkomst";
        f.tekst1 = "Den almindelige bruttoferieindkomst (feriepenge før skat) for timelønnede "
                   "kender Mirvandtal. Men ved funktionærers afgang skal feriegodtgørelsen "
                   "opgøres og indsættes herunder.";
        f.tekst2 = "Benyt knappen \"Beregn feriegodtgørelse ved fratrædelse\" under Stamdata.";
        f.feltTekst = "Bruttoferieindkomst (feriepenge før skat) ved fratrædelsesberegning";
    }
}

} // namespace

int CeIndkomstRegler::FerieMode(int afloenForm, const CDateTime& slutdato)
{
    if (IsZero(slutdato))
        return 0;
    // The time of day is dropped so that the last day counts in full. With afloenForm 0, 31
    // October 2019 gives 1; with another form it gives 0. 31 August 2019 gives 2 whatever the
    // form, and 1 September 2020 gives 0.
    const CDateTime date = slutdato.DateOnly();
    if (afloenForm == 0 && date >= CDateTime(2019, 9, 1) && date <= CDateTime(2020, 8, 31))
        return 1;
    if (date < CDateTime(2019, 9, 1))
        return 2;
    return 0;
}

bool CeIndkomstRegler::ShowArbejdssted(const CDateTime& dispdato)
{
    // The last date shown is 31 October 2020; a missing or invalid date hides the workplace.
    return !IsZero(dispdato) && dispdato.DateOnly() < CDateTime(2020, 11, 1);
}

std::string CeIndkomstRegler::Barselskode(const std::string& comboText)
{
    // Takes the code from the front of the list text: "6750000005 xyz" gives "6750000005". Letters
    // among the first ten characters make the result empty, and Load shows an empty code as
    // kIngenBarsel.
    const std::string kode = text::Trim(text::Left(text::TrimLeft(comboText), 10));
    return tekster::IsDigits(kode) ? kode : std::string();
}

std::optional<std::string> CeIndkomstRegler::ReformatTimer(const std::string& timer)
{
    if (const auto tal = TimerArt().Tal(timer))
        return m_format.FormatTrimDecimals(*tal);
    return std::nullopt;
}

std::optional<std::string> CeIndkomstRegler::ReformatBeloeb(int ferieMode,
                                                            const std::string& beloeb)
{
    if (const auto tal = FerieArt(ferieMode).Tal(beloeb))
        return m_format.Format(*tal);
    return std::nullopt;
}

EIndkomstFelter CeIndkomstRegler::Load(const CMedarbejderData& r,
                                       const CMedarbejdereExtraData& x, bool editable,
                                       double atpTimer)
{
    EIndkomstFelter f;
    f.editable = editable;
    f.ingenForhold = x.ingenForholdTimerLoen;
    f.angivSelv = r.bangivlontimer;
    f.atpTimer = FormatTimer(atpTimer);
    f.egneTimer = FormatTimer(r.lontimer);
    if (r.barselskode.empty())
        f.barselskode = kIngenBarsel;
    else if (r.barselskode == "6750000005")
        f.barselskode = kLovbaseret;
    else
        f.barselskode = r.barselskode;
    f.pnummer = r.prodenhedsnr;
    f.arbejdsstedShown = ShowArbejdssted(r.dispdato);
    m_loadedArbejdssted = r.barbejdvaek;
    f.arbejdssted = r.barbejdvaek;
    f.ferieMode = FerieMode(r.afloen_form, r.slutdato);
    SetTexts(f);
    if (f.ferieMode == 1)
        f.ferieVaerdi = m_format.Format(x.betalteFerieDage);
    else if (f.ferieMode == 2)
        f.ferieVaerdi = m_format.Format(r.ekstraferieindkomst);
    return f;
}

void CeIndkomstRegler::Save(const EIndkomstFelter& f, CMedarbejderData& r,
                            CMedarbejdereExtraData& x, double atpTimer)
{
    x.ingenForholdTimerLoen = f.ingenForhold;
    r.bangivlontimer = f.angivSelv;
    // A text that does not fit its kind was refused where it was typed: the period keeps
    // its value.
    r.lontimer = f.angivSelv ? TimerArt().Tal(f.egneTimer).value_or(r.lontimer) : atpTimer;
    r.barselskode = Barselskode(f.barselskode);
    // A number that Kontroller objects to is not stored, and the period keeps the old one; an
    // accepted one is stored without surrounding spaces.
    if (!PNummerArt().Kontroller({}, f.pnummer))
        r.prodenhedsnr = text::Trim(f.pnummer);
    // A hidden workplace box cannot have been changed: the period keeps its value.
    r.barbejdvaek = f.arbejdsstedShown ? f.arbejdssted : m_loadedArbejdssted;
    const auto ferie = FerieArt(f.ferieMode).Tal(f.ferieVaerdi);
    // The amount that does not belong to the mode is cleared, so mode 0 clears both. The amount
    // that does belong is replaced only when its text could be parsed; otherwise the record keeps
    // its old value.
    if (f.ferieMode != 1)
        x.betalteFerieDage = 0.0;
    if (f.ferieMode != 2)
        r.ekstraferieindkomst = 0.0;
    if (f.ferieMode == 1 && ferie)
        x.betalteFerieDage = *ferie;
    else if (f.ferieMode == 2 && ferie)
        r.ekstraferieindkomst = *ferie;
}
