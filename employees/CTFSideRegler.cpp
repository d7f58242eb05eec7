/*
 * Decides what the line page shows for the four line kinds: names, list entries, insert places,
 * and which flags appear and can be changed. The functions work from their arguments alone.
 * Standard derives an employee's defaults, and FlagVisning combines them with the line's kind.
 */
#include "employees/CTFSideRegler.h"

#include "employees/CTillaegFradragData.h"

#include "data/CMedarbejderData.h"

namespace
{
// InsertPosition recognises entries by these texts, so none may be the start of another.
constexpr const char* kNavne[4] = {"Tillæg før skat", "Fradrag før skat", "Tillæg efter skat",
                                   "Fradrag efter skat"};

void Set(TFFlagVisning& v, TFFlag flag, bool vist, bool aktiv)
{
    v.vist[static_cast<std::size_t>(flag)] = vist;
    // A hidden flag is never active, whatever the caller passes.
    v.aktiv[static_cast<std::size_t>(flag)] = vist && aktiv;
}
} // namespace

std::string CTFSideRegler::KodeNavn(int kode)
{
    return kode >= 1 && kode <= 4 ? kNavne[kode - 1] : "";
}

std::string CTFSideRegler::Entry(const CTillaegFradragData& line, bool colon)
{
    return KodeNavn(line.kode) + (colon ? ":" : "") + "\t" + line.text;
}

int CTFSideRegler::InsertPosition(const std::vector<std::string>& entries, int kode)
{
    int position = 0;
    // Only the start of an entry is compared, so a colon or the line's text does not matter. With
    // entries of kinds 1, 2, 3, kind 2 gives position 2; with no kind that low the result is 0.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (int k = 1; k <= kode && k <= 4; ++k)
            if (entries[i].rfind(kNavne[k - 1], 0) == 0)
                position = static_cast<int>(i) + 1;
    return position;
}

TFFlagVisning CTFSideRegler::FlagVisning(int kode, const TFStandard& standard, bool sygedagp,
                                         bool kunTotal, bool enabled)
{
    TFFlagVisning v;
    const bool k1 = kode == 1;
    const bool k12 = kode == 1 || kode == 2;
    v.overskrift = k12;
    v.overskriftTekst = kode == 2 ? "Beløbet nedskriver:" : "Af beløbet beregnes:";
    v.ferieberettigetTekst = kode == 2 ? "Reducerer ferieberettiget løn (kun effekt i 2019/20)"
                                       : "Indgår i ferieberettiget løn (kun effekt i 2019/20)";
    Set(v, TFFlag::Pens, k1, enabled);
    // For sickness benefit the flag stays visible but cannot be changed.
    Set(v, TFFlag::Ambi, k1 && standard.am, enabled && !sygedagp);
    Set(v, TFFlag::SH, k12, enabled);
    Set(v, TFFlag::Ferie, k12, enabled);
    Set(v, TFFlag::Fritvalg, k12, enabled);
    Set(v, TFFlag::Sygedagp, k1, enabled);
    // A line with a total alone has no count to add to the ATP hours.
    Set(v, TFFlag::ATP, k1 && !kunTotal, enabled);
    Set(v, TFFlag::Ferieberettiget, k12 && standard.ferieberettiget, enabled);
    return v;
}

TFStandard CTFSideRegler::Standard(const CMedarbejderData& m)
{
    TFStandard s;
    s.ferie = m.ferie_af_fast || m.ferie_af_time || m.ferie_af_akkord;
    s.sh = m.sh_af_fast || m.sh_af_time || m.sh_af_akkord;
    s.atp = m.brugtimer;
    s.fritvalg = m.fritvalg_pct != 0.0;
    s.am = m.PaysAmbi();
    // An open period counts as inside the window. Otherwise the month of the period end decides:
    // 30 September 2019 and 31 August 2020 are inside, 31 August 2019 is not.
    bool overgang = m.slutdato.GetOleDate() == 0.0;
    if (!overgang)
    {
        const int y = m.slutdato.GetYear();
        const int mo = m.slutdato.GetMonth();
        overgang = (y == 2019 && mo >= 9) || (y == 2020 && mo <= 8);
    }
    s.ferieberettiget = m.afloen_form == 0 && overgang;
    return s;
}

const char* CTFSideRegler::FlagLabel(TFFlag flag)
{
    // The order has to follow the values of TFFlag, which index the array.
    static const char* const kLabels[TFFlagVisning::kAntal] = {
        "Pensi&on",
        "Arbejds&markedsbidrag",
        "SH",
        "Feriepenge",
        "Fritvalgskonto",
        "Beløbet er sygedagpenge",
        "Antal-feltet indgår i ATP-timer",
        "Indgår i ferieberettiget løn (kun effekt i 2019/20)"};
    return kLabels[static_cast<std::size_t>(flag)];
}

std::string CTFSideRegler::FastTekst(int kode)
{
    // Any other code, even one outside 1 to 4, gives the addition text.
    return kode == 2 || kode == 4 ? "Fast fradrag" : "Fast tillæg";
}
