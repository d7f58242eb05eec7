#include "pay/CLoenBeregnerIntern.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/Datoer.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/Numre.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <cmath>
#include <string>
#include <tuple>

using platform::CDateTime;
using platform::CDateTimeSpan;

namespace loenberegning
{
double HalfUp(double x)
{
    return std::floor(x + 0.5);
}

double SkatteGrundlag(double x)
{
    return std::floor(x * 0.1) * 10.0;
}
} // namespace loenberegning

namespace
{
bool IsSet(const CDateTime& date)
{
    return date.GetOleDate() != 0.0;
}

/// The end of the special pension savings: periods mostly before it pay the SP
/// contribution. (Dates are made on use: the date layer's constants are not yet set up
/// while other files' statics are initialised.)
CDateTime SpSlut()
{
    return CDateTime(2004, 6, 1);
}

/// The first day a period may be computed from: the rules of earlier years (the SP
/// contribution on all pay, the old tax) are not the program's to pay by.
CDateTime FoersteBeregnedeDag()
{
    return CDateTime(2004, 1, 1);
}
} // namespace

CLoenBeregner::CLoenBeregner(CTillaegFradragTabel* tfTabel, CLoenDatabase* database,
                             const CSettings& settings)
    : m_tfTabel(tfTabel),
      m_extraTabel(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_firmaTabel(std::make_unique<CVirksomhedsdataTabel>(database)),
      m_settings(settings)
{
}

CLoenBeregner::~CLoenBeregner() = default;

void CLoenBeregner::RoundAmount(double& amount)
{
    amount = RoundBeloeb(amount);
}

void CLoenBeregner::SetPeriode(const CMedarbejderData& m)
{
    if (IsSet(m.startdato))
    {
        m_periodeStart = m.startdato;
        m_periodeSlut = m.slutdato;
        m_dispDato = m.dispdato;
        return;
    }
    // A record without dates is calculated for the pay period that begins this month.
    const CDateTime today = platform::clock::Today();
    const CDateTime first(today.GetYear(), today.GetMonth(), 1);
    m_periodeStart = first;
    m_periodeSlut = datoer::GetPeriodeSlut(first, m.afloen_periode).value_or(first);
    m_dispDato = m_periodeSlut;
}

void CLoenBeregner::FortaelUberegnet(const CMedarbejderData& m)
{
    // Told once for each period: a list reads the row again and again.
    std::string noegle = m.se_nr + " " + m.cpr_nr + " " + std::to_string(m.startdato.GetOleDate());
    if (!m_fortalt.insert(std::move(noegle)).second)
        return;
    const std::string aarsag = IsSet(m.slutdato)
                                   ? "programmet beregner kun løn for perioder fra 1. januar "
                                     "2004 og frem"
                                   : "perioden har ingen slutdato";
    platform::ui::Warning(platform::text::Format(
        "Lønperioden %s - %s for %s (CPR-nr %s) kan ikke beregnes, da %s. Beløbene er ikke "
        "ændret; ret periodens datoer.",
        m.startdato.Format("%d-%m-%Y").c_str(),
        IsSet(m.slutdato) ? m.slutdato.Format("%d-%m-%Y").c_str() : "(ingen slutdato)",
        m.navn.c_str(), numre::FormatCprNr(m.cpr_nr).c_str(), aarsag.c_str()));
}

bool CLoenBeregner::ReadLinjer(const CMedarbejderData& m,
                               const std::vector<CTillaegFradragData>* linjer, CTFCache* cache,
                               std::vector<CTillaegFradragData>& arbejde)
{
    arbejde.clear();
    if (cache != nullptr)
    {
        arbejde = cache->GetRun();
        return true;
    }
    if (linjer != nullptr)
    {
        arbejde = *linjer;
        return true;
    }
    // The record's own end date: a record without dates has its lines in the open
    // period, not under the period end the calculation assumes for it.
    return m_tfTabel == nullptr || m_tfTabel->ReadPeriod(m.cpr_nr, m.se_nr, m.slutdato, arbejde);
}

bool CLoenBeregner::IsSpPeriode() const
{
    const CDateTime spSlut = SpSlut();
    if (m_periodeSlut < spSlut)
        return true;
    if (m_periodeStart >= spSlut)
        return false;
    // A period across the end belongs to the side that holds more of its days.
    return (spSlut - m_periodeStart).GetDays() >= (m_periodeSlut - spSlut).GetDays();
}

int CLoenBeregner::SetAgeFlags(CMedarbejderData& m) const
{
    // ATP is paid from the 16th birthday up to the upper age, which was lifted in 2010.
    const int oevreAlder = m.atplivslang ? 65 : 67;
    const bool ubegraenset = m.GetDispSlutDato().GetYear() >= 2010;
    const auto slut = std::make_tuple(m.slutdato.GetYear(), m.slutdato.GetMonth(),
                                      m.slutdato.GetDay());
    const auto fyldt = [&](int alder) {
        return std::make_tuple(m.foedsel.GetYear() + alder, m.foedsel.GetMonth(),
                               m.foedsel.GetDay());
    };
    m.atp_beret = slut >= fyldt(16) && (ubegraenset || slut < fyldt(oevreAlder));
    const int aar = m.slutdato.GetYear() - m.foedsel.GetYear();
    m.mp_beret = aar >= 17 && aar <= 66 ? 1 : 0;
    return aar;
}

void CLoenBeregner::SeekCache(CTFCache& cache, const std::string& seNr,
                              const std::string& cprNr, const platform::CDateTime& slutdato)
{
    cache.Seek(seNr, cprNr, slutdato);
}

bool CLoenBeregner::DoCompute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                              CTFCache* cache)
{
    return Compute(m, linjer, cache, nullptr);
}

bool CLoenBeregner::Compute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                            CTFCache* cache, const CMedarbejdereExtraData& extra)
{
    return Compute(m, linjer, cache, &extra);
}

bool CLoenBeregner::Compute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                            CTFCache* cache, const CMedarbejdereExtraData* extra)
{
    // A row that could not be read (the lines, the extra record, the company) is not an
    // absent one: the amounts are computed, and the caller is told they are not to be kept.
    const platform::db::CDaoDatabase& db = m_firmaTabel->GetLoenDatabase()->GetDatabase();
    const unsigned long foer = db.ReadFailureCount();
    SetPeriode(m);
    // A dated period without an end date, or dated before the rules the program pays by,
    // would be paid by the rules of 1899: it is not computed, and its amounts stay as stored.
    if (IsSet(m.startdato)
        && (m_periodeStart < FoersteBeregnedeDag() || m_periodeSlut < FoersteBeregnedeDag()))
    {
        FortaelUberegnet(m);
        return false;
    }
    // A year after the years the ATP rates are known for is confirmed once by the user,
    // when a period of that year is computed; a record without dates is no period.
    if (IsSet(m.startdato))
        m_settings.satsRegister.BekraeftAtpAar(m_periodeStart.GetYear());
    std::vector<CTillaegFradragData> arbejde;
    const bool linjerLaest = ReadLinjer(m, linjer, cache, arbejde);

    Beregning b(m);
    // Without an extra record or a company row the defaults serve; one that could not be
    // read is seen by the failure count at the end.
    if (extra != nullptr)
        b.extra = *extra;
    else if (!m_extraTabel->ReadCurrent(m.se_nr, m.cpr_nr, b.extra))
        b.extra = CMedarbejdereExtraData();
    if (!m_firmaTabel->ReadBySeNr(m.se_nr, &b.firma))
        b.firma = CFirmaData();
    b.spPeriode = IsSpPeriode();
    b.egenUdbetaler = b.extra.feriepengeUdbetaler == "egen";
    b.fridageAfholdt = RoundBeloeb(m.feriefridageAfholdSats * m.feriefridageAfholdDage);
    b.fridageUdbetalt = RoundBeloeb(m.feriefridageUdbetalSats * m.feriefridageUdbetalDage);

    m.fv_til_pens_periode = 0;
    m.sh_til_pens_periode = 0;
    if (m.brugtimer)
        m.atp_aud_timer = m.antal_timer;
    m.mpsyg_grund = 0;

    Linjesummer& s = b.linjer;
    for (const CTillaegFradragData& linje : arbejde)
    {
        if (linje.kode < 1 || linje.kode > 4)
            continue;
        const double total = RoundBeloeb(linje.total);
        s.kode[static_cast<std::size_t>(linje.kode)] += total;
        if (linje.kode == 1)
        {
            if (!linje.bAmbi)
                s.ejAmbi += total;
            if (!linje.bPens)
                s.ejPens += total;
            if (linje.bFast)
                s.fast += total;
            if (linje.bSygedagp)
                m.mpsyg_grund += total;
            if (linje.bATP && m.brugtimer)
                m.atp_aud_timer += linje.antal;
        }
        // Deductions before tax reduce the bases their flags name.
        const double fortegn = linje.kode == 1 ? 1.0 : linje.kode == 2 ? -1.0 : 0.0;
        if (linje.bFerie)
            s.ferie += fortegn * total;
        if (linje.bSH)
            s.sh += fortegn * total;
        if (linje.bFritvalg)
            s.fritvalg += fortegn * total;
    }

    if (!m.bangivlontimer)
        m.lontimer = m.atp_aud_timer;
    if (m.fritvalg_atptimer)
        m.fritvalg_timer = m.atp_aud_timer;
    m.frikort_rest = m.frikort_rest_sidste_periode;
    m.sh_ubeskat_mp = 0;
    m.sh_beskat_mp = 0;
    m.mp = 0;
    m.mpf = 0;
    m.mpsyg = 0;
    m.ferie_lon = 0;

    m.time_lon = RoundBeloeb(m.antal_timer * m.time_sats);
    m.ferie_lon = RoundBeloeb(m.fast_lon + m.time_lon + s.kode[1] + m.akkord_lon - s.kode[2] +
                              m.dagpenge + m.kostlogi + m.fribil + m.multimedie + m.sundhed +
                              m.a_conto - m.fradrag_a_conto + b.fridageUdbetalt +
                              b.fridageAfholdt);

    ComputeAtp(m);

    if (b.spPeriode)
    {
        if (m.mpsyg_grund != 0.0)
        {
            // Sick pay that makes up the whole pay is reduced by the ATP paid of it.
            const double grundlag =
                m.mpsyg_grund == m.ferie_lon ? m.mpsyg_grund - m.atp : m.mpsyg_grund;
            m.mpsyg = RoundBeloeb(grundlag * 0.01);
        }
        else
            m.mpsyg = 0;
    }

    ComputeFeriepenge(b);
    ComputeSh(b);
    ComputeFritvalg(b);
    ComputePension(b);
    ComputeStoreBededag(b);
    ComputeSkat(b);
    ComputeUdbetaling(b);
    m.ComputeTilDato();
    return linjerLaest && db.ReadFailureCount() == foer;
}

void CLoenBeregner::ComputeAtp(CMedarbejderData& m) const
{
    const std::size_t klasse =
        m.atpsats >= 0 && m.atpsats <= 3 ? static_cast<std::size_t>(m.atpsats) : 0;
    // The set in force when the period starts; without the dated sets, the settings' two.
    const DateretSats* dateret = m_settings.satsRegister.Find(static_cast<int>(klasse),
                                                              m_periodeStart);
    const CSatsTabel& satser = dateret != nullptr ? dateret->satser
                               : m_periodeStart >= m_settings.atp_fra
                                   ? m_settings.atp_satser[klasse]
                                   : m_settings.atp_satser_gl[klasse];
    const double timer = m.atp_aud_timer;
    const auto band = [&](std::size_t first, double b1, double b2, double b3) {
        return timer >= b1   ? satser[first]
               : timer >= b2 ? satser[first + 1]
               : timer >= b3 ? satser[first + 2]
                             : satser[first + 3];
    };
    switch (m.afloen_periode)
    {
    case 0:
        m.atp = band(0, 117, 78, 39);
        break;
    case 1:
        m.atp = band(4, 54, 36, 18);
        break;
    case 2:
        m.atp = band(8, 27, 18, 9);
        break;
    case 3:
        // A casual worker pays by the hour, at most a full month's contribution.
        m.atp = std::min(satser[12] * timer, satser[0]);
        break;
    default:
        m.atp = 0;
        break;
    }
    m.sygeatp = 0;
    m.sygeatp_timer = 0;
    if (!m.atp_beret)
        m.atp = 0;
    m.atp = RoundBeloeb(m.atp);
}
