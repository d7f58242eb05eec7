#include "pay/CLoenperiode.h"

#include "data/FeltArt.h"
#include "data/Laesefejl.h"

#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "data/TabelRows.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeDatoer.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <cstdlib>

using platform::CDateTime;
using platform::CDateTimeSpan;
namespace ui = platform::ui;

namespace
{
// Pay forms (afloen_periode).
constexpr int kMaaned = 0;
constexpr int kFjortenDage = 1;
constexpr int kUge = 2;

// A start date this many years or more from the current one is taken for a typing error.
constexpr int kMaxAarFrem = 10;
// Whole periods OnStartDateChanged steps at most: ten years of one-day periods.
constexpr int kMaxSkridt = 10 * 366;

bool IsZero(const CDateTime& date)
{
    return date.GetOleDate() == 0.0;
}

CDateTime FoersteINaesteMaaned(const CDateTime& date)
{
    return date.GetMonth() == 12 ? CDateTime(date.GetYear() + 1, 1, 1)
                                 : CDateTime(date.GetYear(), date.GetMonth() + 1, 1);
}

// One month on from the date. From day fraDag on, the result lies as far before the end of
// its month as the date did before the end of its own (31 January gives the last day of
// February); before it, the result is the same day of the next month.
CDateTime MaanedFrem(const CDateTime& date, int fraDag)
{
    if (date.GetDay() >= fraDag)
    {
        const CDateTime naeste = FoersteINaesteMaaned(date);
        const double k = naeste.GetOleDate() - date.DateOnly().GetOleDate();
        return FoersteINaesteMaaned(naeste) - CDateTimeSpan(k);
    }
    const CDateTime naeste = FoersteINaesteMaaned(date);
    return CDateTime(naeste.GetYear(), naeste.GetMonth(), date.GetDay());
}

// The name on the employee's current row, read without the rest of the row (a whole row
// is recalculated when read, and the dialog lists every employee of a run).
bool LaesNavn(CMedarbejdereTabel& tabel, const std::string& seNr, const std::string& cprNr,
              std::string& navn)
{
    return tabelrows::ReadFirst(
        tabel,
        tabel.TableSql("select navn from %s where cpr_nr = ? and se_nr = ? and nyeste = -1"),
        {cprNr, seNr}, [&] { navn = tabel.Recordset().GetFieldValue("navn").AsText(); });
}

// Days a period of the pay form adds to its first day; -1 for a month.
double PeriodeLaengde(int afloenPeriode)
{
    switch (afloenPeriode)
    {
    case kMaaned:
        return -1;
    case kFjortenDage:
        return 13;
    case kUge:
        return 6;
    default:
        return 0;
    }
}
} // namespace

CLoenperiode::CLoenperiode(CLoenDatabase* database, const CSettings& settings,
                           const Loenperiode& current, std::string seNr,
                           std::vector<std::string> cprNumre, bool nyPeriode)
    : m_database(database),
      m_settings(settings),
      m_current(current),
      m_seNr(std::move(seNr)),
      m_cprNumre(std::move(cprNumre)),
      m_nyPeriode(nyPeriode),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database))
{
}

CLoenperiode::~CLoenperiode() = default;

std::string CLoenperiode::FormatDato(const CDateTime& date)
{
    return IsZero(date) ? std::string() : SkaermDato(date);
}

std::array<std::string, 3> CLoenperiode::GetCurrentTexts() const
{
    return {IsZero(m_current.start) ? "Ingen startdato" : FormatDato(m_current.start),
            IsZero(m_current.slut) ? "Ingen slutdato" : FormatDato(m_current.slut),
            IsZero(m_current.disp) ? "Ingen dispositionsdato" : FormatDato(m_current.disp)};
}

std::string CLoenperiode::GetEmployeeLabel() const
{
    if (IsSeveral())
        return platform::text::Format("%d medarbejdere behandles på en gang:",
                                      static_cast<int>(m_cprNumre.size()));
    return "Medarbejder:";
}

std::string CLoenperiode::GetNewPeriodLabel() const
{
    return m_nyPeriode ? "Ny lønperiode:" : "Nye datoer for perioden:";
}

std::string CLoenperiode::GetTitle() const
{
    return m_nyPeriode ? "Angiv lønperiode" : "Ændr nuværende periodes datoer";
}

bool CLoenperiode::Setup()
{
    m_useDatePickers = CSettingsExtraTabel(m_database).UseDatePickers();

    m_linjer.clear();
    m_visteAnsatte = {m_current, {}, {}};
    // Where the record of changes stood before any employee is read.
    try
    {
        m_visteAnsatte.stand = platform::db::LaesStand(m_database->GetDatabase());
    }
    catch (const platform::db::CDaoException&)
    {
        ui::Warning(laesefejl::kMedarbejdere);
        return false;
    }
    const std::size_t antal = IsSeveral() ? m_cprNumre.size() : std::min<std::size_t>(1, m_cprNumre.size());
    for (std::size_t i = 0; i < antal; ++i)
    {
        std::string navn;
        // The employee as the dialog shows him, with his rows by identity, from one snapshot:
        // the new period is started on those very rows or not at all.
        const platform::db::CReadTransaction laesning(m_database->GetDatabase());
        if (!LaesNavn(*m_medarbejdere, m_seNr, m_cprNumre[i], navn))
            return false;
        if (m_nyPeriode)
        {
            try
            {
                // The pay rows are known by id alone (the start asks the record of changes
                // for the rest): a run over thousands keeps no copy of their fields.
                m_visteAnsatte.ider.emplace(
                    m_cprNumre[i], visteperioder::LaesIder(*m_database, m_seNr, m_cprNumre[i]));
            }
            catch (const platform::db::CDaoException&)
            {
                ui::Warning(laesefejl::kMedarbejdere);
                return false;
            }
        }
        m_linjer.push_back(numre::FormatCprNr(m_cprNumre[i]) + "  " + navn);
    }
    if (m_cprNumre.empty())
        return false;

    if (m_current.HasZero())
    {
        // The last day of the month before this one stands for the previous period.
        const CDateTime today = platform::clock::Today();
        const CDateTime slut = today - CDateTimeSpan(static_cast<double>(today.GetDay()));
        CMedarbejderData m;
        if (!m_medarbejdere->ReadCurrent(m_seNr, m_cprNumre.front(), m))
            return false;
        ProposeNextPeriod(m, slut, slut);
        // Hired after that period: the period that holds the hire date (one ten years or
        // more away is taken for a typing error).
        const CDateTime ansat = m.ansatdato.DateOnly();
        if (ansat.IsValid() && !IsZero(ansat)
            && ansat.GetYear() - today.GetYear() < kMaxAarFrem)
            for (int skridt = 0; m_proposed.slut < ansat && skridt < kMaxSkridt; ++skridt)
                ProposeNextPeriod(m, m_proposed.slut, m_proposed.slut);
        // The first period is paid by a transfer made today or later: a disposition date
        // whose transfer day (as the bank files date it) has passed moves to the first one
        // that a transfer made today still meets.
        if (m_proposed.disp.IsValid() && m_bankdage.GetTransferDay(m_proposed.disp) < today)
            m_proposed.disp = m_bankdage.GetFirstDispositionDate(today);
    }
    else if (m_nyPeriode && !ProposeNextPeriod(m_current.slut, m_current.disp))
        return false;
    if (!m_nyPeriode)
        m_proposed = m_current;

    if (m_preset.start.GetOleDate() > 0 && m_preset.slut.GetOleDate() > 0
        && m_preset.disp.GetOleDate() > 0)
        m_proposed = m_preset;
    return true;
}

bool CLoenperiode::ProposeNextPeriod(const CDateTime& slut, const CDateTime& disp)
{
    CMedarbejderData m;
    if (m_cprNumre.empty() || !m_medarbejdere->ReadCurrent(m_seNr, m_cprNumre.front(), m))
        return false;
    ProposeNextPeriod(m, slut, disp);
    return true;
}

void CLoenperiode::ProposeNextPeriod(const CMedarbejderData& m, const CDateTime& slut,
                                     const CDateTime& disp)
{
    const CDateTimeSpan enDag(1.0);
    const double laengde = PeriodeLaengde(m.afloen_periode);

    Loenperiode ny;
    ny.start = slut.DateOnly() + enDag;
    ny.slut = laengde >= 0 ? ny.start + CDateTimeSpan(laengde) : MaanedFrem(slut.DateOnly(), 28);
    if (laengde >= 0)
        ny.disp = disp.DateOnly() + enDag + CDateTimeSpan(laengde);
    else if (m.brug_sidste_dato)
    {
        CDateTime dag = disp.DateOnly() + enDag;
        while (dag.IsValid() && dag.GetDay() != 1)
            dag += enDag;
        ny.disp = m_bankdage.GetLastBankDayOfMonth(dag);
    }
    else
        ny.disp = MaanedFrem(disp.DateOnly(), 25);
    // A closed bank (a weekend, a holiday, 31 December) moves the proposed disposition date
    // to the last bank day before it, so the proposal never needs the closed-bank warning.
    if (ny.disp.IsValid() && !m_bankdage.IsBankDay(ny.disp))
        ny.disp = m_bankdage.GetPreviousBankDay(ny.disp);
    m_proposed = ny;
}

std::optional<Loenperiode> CLoenperiode::OnStartDateChanged(const Loenperiode& shown)
{
    if (!m_nyPeriode || IsZero(m_current.start))
        return std::nullopt;
    if (shown.start == m_proposed.start || !(shown.slut == m_proposed.slut)
        || !(shown.disp == m_proposed.disp))
        return std::nullopt;

    const Loenperiode kopi = m_proposed;
    m_proposed = m_current;
    if (shown.start.IsValid()
        && std::abs(shown.start.GetYear() - m_current.start.GetYear()) < kMaxAarFrem)
    {
        for (int skridt = 0; m_proposed.start < shown.start && skridt < kMaxSkridt; ++skridt)
            if (!ProposeNextPeriod(m_proposed.slut, m_proposed.disp))
                break;
    }
    if (m_proposed.start == shown.start)
        return m_proposed;
    m_proposed = kopi;
    return std::nullopt;
}

Loenperiode CLoenperiode::ParseTextsQuietly(const std::array<std::string, 3>& texts)
{
    Loenperiode periode;
    CDateTime* datoer[] = {&periode.start, &periode.slut, &periode.disp};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto dato = CFeltArt::LaesDato(texts[i]);
        *datoer[i] = dato ? dato->DateOnly() : CDateTime(0.0);
    }
    return periode;
}

int CLoenperiode::ParseTexts(const std::array<std::string, 3>& texts, Loenperiode& out)
{
    static const char* const kFejl[] = {"Fejl i Startdato", "Fejl i Slutdato",
                                         "Fejl i Dispositionsdato"};
    CDateTime* datoer[] = {&out.start, &out.slut, &out.disp};
    for (int i = 0; i < 3; ++i)
    {
        const auto dato = CFeltArt::LaesDato(texts[static_cast<std::size_t>(i)]);
        if (!dato)
        {
            ui::Message(kFejl[i], ui::Buttons::Ok, ui::Icon::Warning, ui::kAppTitle);
            return i;
        }
        *datoer[i] = dato->DateOnly();
    }
    return -1;
}

bool CLoenperiode::Ok(const Loenperiode& chosen)
{
    if (chosen.start > chosen.slut)
    {
        ui::Message("Startdatoen skal ligge før slutdatoen.", ui::Buttons::Ok, ui::Icon::Warning,
                    "Fejl i dato");
        return false;
    }
    if (!m_bankdage.IsBankDay(chosen.disp)
        && ui::Message(platform::text::Format(
                           "Banken har lukket på dispositionsdagen %s!\nFortsæt alligevel?",
                           chosen.disp.Format("%d/%m %Y").c_str()),
                       ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
               != ui::Answer::Yes)
        return false;
    m_proposed = chosen;
    if (m_onlyChoose)
        return CNyLoenperiode::SlutEfterNuvaerende(m_current, chosen);

    if (!m_nyPeriode)
    {
        // Refused dates stay in the dialog to be corrected; a period changed or deleted
        // elsewhere is not there to move, and the screen shows what is stored.
        CPeriodeDatoer datoer(m_database, m_settings);
        return datoer.Change(m_seNr, m_cprNumre.front(), m_viste, chosen)
               != CPeriodeDatoer::Udfald::Afvist;
    }
    CNyLoenperiode start(m_database, m_settings);
    return start.Start(m_seNr, m_cprNumre, m_current, chosen, &m_visteAnsatte);
}
