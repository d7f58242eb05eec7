/*
 * Holds a working copy of the rate sets while a user edits them, and gives back the edited copy.
 * The constructor may add a proposed set per scheme, sorts the sets, and then keeps a second copy
 * as the state shown. Ny and Gl hand out pointers into the working copy, so edits go straight into
 * it. Resultat compares the two copies index by index, which requires that no set is added,
 * removed or moved after construction.
 */
#include "payments/CSatsRedigering.h"

#include "data/FeltArt.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <algorithm>

using platform::CDateTime;

namespace
{

constexpr const char* kBrugerKilde = "Indtastet af brugeren %s";

} // namespace

CSatsRedigering::CSatsRedigering(const CSatsRegister& register_, bool atp, int nytAar)
    : m_atp(atp), m_satser(register_.Alle())
{
    if (nytAar > 0)
    {
        // A scheme gets a proposal only when its newest set starts before the year. With nytAar
        // 2025, a newest set from 2024 is copied to 1 January 2025 with id 0; one that already
        // starts in 2025 adds nothing.
        for (int k = ForsteOrdning(); k <= SidsteOrdning(); ++k)
            if (const DateretSats* ny = register_.Nyeste(k); ny != nullptr &&
                                                               ny->fra.GetYear() < nytAar)
                m_satser.push_back({0, k, CDateTime(nytAar, 1, 1), nytAar, ny->satser, ""});
        // The proposals were appended last, but Nyeste searches from the back and needs the dates
        // ascending within each scheme.
        std::stable_sort(m_satser.begin(), m_satser.end(), [](const auto& a, const auto& b) {
            return a.ordning != b.ordning ? a.ordning < b.ordning : a.fra < b.fra;
        });
    }
    m_original = m_satser;
    if (const DateretSats* ny = Nyeste(ForsteOrdning()))
    {
        // The first scheme's date and year stand for all the schemes on screen; SaetFraOgKendtTil
        // later writes one common value to them.
        m_fra = ny->fra;
        m_kendtTil = ny->kendtTil;
    }
}

DateretSats* CSatsRedigering::Nyeste(int ordning, int trinTilbage)
{
    // The countdown runs only for sets of the wanted scheme, because && stops at the others: 0
    // gives the newest, 1 the one before it.
    for (auto it = m_satser.rbegin(); it != m_satser.rend(); ++it)
        if (it->ordning == ordning && trinTilbage-- == 0)
            return &*it;
    return nullptr;
}

CSatsTabel* CSatsRedigering::Ny(int ordning)
{
    DateretSats* s = Nyeste(ordning);
    return s != nullptr ? &s->satser : nullptr;
}

CSatsTabel* CSatsRedigering::Gl(int ordning)
{
    DateretSats* s = Nyeste(ordning, 1);
    return s != nullptr ? &s->satser : nullptr;
}

bool CSatsRedigering::SaetFraOgKendtTil(const CDateTime& fra, int kendtTil, std::string& fejl)
{
    // Every scheme is checked before the first one is changed, so a refusal leaves all dates and
    // years as they were.
    for (int k = ForsteOrdning(); k <= SidsteOrdning(); ++k)
    {
        const DateretSats* gl = Nyeste(k, 1);
        // The previous set keeps the periods before the new date: the date may move, but
        // never onto or before the previous set's own date.
        if (gl != nullptr && !(gl->fra < fra))
        {
            fejl = platform::text::Format(
                "Datoen skal ligge efter de gamle satsers dato (%s).",
                gl->fra.Format("%d-%m-%Y").c_str());
            return false;
        }
    }
    if (kendtTil < fra.GetYear())
    {
        fejl = platform::text::Format("Satserne skal være kendt mindst til og med %d.",
                                      fra.GetYear());
        return false;
    }
    for (int k = ForsteOrdning(); k <= SidsteOrdning(); ++k)
        if (DateretSats* ny = Nyeste(k))
        {
            ny->fra = fra;
            ny->kendtTil = kendtTil;
        }
    m_fra = fra;
    m_kendtTil = kendtTil;
    return true;
}

std::vector<DateretSats> CSatsRedigering::Resultat() const
{
    std::vector<DateretSats> resultat = m_satser;
    const std::string idag = platform::clock::Now().Format("%d-%m-%Y");
    for (std::size_t i = 0; i < resultat.size(); ++i)
    {
        DateretSats& s = resultat[i];
        // A proposed set has an empty source and is therefore stamped even when its rates were
        // left untouched. A change of date or known-through year alone keeps the old source.
        const bool aendret = i >= m_original.size() || s.satser != m_original[i].satser ||
                             s.kilde.empty();
        if (aendret)
            s.kilde = platform::text::Format(kBrugerKilde, idag.c_str());
    }
    return resultat;
}

std::optional<double> CSatsRedigering::LaesBeloeb(const std::string& text)
{
    // Read as the rate's amount field reads it; a blank field holds no rate.
    if (platform::text::Trim(text).empty())
        return std::nullopt;
    return CFeltArt::Beloeb().Tal(text);
}
