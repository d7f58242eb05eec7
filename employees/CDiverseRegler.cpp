/*
 * Turns an employee record into the contents of the S&H and daily-benefits page and back, and
 * answers the page's questions about rates, day counts and benefit codes. Load fills the fields
 * and lets ShowComputed supply the balances and SH amounts, a step that can also run alone on a
 * calculated record. TakeShChoices moves just the SH amounts and sh2opsp into a record, with
 * negatives cut to 0, while Save writes the page's fields and hands the amounts to ParseInto
 * without that cut.
 */
#include "employees/CDiverseRegler.h"

#include "data/CMedarbejderData.h"
#include "platform/Text.h"

#include <cstdlib>

using platform::CDateTime;

namespace
{

// One row of the benefit table, tying a list position to its code, list text, default text and the
// record member that holds the amount.
struct Gode
{
    int kode;
    const char* liste;
    const char* standard;
    // Null in row 0, so it may be followed only for positions 1 to 5.
    double CMedarbejderData::*felt;
};

// The order here is the order of the list the user sees. The loops and range tests below use the
// bound 5 directly, so a new row means changing them too.
const Gode kGoder[] = {
    {0, "Intet valgt", "", nullptr},
    {50, "50 Værdi fri helårsbolig", "Værdi af fri helårsbolig", &CMedarbejderData::felt50},
    {51, "51 Værdi fri sommerbolig", "Værdi af fri sommerbolig", &CMedarbejderData::felt51},
    {52, "52 Værdi fri lystbåd", "Værdi af fri lystbåd", &CMedarbejderData::felt52},
    {53, "53 Værdi fri medie-/radiolicens", "Værdi af fri medie-/radiolicens",
     &CMedarbejderData::felt53},
    {55, "55 Værdi andre personalegoder", "Værdi af andre personalegoder",
     &CMedarbejderData::felt55},
};

/// The daily rates of the years, newest last; later years take the last.
struct Sats
{
    int aar;
    int dag;
    int halvdag;
};
// Must ascend by year, because Dagsatser takes the first row that fits. The last row is also
// addressed as kSatser[5], an index that has to follow when a year is added.
const Sats kSatser[] = {{2020, 881, 441}, {2021, 892, 446}, {2022, 893, 447},
                        {2023, 911, 456}, {2024, 940, 470}, {2025, 973, 487}};


} // namespace

std::pair<int, int> CDiverseRegler::Dagsatser(const CDateTime& dispdato)
{
    // Without a usable date the newest rates apply.
    if (!dispdato.IsValid() || dispdato.GetOleDate() == 0.0)
        return {kSatser[5].dag, kSatser[5].halvdag};
    const int aar = dispdato.GetYear();
    // The first year not before aar wins: 2022 gives 893 and 447, and a year before 2020 gets the
    // 2020 rates. A year after 2025 runs through the loop to the last row.
    for (const Sats& sats : kSatser)
        if (aar <= sats.aar)
            return {sats.dag, sats.halvdag};
    return {kSatser[5].dag, kSatser[5].halvdag};
}

std::string CDiverseRegler::SatsTekst(const CDateTime& dispdato)
{
    const auto [dag, halvdag] = Dagsatser(dispdato);
    return "Pr. dag: " + std::to_string(dag) + "   Halvdag: " + std::to_string(halvdag);
}

const std::vector<std::string>& CDiverseRegler::GodeListe()
{
    static const std::vector<std::string> liste = [] {
        std::vector<std::string> l;
        for (const Gode& gode : kGoder)
            l.emplace_back(gode.liste);
        return l;
    }();
    return liste;
}

int CDiverseRegler::GodeKode(int index)
{
    return index >= 1 && index <= 5 ? kGoder[index].kode : 0;
}

// A code outside the table, such as 54, gives position 0, the row for no choice.
int CDiverseRegler::GodeIndex(int kode)
{
    for (int i = 1; i <= 5; ++i)
        if (kGoder[i].kode == kode)
            return i;
    return 0;
}

std::string CDiverseRegler::GodeStandardTekst(int index)
{
    return index >= 1 && index <= 5 ? kGoder[index].standard : "";
}

std::optional<int> CDiverseRegler::Antal(const std::string& text)
{
    if (const auto antal = AntalArt().Tal(text))
        return static_cast<int>(*antal);
    return std::nullopt;
}

std::optional<std::string> CDiverseRegler::Reformat(const std::string& text)
{
    if (const auto beloeb = BeloebArt().Tal(text))
        return m_format.Format(*beloeb);
    return std::nullopt;
}

DiverseFelter CDiverseRegler::Load(const CMedarbejderData& r, bool editable)
{
    DiverseFelter f;
    f.editable = editable;
    f.periodeAntal = r.ndagp;
    f.foerAntal = r.ndagp_til_dato;
    f.satser = SatsTekst(r.dispdato);
    f.dagpenge = m_format.Format(r.dagpenge);
    f.dagptxt = r.dagptxt;
    f.sh2opsp = r.sh2opsp;
    ShowComputed(r, f);
    const int koder[] = {r.gode1felt, r.gode2felt};
    const std::string* tekster[] = {&r.gode1text, &r.gode2text};
    for (std::size_t i = 0; i < 2; ++i)
    {
        GodeRaekke& raekke = f.goder[i];
        raekke.index = GodeIndex(koder[i]);
        raekke.text = *tekster[i];
        // Position 0 has no record member to read, so its amount stays empty.
        if (raekke.index != 0)
            raekke.beloeb = m_format.Format(r.*kGoder[raekke.index].felt);
    }
    return f;
}

void CDiverseRegler::ShowComputed(const CMedarbejderData& r, DiverseFelter& f)
{
    // The balances are the record's computed members (row reader and calculation).
    f.sygedagpenge = m_format.Format(r.mpsyg_grund);
    f.shSaldo = m_format.Format(r.sh_til_dato);
    f.shBeskatSaldo = m_format.Format(r.sh_beskat_til_dato);
    f.shTilBeskat = m_format.Format(r.sh_ubeskat_til_beskat);
    f.shTilOpsparing = m_format.Format(r.sh_til_beskat);
    f.shBeskatTilUdbetaling = m_format.Format(r.sh_beskat_til_udbetaling);
}

void CDiverseRegler::TakeShChoices(const DiverseFelter& f, CMedarbejderData& r)
{
    auto positive = [&](const std::string& text) {
        const double x = m_format.Parse(text);
        return x < 0.0 ? 0.0 : x;
    };
    r.sh_ubeskat_til_beskat = positive(f.shTilBeskat);
    r.sh_til_beskat = positive(f.shTilOpsparing);
    r.sh_beskat_til_udbetaling = positive(f.shBeskatTilUdbetaling);
    r.sh2opsp = f.sh2opsp;
}

void CDiverseRegler::Save(const DiverseFelter& f, CMedarbejderData& r)
{
    r.ndagp = f.periodeAntal;
    r.ndagp_til_dato = f.foerAntal;
    m_format.ParseInto(f.dagpenge, r.dagpenge);
    r.dagptxt = platform::text::Left(f.dagptxt, 50);
    m_format.ParseInto(f.shTilBeskat, r.sh_ubeskat_til_beskat);
    r.sh2opsp = f.sh2opsp;
    m_format.ParseInto(f.shTilOpsparing, r.sh_til_beskat);
    m_format.ParseInto(f.shBeskatTilUdbetaling, r.sh_beskat_til_udbetaling);
    // The five amounts are cleared before the rows write theirs, so a benefit the user has
    // replaced does not keep its old amount. Changing a row from code 50 to 52 thus leaves felt50
    // at 0.
    for (int i = 1; i <= 5; ++i)
        r.*kGoder[i].felt = 0.0;
    r.gode1text = platform::text::Left(f.goder[0].text, 100);
    r.gode1felt = GodeKode(f.goder[0].index);
    if (r.gode1felt != 0)
        m_format.ParseInto(f.goder[0].beloeb, r.*kGoder[f.goder[0].index].felt);
    // The text is stored even when the code is dropped below. With both rows on position 2,
    // gode1felt becomes 51 and gode2felt stays 0.
    r.gode2text = platform::text::Left(f.goder[1].text, 100);
    r.gode2felt = 0;
    // The amounts are kept per code: a second row on the first row's code stores nothing.
    if (f.goder[1].index != f.goder[0].index)
    {
        r.gode2felt = GodeKode(f.goder[1].index);
        if (r.gode2felt != 0)
            m_format.ParseInto(f.goder[1].beloeb, r.*kGoder[f.goder[1].index].felt);
    }
}

// Suggests the count times the full-day rate: 3 days with a date in 2024 give 3 * 940 = 2820,
// formatted. An amount other than zero comes back as typed, and so does the text when the count is
// zero or negative.
std::string CDiverseRegler::DagpengeForslag(int antal, const std::string& beloeb,
                                            const CDateTime& dispdato)
{
    if (antal <= 0 || m_format.Parse(beloeb) != 0.0)
        return beloeb;
    return m_format.Format(static_cast<double>(antal) * Dagsatser(dispdato).first);
}
