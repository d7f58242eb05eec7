/*
 * Calculates holiday supplement or holiday allowance for one employee as a percentage of the pay
 * in a period, and hands base, rate and year to the caller. Init reads the employee, sets the
 * default percentage and calls LoadAar, which collects the period's pay and its addition and
 * deduction entries. SetInkluderet and TilfoejFerie change what counts, and each ends in
 * Recalculate, which rebuilds the result from the members. The amounts the user can edit are kept
 * as text and parsed when needed. Overfoer comes last and decides whether the result may be
 * transferred.
 */
#include "holiday/CFerietillaeg.h"

#include "data/Laesefejl.h"

#include "data/FeltArt.h"

#include "employees/CFerieAar.h"

#include "employees/CTillaegFradragTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/SkaermDato.h"
#include "holiday/CFerieVaerktoej.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

using platform::CDateTime;
using platform::db::CDaoException;
namespace ui = platform::ui;

namespace
{
// LoadAar depends on both sort orders: pay rows by end date, so that the last value seen is the
// newest, and lines by kode, so that additions (1) come before deductions (2).
constexpr const char* kSelectPayRows = "select * from %s where se_nr = ? and cpr_nr = ? and "
                                       "slutdato >= ? and slutdato <= ? order by slutdato";
constexpr const char* kSelectLines = "select * from %s where se_nr = ? and cpr_nr = ? and "
                                     "slutdato >= ? and slutdato <= ? order by kode, text";
constexpr const char* kIkkeLaest =
    "Medarbejderen kunne ikke læses fra databasen, da vinduet blev åbnet. Der overføres intet; "
    "luk vinduet og prøv igen.";
constexpr const char* kAarLukket =
    "Der kan ikke beregnes feriegodtgørelse for dette ferie-optjenings-år, da det enten er "
    "forbi/forældet, eller nyere end det aktuelle ferie-optjenings-år.\n\nHvis sidste løn er "
    "fra januar til august, så er der et ferie-optjenings-år, der skal afregnes.\n\nHvis "
    "sidste løn er fra september til december, så er der to ferie-optjenings-år, der skal "
    "afregnes (hvis der stadig er rest-ferie i det gamle ferieår).";

/// The calendar year a pay row belongs to: its disposition date's when it uses one.
int RowYear(const CMedarbejderData& m)
{
    // A row ending in December with a disposition date in January counts in the new year, where
    // its to-date values belong.
    return (m.brugdisp ? m.dispdato : m.slutdato).GetYear();
}

/// Monday to Friday from first to last, both included.
int Hverdage(const CDateTime& first, const CDateTime& last)
{
    int days = 0;
    // Day of week runs from 1 for Sunday to 7 for Saturday. Thursday to the following Tuesday
    // gives 4; a last date before the first gives 0.
    for (double d = first.GetOleDate(); d <= last.GetOleDate(); d += 1.0)
    {
        const int weekday = CDateTime(d).GetDayOfWeek();
        days += weekday != 1 && weekday != 7;
    }
    return days;
}
} // namespace

CFerietillaeg::CFerietillaeg(CLoenDatabase* database, bool tillaegMode, std::string seNr,
                             std::string cprNr, int fraAar, int fraMd, int tilAar, int tilMd)
    : m_database(database), m_tillaegMode(tillaegMode), m_seNr(std::move(seNr)),
      m_cprNr(std::move(cprNr)), m_fraAar(fraAar), m_fraMd(fraMd), m_tilAar(tilAar),
      m_tilMd(tilMd), m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_tillaeg(std::make_unique<CTillaegFradragTabel>(database))
{
}

CFerietillaeg::~CFerietillaeg() = default;

void CFerietillaeg::Init()
{
    // Without a current row the caption has no name and the percentage is the default; a
    // row that could not be read (told by the table) transfers nothing.
    const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
    CMedarbejderData m;
    if (!m_medarbejdere->ReadCurrent(m_seNr, m_cprNr, m))
        m = CMedarbejderData();
    // Kept for Overfoer, which refuses the transfer when this read failed. An employee without a
    // current row is not a failure.
    m_medarbejderLaest = !fejl.Fejlet();
    m_caption = (m_tillaegMode ? "Ferietillæg for " : "Feriegodtgørelse for ") + m.navn;
    if (!m_tillaegMode)
    {
        // Choice 2 means the percentage typed in andenProcent. It must be in place before LoadAar
        // below, whose Recalculate parses it.
        procentValg = 2;
        andenProcent = m_format.Format(m.egen_ferie_pct != 0.0 ? m.egen_ferie_pct : 12.5);
    }
    LoadAar(platform::clock::Today().GetYear());
}

std::string CFerietillaeg::PeriodeTekst() const
{
    return platform::text::Format("Periode: %.2d.%d - %.2d.%d", m_fraMd, m_fraAar, m_tilMd,
                                  m_tilAar);
}

void CFerietillaeg::LoadAar(int aar)
{
    m_aar = aar;
    m_poster.clear();
    // The amounts of the rows read are shown; the user is told that some are missing.
    bool laesefejl = false;
    if (m_tillaegMode)
    {
        // The supplement uses the months given to the constructor, and aar is only stored. The end
        // is the last day of its month, so February 2024 ends on the 29th.
        m_first = CDateTime(m_fraAar, m_fraMd, 1);
        const CDateTime tilFirst(m_tilAar, m_tilMd, 1);
        m_last = CDateTime(m_tilAar, m_tilMd, datoer::GetDageIMaaned(tilFirst));
    }
    else
        CFerieAar::GetOptjeningsperiode(aar, m_first, m_last);

    const int y1 = m_first.GetYear();
    const int y2 = m_last.GetYear();
    double start = 0.0, end1 = 0.0, end2 = 0.0;
    const platform::db::Params params = {m_seNr, m_cprNr, m_first, m_last};
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    // The first row tells how much had been earned before the period. With 40,000 before it,
    // 120,000 at the end of the first year and 50,000 in the second, the pay is (120,000 - 40,000)
    // + 50,000 = 130,000.
    bool first = true;
    if (tabel.Laes(tabel.TableSql(kSelectPayRows), params).ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, nullptr);
        const int year = RowYear(m);
        if (first && year == y1)
            start = m.ferie_lon_til_dato_sidste_periode;
        first = false;
        // The to-date values start again from 0 in each calendar year.
        if (year == y1)
            end1 = m.ferie_lon_til_dato;
        // The year test keeps a period inside one calendar year from counting the same to-date
        // value in both end1 and end2.
        if (y1 < y2 && year == y2)
            end2 = m.ferie_lon_til_dato;
    }) == Laeseudfald::Laesefejl)
        laesefejl = true;

    double a = 0.0, d = 0.0;
    std::size_t firstDeduction = 0;
    CTillaegFradragTabel& lines = *m_tillaeg;
    if (lines.Laes(lines.TableSql(kSelectLines), params).ForHver([&](CTabelRecordset& rs) {
        CTillaegFradragData line;
        CTillaegFradragTabel::ReadRow(line, rs);
        if (line.kode != 1 && line.kode != 2)
            return;
        const bool isTillaeg = line.kode == 1;
        const double total = RoundBeloeb(line.total);
        (isTillaeg ? a : d) += total;
        // Additions sort first: a deduction only joins the entries after them.
        auto begin = m_poster.begin() +
                     static_cast<std::ptrdiff_t>(isTillaeg ? 0 : firstDeduction);
        // The search runs backwards and stops at begin, so lines whose texts differ only in case
        // share an entry: "Bonus" 100 and "bonus" 50 become 150. A deduction with the text of an
        // addition still gets its own entry.
        auto match = std::find_if(m_poster.rbegin(),
                                  std::make_reverse_iterator(begin),
                                  [&](const FerietillaegPost& p) {
                                      return platform::text::EqualsNoCase(p.text,
                                                                          line.text);
                                  });
        if (match != std::make_reverse_iterator(begin))
            match->beloeb += total;
        else
        {
            m_poster.push_back({line.text, total, isTillaeg, true});
            // Moves past each new addition, so that it ends as the index of the first deduction.
            // This holds only because the additions are read first.
            if (isTillaeg)
                firstDeduction = m_poster.size();
        }
    }) == Laeseudfald::Laesefejl)
        laesefejl = true;

    loenUnderFerie = m_format.Format(0.0);
    regulering = m_format.Format(0.0);
    // Takes the additions out of the pay and puts the deductions back, since Recalculate applies
    // the ticked entries again. With pay 130,000, additions 10,000 and deductions 2,000 this is
    // 122,000; with everything ticked the base is 130,000 again, and without the additions
    // 120,000.
    m_periodensLoen = (end1 - start) + end2 + d - a;
    ferieFra = SkaermDato(CDateTime(y1, 7, 1));
    ferieTil = SkaermDato(CDateTime(y1, 7, 31));
    Recalculate();
    if (laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
}

void CFerietillaeg::SetInkluderet(std::size_t i, bool inkluderet)
{
    // An index outside the list changes no entry; the result is still recalculated.
    if (i < m_poster.size())
        m_poster[i].inkluderet = inkluderet;
    Recalculate();
}

double CFerietillaeg::Rate() const
{
    // The rate is a fraction: choice 0 is 1 percent, and other choices than 0 and 2 are 1.5
    // percent. Outside supplement mode the typed percentage applies whatever the choice. Overfoer
    // repeats this choice in percent, so the two must be changed together.
    if (!m_tillaegMode || procentValg == 2)
        return m_format.Parse(andenProcent) * 0.01;
    return procentValg == 0 ? 0.01 : 0.015;
}

void CFerietillaeg::Recalculate()
{
    double ai = 0.0, di = 0.0;
    for (const FerietillaegPost& p : m_poster)
        if (p.inkluderet)
            (p.tillaeg ? ai : di) += p.beloeb;
    // Holiday pay already received is subtracted and the user's adjustment added. The result is
    // taken from the unformatted base, while Overfoer reads back the formatted one.
    const double base = ai + m_periodensLoen - di + m_format.Parse(regulering) -
                        m_format.Parse(loenUnderFerie);
    grundlag = m_format.Format(base);
    tillaeg = m_format.Format(Rate() * base);
}

int CFerietillaeg::TilfoejFerie(const std::string& fra, const std::string& til)
{
    const auto first = CFeltArt::LaesDato(fra);
    const auto last = CFeltArt::LaesDato(til);
    // The return value tells which field is wrong, 1 for the from-date and 2 for the to-date; the
    // from-date is reported first when both are.
    if (!first)
    {
        ui::Message("Fejl i Ferie fra-dato");
        return 1;
    }
    if (!last)
    {
        ui::Message("Fejl i Ferie til-dato");
        return 2;
    }
    TilfoejFerie(*first, *last);
    return 0;
}

void CFerietillaeg::TilfoejFerie(const CDateTime& fraDato, const CDateTime& tilDato)
{
    // Times are cut off so that the comparisons with the pay periods go by whole days.
    const CDateTime fra = fraDato.DateOnly();
    const CDateTime til = tilDato.DateOnly();
    double sum = 0.0;
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    // The sum of the rows read is added, said to be short.
    if (tabel.Laes(tabel.TableSql(kSelectPayRows), {m_seNr, m_cprNr, m_first, m_last})
            .ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, nullptr);
        if (m.startdato > til || m.slutdato < fra)
            return;
        // A holiday that fills the pay period exactly takes the row's own holiday pay. Otherwise
        // only the weekdays shared by both count: a period of 1 to 31 July and a holiday from 15
        // July to 4 August share 15 to 31 July.
        if (m.startdato == fra && m.slutdato == til)
            sum += m.ferie_lon;
        else
            sum += CFerieVaerktoej::GetLoenUnderFerie(
                m, Hverdage(std::max(m.startdato, fra), std::min(m.slutdato, til)));
    }) == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
    // Added to what the field already holds, so several holidays can be entered one after another;
    // LoadAar sets it back to 0.
    loenUnderFerie = m_format.Format(m_format.Parse(loenUnderFerie) + sum);
    Recalculate();
}

bool CFerietillaeg::Overfoer(double& base, double& procent, int& aar)
{
    // The three output values are filled before the checks, so they are set even when false is
    // returned and the caller must go by the result.
    Recalculate();
    base = m_format.Parse(grundlag);
    if (m_tillaegMode && procentValg != 2)
        procent = procentValg == 0 ? 1.0 : 1.5;
    else
        procent = m_format.Parse(andenProcent);
    aar = m_aar;
    if (!m_medarbejderLaest)
    {
        ui::Message(kIkkeLaest, ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
        return false;
    }
    // Only the allowance is tied to an open accrual year; the supplement is accepted here.
    if (m_tillaegMode)
        return true;
    // Without a pay row no year is open; a row that could not be read (told by the table)
    // transfers nothing.
    const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
    CMedarbejderData latest;
    if (!m_medarbejdere->ReadLatest(m_seNr, m_cprNr, latest) && fejl.Fejlet())
        return false;
    std::vector<int> aabne;
    CFerieAar::ListAabneOptjeningsaar(latest.slutdato, aabne);
    if (std::find(aabne.begin(), aabne.end(), m_aar) != aabne.end())
        return true;
    ui::Message(kAarLukket);
    return false;
}

bool CheckFerietillaegPeriode(int fraAar, int fraMd, int tilAar, int tilMd)
{
    const char* fejl = nullptr;
    // LoadAar handles at most two calendar years, so 2003 to 2005 is refused while December 2003
    // to January 2004 passes. The same month at both ends is allowed.
    if (fraAar < tilAar - 1)
        fejl = "Fra- og til-år skal være ens eller grænse op til hinanden.";
    else if (fraAar > tilAar || (fraAar == tilAar && fraMd > tilMd))
        fejl = "Fra-tidspunkt skal ligge før Til-tidspunkt.";
    if (fejl == nullptr)
        return true;
    ui::Message(fejl, ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
    return false;
}
