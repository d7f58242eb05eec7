/*
 * Keeps the dated rate sets in one list and finds the set for a date, the newest ones and the last
 * known year. The lookups rely on the order by scheme and date that Set gives the list. Leverede
 * makes the shipped sets out of the default settings, and TilSettings turns the two newest of each
 * scheme back into settings.
 */
#include "data/CSatsRegister.h"

#include "data/CSettings.h"

#include <algorithm>

using platform::CDateTime;

namespace
{

constexpr const char* kKildeAtp2016 =
    "ATP-bidrag 1. januar 2016 - 31. december 2023: fuldtid 284,00 kr. pr. måned i alt "
    "(A-sats). Kilde: ATP, atp.dk, satser for ATP-bidrag";
constexpr const char* kKildeAtp2024 =
    "ATP-bidrag fra 1. januar 2024: fuldtid 297,00 kr. pr. måned i alt (A-sats). Kilde: ATP, "
    "atp.dk, satser for ATP-bidrag";
constexpr const char* kKildeDaBarselGl =
    "DA-Barsel-bidrag før 1. juli 2024, som programmet hidtil har haft dem. Kilde: DA Barsel";
constexpr const char* kKildeDaBarsel2024 =
    "DA-Barsel-bidrag fra 1. juli 2024. Kilde: DA Barsel, barsel.dk";

bool Foer(const DateretSats& a, const DateretSats& b)
{
    return a.ordning != b.ordning ? a.ordning < b.ordning : a.fra < b.fra;
}

} // namespace

std::vector<DateretSats> CSatsRegister::Leverede()
{
    // The amounts come from the default settings, so they are kept in one place only.
    CSettings d;
    d.SetDefaults();
    std::vector<DateretSats> satser;
    for (int k = kSatsAtpA; k <= kSatsAtpD; ++k)
    {
        const auto i = static_cast<std::size_t>(k);
        satser.push_back({0, k, CDateTime(2016, 1, 1), 2023, d.atp_satser_gl[i], kKildeAtp2016});
        satser.push_back({0, k, d.atp_fra, 2024, d.atp_satser[i], kKildeAtp2024});
    }
    satser.push_back(
        {0, kSatsDaBarsel, CDateTime(2005, 7, 1), 2024, d.daBarsel_satser_gl, kKildeDaBarselGl});
    satser.push_back(
        {0, kSatsDaBarsel, d.daBarsel_fra, 2024, d.daBarsel_satser, kKildeDaBarsel2024});
    return satser;
}

void CSatsRegister::Set(std::vector<DateretSats> satser)
{
    // Stable, so that of two sets with the same scheme and date the one given last stays last.
    std::stable_sort(satser.begin(), satser.end(), Foer);
    m_satser = std::move(satser);
}

const DateretSats* CSatsRegister::Find(int ordning, const CDateTime& dato) const
{
    const DateretSats* fundet = nullptr;
    for (const DateretSats& s : m_satser)
    {
        // The last set that has begun wins. With sets from 2016 and 2024, a date in 2023 gives the
        // first and 1 January 2024 the second.
        if (s.ordning != ordning)
            continue;
        // The oldest set holds for every earlier date.
        if (fundet == nullptr || s.fra <= dato)
            fundet = &s;
    }
    return fundet;
}

const DateretSats* CSatsRegister::Nyeste(int ordning, int trinTilbage) const
{
    // Steps are counted only on sets of the scheme, as the scheme is tested first.
    for (auto it = m_satser.rbegin(); it != m_satser.rend(); ++it)
        if (it->ordning == ordning && trinTilbage-- == 0)
            return &*it;
    return nullptr;
}

int CSatsRegister::KendtTil(bool atp) const
{
    int kendt = 0;
    bool first = true;
    const int fra = atp ? kSatsAtpA : kSatsDaBarsel;
    const int til = atp ? kSatsAtpD : kSatsDaBarsel;
    for (int k = fra; k <= til; ++k)
        if (const DateretSats* s = Nyeste(k))
        {
            // The weakest class decides: 2024, 2024 and 2023 give 2023. A class without sets is
            // passed over, and with none at all the result is 0.
            kendt = first ? s->kendtTil : std::min(kendt, s->kendtTil);
            first = false;
        }
    return kendt;
}

bool CSatsRegister::BekraeftAtpAar(int year) const
{
    if (Empty() || !m_ukendtAar || year <= KendtTil(true))
        return true;
    // Asked once per year in a run: a year left unknown is not asked about again.
    if (!m_spurgteAar.insert(year).second)
        return false;
    return m_ukendtAar(year);
}

void CSatsRegister::TilSettings(CSettings& settings) const
{
    for (int k = kSatsAtpA; k <= kSatsAtpD; ++k)
    {
        const auto i = static_cast<std::size_t>(k);
        if (const DateretSats* ny = Nyeste(k))
        {
            settings.atp_satser[i] = ny->satser;
            settings.atp_fra = ny->fra;
            // With a single set, both tables get its amounts.
            const DateretSats* gl = Nyeste(k, 1);
            settings.atp_satser_gl[i] = gl != nullptr ? gl->satser : ny->satser;
        }
    }
    if (const DateretSats* ny = Nyeste(kSatsDaBarsel))
    {
        settings.daBarsel_satser = ny->satser;
        settings.daBarsel_fra = ny->fra;
        const DateretSats* gl = Nyeste(kSatsDaBarsel, 1);
        settings.daBarsel_satser_gl = gl != nullptr ? gl->satser : ny->satser;
    }
}
