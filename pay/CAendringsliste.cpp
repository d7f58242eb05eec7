/*
 * Lists what differs between an employee's pay period and the one before it, and adds warnings
 * about values that look doubtful. CompareWithPrevious does this for one employee and CompareRun
 * for a whole run; both choose the company first, read the pay rows to the end, and then pass each
 * pair to CompareRecords. That method collects fields, checks, statistics and pay lines in a work
 * list and puts the employee's name on its first row. The company found by FindFirma is shared
 * state that KodeTekst needs to name departments and staff groups. The order of the rows carries
 * meaning, since a long remark continues in the rows directly below its own.
 */
#include "pay/CAendringsliste.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/AendringsFelter.h"
#include "statistics/CStatistikSide.h"
#include "statistics/CStatistikTabel.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>

using platform::CDateTime;
using platform::CDateTimeSpan;
namespace felter = aendringsfelter;

namespace
{
// Also used as a status that HasPeriodChanges looks for, so the row and the test must share this
// constant.
constexpr const char* kIngenAendringer = "Ingen ændringer";
constexpr const char* kIngenNyLoen = "Ingen ny løn?";
constexpr const char* kFoersteLoen = "Første løn";
constexpr const char* kIngenTidligere = "Der er ingen tidligere lønperiode at sammenligne med.";
// The pay-run check looks this many days back from the disposition date.
constexpr double kVindueDage = 35;

// An OLE date of 0 stands for no date here, so a valid but zero date counts as not set.
bool IsSet(const CDateTime& date)
{
    return date.IsValid() && date.GetOleDate() > 0;
}

// The columns for the old and new value are left empty; a caller that has values to show fills
// them in afterwards.
CAendringsLinje Advarsel(const std::string& felt, const std::string& status,
                         const std::string& bemaerkning)
{
    CAendringsLinje row;
    row.felt = felt;
    row.status = status;
    row.bemaerkning = bemaerkning;
    return row;
}

// The status a new row starts with is cleared, and no field name is given, so the row reads as
// more text for the one above. It must therefore be added straight after that row.
void Fortsaettelse(CAendringsLinjer& rows, const std::string& bemaerkning)
{
    CAendringsLinje row;
    row.status.clear();
    row.bemaerkning = bemaerkning;
    rows.push_back(row);
}
} // namespace

// Two objects for the pay table: m_raekker serves the reads of the two entry methods, m_soeg the
// search for an earlier period inside CompareRecords. The statistics table is not made here but at
// its first use.
CAendringsliste::CAendringsliste(CLoenDatabase* database, const CSettings& settings)
    : m_database(database),
      m_settings(settings),
      m_raekker(std::make_unique<CMedarbejdereTabel>(database)),
      m_soeg(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_tfTabel(std::make_unique<CTillaegFradragTabel>(database))
{
}

// Defined here, where the table classes held by the unique_ptr members are complete types and can
// be deleted.
CAendringsliste::~CAendringsliste() = default;

std::string CAendringsliste::Label(const CMedarbejderData& m)
{
    return numre::GetCprFoedselsdato(m.cpr_nr) + "  " + m.navn;
}

void CAendringsliste::FindFirma(const std::string& seNr)
{
    // May leave m_firma null when the company is not found; KodeTekst tests for that before it
    // asks for a name.
    m_firma = m_settings.FindFirma(seNr);
}

// Gives the captions in comparison order. The headings of warnings, statistics and pay lines are
// not among them, since those are not in the field list.
std::vector<std::string> CAendringsliste::FieldCaptions()
{
    std::vector<std::string> captions;
    for (const felter::Felt& felt : felter::Felter())
        captions.emplace_back(felt.caption);
    return captions;
}

// ----- Single values -----

void CAendringsliste::CompareDate(const CDateTime& foer, const CDateTime& nu,
                                  const std::string& felt, CAendringsLinjer& rows)
{
    // The status is compared along with the value, so a date that is not valid differs from a
    // valid one even if both hold the same number.
    if (foer.GetStatus() == nu.GetStatus() && foer.GetOleDate() == nu.GetOleDate())
        return;
    CAendringsLinje row;
    row.felt = felt;
    row.foer = SkaermDato(foer);
    row.nu = SkaermDato(nu);
    rows.push_back(row);
}

void CAendringsliste::CompareText(const std::string& foer, const std::string& nu,
                                  const std::string& felt, CAendringsLinjer& rows)
{
    // An exact comparison: a difference in case or in a trailing blank gives a row.
    if (foer == nu)
        return;
    CAendringsLinje row;
    row.felt = felt;
    row.foer = foer;
    row.nu = nu;
    rows.push_back(row);
}

void CAendringsliste::CompareFlag(bool foer, bool nu, const std::string& felt,
                                  CAendringsLinjer& rows)
{
    // The words are made only once the flags differ, and since they differ too, CompareText always
    // adds the row.
    if (foer != nu)
        CompareText(foer ? "valgt" : "fravalgt", nu ? "valgt" : "fravalgt", felt, rows);
}

// The caption itself selects the table of texts. A caption changed in the field list must be
// changed here as well, otherwise the code is shown as a bare number.
std::string CAendringsliste::KodeTekst(const std::string& felt, int kode) const
{
    // The code is an index into the texts, counted from 0: for Aflønningsperiode 1 gives "14
    // dage", while 4 lies outside the four texts and gives "4". A text in ellers replaces the
    // number for codes outside the range.
    const auto fra = [kode](std::initializer_list<const char*> tekster, const char* ellers) {
        if (kode >= 0 && kode < static_cast<int>(tekster.size()))
            return std::string(tekster.begin()[kode]);
        return ellers ? std::string(ellers) : std::to_string(kode);
    };
    if (felt == "Aflønningsperiode")
        return fra({"Måned", "14 dage", "Uge", "Løsarbejder"}, nullptr);
    if (felt == "Aflønningsform")
        return fra({"Fastlønnet", "Timelønnet", "Akkordlønnet"}, nullptr);
    // A code of -1 means no department and is shown as empty, as is any code when the company is
    // unknown.
    if (felt == "Afdeling")
        return kode == -1 || m_firma == nullptr ? std::string() : m_firma->GetAfdelingNavn(kode);
    if (felt == "Personalegruppe")
        return m_firma == nullptr ? std::string() : m_firma->GetPersonalegruppeNavn(kode);
    // Codes without a text of their own share the last one, here and in the two tables below: an
    // ATP sats of 2 gives "C", and 0 gives "A (standard)".
    if (felt == "DA barselsordning")
        return kode == 1 ? "Obligatorisk" : kode == 2 ? "Frivillig" : "Ingen ordning";
    if (felt == "ATP sats")
        return kode == 1 ? "B" : kode == 2 ? "C" : kode == 3 ? "D" : "A (standard)";
    if (felt == "Indkomsttype")
        return kode == 1   ? "A-skattefri (f.eks. bosat i udlandet)"
               : kode == 2 ? "AM-bidragsfri"
               : kode == 3 ? "AM-bidrags- og A-skattefri"
                           : "Almindelig lønmodtager";
    return std::to_string(kode);
}

void CAendringsliste::CompareCode(int foer, int nu, const std::string& felt,
                                  CAendringsLinjer& rows)
{
    // The codes decide whether there is a row; the texts are looked up only to show the
    // difference.
    if (foer == nu)
        return;
    CAendringsLinje row;
    row.felt = felt;
    row.foer = KodeTekst(felt, foer);
    row.nu = KodeTekst(felt, nu);
    rows.push_back(row);
}

void CAendringsliste::CompareBeloeb(double foer, double nu, const std::string& felt,
                                    CAendringsLinjer& rows)
{
    // The amount format decides what counts as equal, not ==, so the rule is the same here as in
    // the checks for old rates and zero hours.
    if (m_format.IsEqual(foer, nu))
        return;
    CAendringsLinje row;
    row.felt = felt;
    row.foer = m_format.Format(foer);
    row.nu = m_format.Format(nu);
    rows.push_back(row);
}

// Compares the fields from fra up to but not including til, and stops at the end of the list if
// til lies beyond it. fra must not be negative, because it is used as an index. CompareRecords
// calls it twice, with 53 as the end of the first part and the start of the second, so no field is
// skipped or repeated.
void CAendringsliste::CompareFields(const Kilde& foer, const Kilde& nu, int fra, int til,
                                    CAendringsLinjer& rows)
{
    const auto alle = felter::Felter();
    for (int i = fra; i < til && i < static_cast<int>(alle.size()); ++i)
    {
        const felter::Felt& felt = alle[static_cast<std::size_t>(i)];
        // With an extra row that was only filled from the pay row, a difference could come from
        // the filling rather than from a change, so the field is left out unless both were read.
        if (felt.kraeverExtra && !(foer.extraLaest && nu.extraLaest))
            continue;
        const felter::Vaerdi a = felt.Laes(foer);
        const felter::Vaerdi b = felt.Laes(nu);
        // The kind picks both the comparison and the type fetched from the variant. A field whose
        // reader gives another type than its kind throws std::bad_variant_access here.
        switch (felt.art)
        {
        case felter::Art::Dato:
            CompareDate(std::get<CDateTime>(a), std::get<CDateTime>(b), felt.caption, rows);
            break;
        case felter::Art::Tekst:
            CompareText(std::get<std::string>(a), std::get<std::string>(b), felt.caption, rows);
            break;
        case felter::Art::Flag:
            CompareFlag(std::get<bool>(a), std::get<bool>(b), felt.caption, rows);
            break;
        case felter::Art::Kode:
            CompareCode(std::get<int>(a), std::get<int>(b), felt.caption, rows);
            break;
        case felter::Art::Beloeb:
            CompareBeloeb(std::get<double>(a), std::get<double>(b), felt.caption, rows);
            break;
        }
    }
}

// ----- Warnings -----

void CAendringsliste::CheckSkattekort(const CMedarbejderData* current, CAendringsLinjer& rows)
{
    // Without a current period there is no tax card use to judge.
    if (current == nullptr)
        return;
    const CMedarbejderData& m = *current;
    // The sum covers the four kinds of deduction, so one monthly and one weekly deduction give 2
    // and a warning, just as two monthly ones do.
    const int antal =
        m.antal_md_fradrag + m.antal_14dage_fradrag + m.antal_uge_fradrag + m.antal_dag_fradrag;
    if (antal > 1)
        rows.push_back(Advarsel("Der benyttes mere end 1 fradrag", "Skattekort OK?",
                                "Der benyttes mere end 1 fradrag"));
    // The end date is not counted in the difference: Monday to Sunday gives 6, two full weeks give
    // 13, and 1 to 31 January gives 30.
    const long laengde = (m.slutdato - m.startdato).GetDays();
    // Each limit allows a few days on either side: 5 to 9 for a week, 12 to 16 for 14 days, and at
    // least 26 for a month, so that 1 to 28 February, which gives 27, passes. A length is tested
    // only where the count is exactly 1; a daily deduction has no length to match.
    const bool passer = !((m.antal_uge_fradrag == 1 && (laengde < 5 || laengde > 9))
                          || (m.antal_14dage_fradrag == 1 && (laengde < 12 || laengde > 16))
                          || (m.antal_md_fradrag == 1 && laengde < 26));
    if (!passer)
    {
        const char* tekst = "Længden på lønperioden passer ikke med det anvendte fradrag";
        rows.push_back(Advarsel(tekst, "Skattekort OK?", tekst));
    }
}

void CAendringsliste::CheckGamleSatser(const CMedarbejderData& base,
                                       const CMedarbejderData& current, CAendringsLinjer& rows)
{
    // The year is taken from the disposition end date of the current period, not from today's
    // date, so an older period is judged by its own year.
    const int aar = current.GetDispSlutDato().GetYear();
    const auto matcher = [&](std::initializer_list<double> satser) {
        return std::any_of(satser.begin(), satser.end(),
                           [&](double sats) { return m_format.IsEqual(current.multimedie, sats); });
    };
    // A set of rates is looked for only from the year in which it is out of date. An amount of
    // 96.15 is reported from 2014 on, while 216.67 is still accepted in 2015 and reported from
    // 2016. Each rate stands in one set only, which keeps the two tests from reporting the same
    // amount twice.
    const struct
    {
        bool holder;
        const char* bemaerkning;
    } tjek[] = {{aar >= 2014 && matcher({208.33, 96.15, 48.08}),
                 "De gamle satser fra 2013 bruges.\n Afbryd evt. dannelsen"},
                {aar >= 2016 && matcher({216.67, 100.00, 50.00}),
                 "De gamle satser fra 2015 bruges.\n Afbryd evt. dannelsen"}};
    for (const auto& t : tjek)
    {
        if (!t.holder)
            continue;
        CAendringsLinje row = Advarsel("Værdi af fri telefon m.m.", "Gamle satser?",
                                       t.bemaerkning);
        // Both amounts are shown even when they are equal: the warning is about the rate in use,
        // not about a change. With no earlier period, base is the current row itself.
        row.foer = m_format.Format(base.multimedie);
        row.nu = m_format.Format(current.multimedie);
        rows.push_back(row);
        // The sentence begun in the remark runs on through these three rows, so they must follow
        // the warning in this order with nothing between them.
        Fortsaettelse(rows, "af ny periode, vælg fanebladet Løn og");
        Fortsaettelse(rows, "sæt Værdi af fri telefon m.m. til den rigtige");
        Fortsaettelse(rows, "sats (måned, 14 dage eller uge-sats).");
    }
}

void CAendringsliste::CheckLoentimer(const CMedarbejderData& current, CAendringsLinjer& rows)
{
    // Judged on the current period alone, so the warning comes back in each period where the hours
    // are 0, changed or not.
    if (!m_format.IsEqual(current.lontimer, 0))
        return;
    rows.push_back(Advarsel("Løntimer", "Løntimer er 0",
                            "eIndkomst / LetLøn skal have løntimer oplyst. 160,33 timer for"));
    // Continues the remark of the row above and must stay directly below it.
    Fortsaettelse(rows, "en fuldtidsansat funktionær. Eller arbejdstimerne for en");
    Fortsaettelse(rows, "timelønnet. Det angives under eIndkomst-fanebladet.");
}

void CAendringsliste::CompareStatistik(const CMedarbejderData& base,
                                       const CMedarbejderData& current, CAendringsLinjer& rows)
{
    // Made at the first comparison that needs it and then kept for the employees that follow.
    if (!m_statistik)
        m_statistik = std::make_unique<CStatistikTabel>(m_database);
    CStatistikData nu;
    // With no statistics valid at the start of the current period nothing is listed, not even if
    // the earlier period had some.
    if (!m_statistik->FindValidAt(current.se_nr, current.cpr_nr, current.startdato, nu))
        return;
    CStatistikData foer;
    if (!m_statistik->FindValidAt(base.se_nr, base.cpr_nr, base.startdato, foer))
    {
        // Started afresh, so that nothing the failed look-up may have left behind is compared. The
        // codes are -1 rather than 0, so a present code of 0 still counts as a different value
        // when its text is looked up. The amounts are 0, so a present amount of 0 gives no row.
        foer = CStatistikData();
        foer.vilkaar = -1;
        foer.jobstatus = -1;
        foer.normaluge = 0;
        foer.feriedageaar = 0;
        foer.saerligfpct = 0;
    }
    CompareText(CStatistikSide::VilkaarTekst(foer.vilkaar),
                CStatistikSide::VilkaarTekst(nu.vilkaar), "Statistik: Ansættelsesvilkår", rows);
    CompareText(foer.disco08, nu.disco08, "Statistik: Arbejdsfunktion (DISCO)", rows);
    CompareText(CStatistikSide::JobstatusTekst(foer.jobstatus),
                CStatistikSide::JobstatusTekst(nu.jobstatus), "Statistik: Jobstatus", rows);
    CompareBeloeb(foer.normaluge, nu.normaluge, "Statistik: Normaltimer pr. uge", rows);
    CompareBeloeb(foer.feriedageaar, nu.feriedageaar, "Statistik: Feriedage pr. år", rows);
    CompareBeloeb(foer.saerligfpct, nu.saerligfpct, "Statistik: Særlig feriegodtg. %", rows);
}

// ----- Lines -----

std::string CAendringsliste::FormatLine(CBeloebFormat& format, const CTillaegFradragData& line)
{
    // A line that has only a total shows just that. Otherwise the count and the rate follow in
    // parentheses: a total of 500 made of 4 at 125 reads "500  (4 á 125)".
    if (line.bKunTotal)
        return format.FormatNoZeroDecimals(line.total);
    return format.FormatNoZeroDecimals(line.total) + "  (" + format.FormatNoZeroDecimals(line.antal)
           + " á " + format.FormatNoZeroDecimals(line.sats) + ")";
}

// Adds the remarks that DescribeLine left over. It must be called right after the described row is
// added, or they would seem to belong to another row.
void CAendringsliste::AddRemarkRows(CAendringsLinjer& rows, const std::vector<std::string>& remarks)
{
    for (const std::string& remark : remarks)
        Fortsaettelse(rows, remark);
}

// Fills a row for one pay line; which pointers are null tells the case. An added line comes with
// current and nuLinje, a deleted one with previous and foerLinje, a changed one with all four. On
// return the first remark stands in the row and the rest are in remarks, for AddRemarkRows. The
// status is left to the caller.
void CAendringsliste::DescribeLine(CAendringsLinje& row, const CMedarbejderData* current,
                                   const CMedarbejderData* previous,
                                   const CTillaegFradragData* nuLinje,
                                   const CTillaegFradragData* foerLinje,
                                   std::vector<std::string>& remarks)
{
    // The caller uses the same vector for line after line, so remarks of the previous one must go
    // first.
    remarks.clear();
    row.bemaerkning.clear();
    // The new line gives the name when there is one. For a changed line the choice makes no
    // difference, since the two were paired on the same code and text.
    const CTillaegFradragData* navngiver = nuLinje != nullptr ? nuLinje : foerLinje;
    if (navngiver != nullptr)
        row.felt = std::string(navngiver->kode == 1 || navngiver->kode == 3 ? "Tillæg: "
                                                                            : "Fradrag: ")
                   + navngiver->text;
    row.foer = foerLinje != nullptr ? FormatLine(m_format, *foerLinje) : std::string();
    row.nu = nuLinje != nullptr ? FormatLine(m_format, *nuLinje) : std::string();

    // What has changed can only be told with both versions at hand. The amounts are already in the
    // two value columns, so the remarks cover just the settings that do not show there.
    if (nuLinje != nullptr && foerLinje != nullptr && current != nullptr && previous != nullptr)
    {
        const CTillaegFradragData& a = *foerLinje;
        const CTillaegFradragData& b = *nuLinje;
        if (a.bFast != b.bFast)
            remarks.emplace_back(a.kode == 1 || a.kode == 3 ? "Fast tillæg er ændret"
                                                            : "Fast fradrag er ændret");
        // The flags for holiday pay, SH and FritValg are compared for codes 1 and 2, the four
        // below for code 1 only. A difference in a flag outside its codes gets no remark.
        if (b.kode == 1 || b.kode == 2)
        {
            if (a.bFerie != b.bFerie)
                remarks.emplace_back("Beregn feriepenge af beløbet er ændret");
            if (a.bSH != b.bSH)
                remarks.emplace_back("Beregn SH af beløbet er ændret");
            if (a.bFritvalg != b.bFritvalg)
                remarks.emplace_back("Beregn fritvalgskonto af beløbet er ændret");
        }
        if (b.kode == 1)
        {
            if (a.bATP != b.bATP)
                remarks.emplace_back("Antal-feltet indgår i ATP-timer er ændret");
            if (a.bPens != b.bPens)
                remarks.emplace_back("Beregn pension af beløbet er ændret");
            if (a.bAmbi != b.bAmbi)
                remarks.emplace_back("Beregn AM-bidrag af beløbet er ændret");
            if (a.bSygedagp != b.bSygedagp)
                remarks.emplace_back("Beløbet er sygedagpenge er ændret");
        }
    }

    // Picks the line to judge together with the pay row of its own period. The new line is
    // preferred; a deleted line is held against the settings it was paid under, not against
    // today's.
    const CTillaegFradragData* linje = nullptr;
    const CMedarbejderData* m = nullptr;
    if (nuLinje != nullptr && current != nullptr)
    {
        linje = nuLinje;
        m = current;
    }
    else if (foerLinje != nullptr && previous != nullptr)
    {
        linje = foerLinje;
        m = previous;
    }
    // The checks below concern code 1 alone; lines with another code keep only the remarks on
    // changes.
    if (linje != nullptr && linje->kode == 1)
    {
        // Upper case makes the search below independent of how the text was typed: "Sygedagpenge"
        // becomes "SYGEDAGPENGE", which contains DAGPENGE and is spared the remark. The lambda
        // takes an unsigned char because std::toupper is undefined for negative values, which
        // letters such as æ can have in a plain char.
        std::string stor = linje->text;
        std::transform(stor.begin(), stor.end(), stor.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (!linje->bAmbi && stor.find("DAGPENGE") == std::string::npos)
            remarks.emplace_back("Beregn AM-bidrag er ikke krydset af. Er det en fejl?");
        // Adds a remark only when the line and the pay disagree, with one text for each direction.
        // When both are set or both are clear, nothing is said.
        const auto uenig = [&](bool iLinje, bool iLoen, const char* kunLinje,
                               const char* kunLoen) {
            if (iLinje && !iLoen)
                remarks.emplace_back(kunLinje);
            else if (!iLinje && iLoen)
                remarks.emplace_back(kunLoen);
        };
        // One of the three kinds of pay is enough for the pay to count as giving holiday pay; SH
        // below follows the same rule.
        uenig(linje->bFerie, m->ferie_af_fast || m->ferie_af_time || m->ferie_af_akkord,
              "Der beregnes feriepenge af tillæget, men ikke af øvrig løn",
              "Der beregnes feriepenge af løn, men ikke af tillæget");
        uenig(linje->bSH, m->sh_af_fast || m->sh_af_time || m->sh_af_akkord,
              "Der beregnes SH af tillæget, men ikke af øvrig løn",
              "Der beregnes SH af løn, men ikke af tillæget");
        uenig(linje->bATP, m->brugtimer,
              "Antal-feltet indgår i ATP-timer, men medarbejderens timer bruges ellers ikke til "
              "automatisk at optælle ATP-timer (se Løn-vinduet, fanebladet Løn)",
              "Medarbejderens timer bruges til automatisk optælling af ATP-timer, men ikke i "
              "dette tillæg");
        uenig(linje->bFritvalg, m->fritvalg_pct != 0,
              "Der beregnes FritValg af tillæget, men ikke af øvrig løn",
              "Der beregnes FritValg af løn, men ikke af tillæget");
        // A single percentage or amount, the employee's or the firm's, in one of the three schemes
        // is enough to say that pension is computed of the pay.
        const bool pension = m->kapital_egen_pct != 0 || m->kapital_eget_beloeb != 0
                             || m->kapital_firma_pct != 0 || m->kapital_firma_beloeb != 0
                             || m->amp_egen_pct != 0 || m->amp_eget_beloeb != 0
                             || m->amp_firma_pct != 0 || m->amp_firma_beloeb != 0
                             || m->pens_egen_pct != 0 || m->pens_eget_beloeb != 0
                             || m->pens_firma_pct != 0 || m->pens_firma_beloeb != 0;
        uenig(linje->bPens, pension, "Der beregnes pension af tillæget, men ikke af øvrig løn",
              "Der beregnes pension af løn, men ikke af tillæget");
    }

    // Numbered before the first remark is moved out, so that the total includes it: three remarks
    // become (1/3), (2/3) and (3/3). A single remark stands without a number.
    if (remarks.size() > 1)
    {
        const int antal = static_cast<int>(remarks.size());
        for (int i = 0; i < antal; ++i)
            remarks[static_cast<std::size_t>(i)] = platform::text::Format(
                "(%d/%d) %s", i + 1, antal, remarks[static_cast<std::size_t>(i)].c_str());
    }
    if (!remarks.empty())
    {
        // The first remark shares the row with the amounts. It is taken out of the vector so that
        // AddRemarkRows does not show it again.
        row.bemaerkning = remarks.front();
        remarks.erase(remarks.begin());
    }
}

// Works in three passes: new lines without a counterpart are added, old lines without one are
// deleted, and pairs that differ in content are changed. The rows therefore come in that order,
// not in the order of the lines. The first two passes remove what they report, so the third sees
// only lines that have a counterpart.
void CAendringsliste::CompareLines(const std::vector<CTillaegFradragData>& nuLinjer,
                                   const std::vector<CTillaegFradragData>& foerLinjer,
                                   const CMedarbejderData& current,
                                   const CMedarbejderData& previous, CAendringsLinjer& rows)
{
    // The working lists hold pointers into the caller's vectors. Erasing from them leaves the
    // lines themselves alone, but the vectors may not be altered while this runs.
    std::vector<const CTillaegFradragData*> nu;
    std::vector<const CTillaegFradragData*> foer;
    for (const auto& linje : nuLinjer)
        nu.push_back(&linje);
    for (const auto& linje : foerLinjer)
        foer.push_back(&linje);
    // Code and text together identify a line. A line whose text was edited therefore shows as one
    // added and one deleted, not as changed.
    const auto matcher = [](const CTillaegFradragData* a, const CTillaegFradragData* b) {
        return a->kode == b->kode && a->text == b->text;
    };
    const auto harMatch = [&](const CTillaegFradragData* linje,
                              const std::vector<const CTillaegFradragData*>& andre) {
        return std::any_of(andre.begin(), andre.end(),
                           [&](const CTillaegFradragData* a) { return matcher(linje, a); });
    };
    std::vector<std::string> remarks;

    for (auto it = nu.begin(); it != nu.end();)
    {
        // A line with a counterpart stays in the list for the third pass, whether or not its
        // content is the same.
        if (harMatch(*it, foer))
        {
            ++it;
            continue;
        }
        CAendringsLinje row;
        DescribeLine(row, &current, nullptr, *it, nullptr, remarks);
        row.status = "Tilføjet";
        rows.push_back(row);
        AddRemarkRows(rows, remarks);
        // erase gives the iterator to the next element, which is why the loop has no step of its
        // own.
        it = nu.erase(it);
    }
    for (auto it = foer.begin(); it != foer.end();)
    {
        // The lines already taken out of nu had no match among the old ones, so looking in the
        // shortened list gives the same answer as looking in the full one.
        if (harMatch(*it, nu))
        {
            ++it;
            continue;
        }
        CAendringsLinje row;
        DescribeLine(row, nullptr, &previous, nullptr, *it, remarks);
        row.status = "Slettet";
        rows.push_back(row);
        AddRemarkRows(rows, remarks);
        it = foer.erase(it);
    }
    for (auto it = foer.begin(); it != foer.end();)
    {
        // Looks for a new line with the same key but other content. When there is none, the old
        // line gives no row.
        auto par = std::find_if(nu.begin(), nu.end(), [&](const CTillaegFradragData* b) {
            return matcher(*it, b) && !b->SameContent(**it);
        });
        if (par == nu.end())
        {
            ++it;
            continue;
        }
        CAendringsLinje row;
        DescribeLine(row, &current, &previous, *par, *it, remarks);
        row.status = "Ændret";
        rows.push_back(row);
        AddRemarkRows(rows, remarks);
        // Both halves of the pair are used up, so a new line is not reported against a second old
        // one. par is no longer valid after this; the next round searches again from the start.
        nu.erase(par);
        it = foer.erase(it);
    }
}

// ----- Blocks -----

bool CAendringsliste::CompareRecords(CTFCache& cache, CAendringsLinjer& rows,
                                     const CMedarbejderData* current,
                                     const CMedarbejderData* previous)
{
    // Declared at the top of the method because previous may be pointed at it and is used to the
    // end.
    CMedarbejderData fundet;
    bool fraSoegning = false;
    if (previous == nullptr && current != nullptr)
    {
        // The caller had no earlier period at hand, as when it lies before the window of the pay
        // run, so the table is searched without a limit backwards in time. Rows with a disposition
        // date of 0 are passed over, and the latest end date comes first.
        if (m_soeg->ReadBySql(m_soeg->TableSql("select * from %s where se_nr = ? and cpr_nr = ? "
                                               "and dispdato > 0 and dispdato < ? "
                                               "order by slutdato desc"),
                              {current->se_nr, current->cpr_nr, current->dispdato}, fundet))
        {
            previous = &fundet;
            fraSoegning = true;
        }
    }
    // Paid before but not now: a single row asks whether the pay is missing. There is nothing to
    // compare, so the method ends here.
    if (previous != nullptr && current == nullptr)
    {
        CAendringsLinje row = Advarsel(kIngenNyLoen, kIngenNyLoen, kIngenNyLoen);
        row.medarbejder = Label(*previous);
        row.forrigeDato = previous->dispdato;
        rows.push_back(row);
        return true;
    }
    if (current == nullptr)
        return true;
    // With no earlier period the current row is held against itself. The field comparison then
    // finds no difference, while the checks that look only at the current period still give their
    // warnings.
    const CMedarbejderData& base = previous != nullptr ? *previous : *current;
    const bool forskellige = previous != nullptr && previous != current;

    CMedarbejdereExtraData baseExtra;
    CMedarbejdereExtraData nuExtra;
    // Filled from the pay rows first, so that the fields have values to compare even if no extra
    // row is found below.
    baseExtra.SetFromMedarbejder(base);
    nuExtra.SetFromMedarbejder(*current);
    // Returns whether the extra row was read, which ends up in Kilde::extraLaest and decides
    // whether fields with kraeverExtra are compared.
    const auto laesExtra = [&](const CMedarbejderData& m, CMedarbejdereExtraData& extra) {
        // The employee's numbers are taken from current for both sides, since the two rows are the
        // same person in the same company; only the end date differs. Without an end date there is
        // nothing to look up by.
        if (IsSet(m.slutdato))
            return m_extra->ReadBySlutdato(current->se_nr, current->cpr_nr, m.slutdato, extra);
        extra.cpr_nr.clear();
        extra.se_nr.clear();
        return false;
    };
    const bool baseLaest = laesExtra(base, baseExtra);
    const bool nuLaest = laesExtra(*current, nuExtra);
    // Kilde holds references, so the pay rows and extra records must stay in place until the last
    // CompareFields call.
    const Kilde foerKilde{base, baseExtra, baseLaest};
    const Kilde nuKilde{*current, nuExtra, nuLaest};

    // Collected apart from rows, which may already hold other employees, so that the first row of
    // this block can be found and an empty result noticed.
    CAendringsLinjer arbejde;
    // The field comparison is split in two so that the tax card warnings appear next to the fields
    // they concern instead of at the end.
    CompareFields(foerKilde, nuKilde, 0, felter::kSkattekortEfter, arbejde);
    CheckSkattekort(current, arbejde);
    CompareFields(foerKilde, nuKilde, felter::kSkattekortEfter,
                  static_cast<int>(felter::Felter().size()), arbejde);
    CheckGamleSatser(base, *current, arbejde);
    CheckLoentimer(*current, arbejde);
    CompareStatistik(base, *current, arbejde);
    // Without an earlier period the pay lines are not compared, otherwise each of them would be
    // listed as added.
    if (forskellige)
    {
        std::vector<CTillaegFradragData> nuLinjer;
        std::vector<CTillaegFradragData> foerLinjer;
        // If the cache has no lines for the period the list stays empty, and the earlier lines are
        // then reported as deleted.
        if (cache.Seek(current->se_nr, current->cpr_nr, current->slutdato))
            nuLinjer = cache.GetRun();
        // A previous period found by the search is not in the cache: its lines are read
        // from the table, so that unchanged lines are not reported as added.
        // Lines that could not be read (told with the cause) are not compared: they
        // would show every present line as added.
        bool foerLaest = true;
        if (fraSoegning)
            foerLaest = m_tfTabel->ReadPeriod(previous->cpr_nr, previous->se_nr,
                                              previous->slutdato, foerLinjer);
        else if (cache.Seek(previous->se_nr, previous->cpr_nr, previous->slutdato))
            foerLinjer = cache.GetRun();
        if (foerLaest)
            CompareLines(nuLinjer, foerLinjer, *current, *previous, arbejde);
    }

    // Only the first row carries the name and the earlier date; the rows below belong to the same
    // employee until the next name. A date of 0 says that there was no earlier period.
    for (std::size_t i = 0; i < arbejde.size(); ++i)
    {
        if (i == 0)
        {
            arbejde[i].medarbejder = Label(*current);
            arbejde[i].forrigeDato = forskellige ? previous->dispdato : CDateTime(0.0);
        }
        rows.push_back(arbejde[i]);
    }
    // Compared and found alike: one row says so, which keeps the employee visible in the list.
    // With no earlier period nothing is added here, and CompareRun supplies its own row.
    if (arbejde.empty() && forskellige)
    {
        CAendringsLinje row = Advarsel(kIngenAendringer, kIngenAendringer, kIngenAendringer);
        row.medarbejder = Label(*current);
        row.forrigeDato = previous->dispdato;
        rows.push_back(row);
    }
    // False only when there is a current period and no earlier one was given or found; CompareRun
    // takes that as the first pay.
    return previous != nullptr;
}

void CAendringsliste::CompareWithPrevious(const CMedarbejderData& current, CAendringsLinjer& rows)
{
    // Emptied before the first read, so the caller gets an empty list when a read fails.
    rows.clear();
    FindFirma(current.se_nr);
    // Stays 0 when there is no earlier period; the query and the row loop below both test for
    // that.
    CDateTime forrige(0.0);
    CMedarbejdereTabel& tabel = *m_raekker;
    const Laeseudfald forrigeUdfald =
        tabel
            .Laes(tabel.TableSql("select top 1 dispdato from %s where se_nr = ? and cpr_nr = ? "
                                 "and dispdato > 0 and dispdato < ? order by slutdato desc"),
                  {current.se_nr, current.cpr_nr, current.dispdato})
            .Foerste([&](CTabelRecordset& rs) { forrige = rs.GetFieldValue("dispdato").AsDate(); });
    // Without the previous period every row would look new: nothing is listed.
    if (forrigeUdfald == Laeseudfald::Laesefejl)
    {
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
        return;
    }

    std::string sql = "select * from %s where se_nr = ? and cpr_nr = ? and ";
    // The parameters must stand in the order of the question marks, so the earlier date is added
    // last, together with its own part of the condition.
    platform::db::Params params = {current.se_nr, current.cpr_nr, current.dispdato};
    if (forrige.GetOleDate() != 0)
    {
        sql += "(dispdato = ? or dispdato = ?)";
        params.push_back(forrige);
    }
    else
        sql += "dispdato = ?";
    sql = tabel.TableSql(sql);
    // Given the same query and parameters as the read below, so that the pay lines it holds are
    // those of the same periods.
    CTFCache cache(m_database, sql, params, false);

    CMedarbejderData nu;
    CMedarbejderData foer;
    bool harNu = false;
    bool harFoer = false;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset& rs) {
        // The query returns the two periods in no particular order, so the date decides which
        // record a row is read into.
        const CDateTime dispdato = rs.GetFieldValue("dispdato").AsDate();
        if (dispdato == current.dispdato)
        {
            tabel.ReadRow(nu, &cache);
            harNu = true;
        }
        else if (forrige.GetOleDate() != 0 && dispdato == forrige)
        {
            tabel.ReadRow(foer, &cache);
            harFoer = true;
        }
    });
    // A period read in part would list changes that were never made: nothing is listed.
    if (udfald == Laeseudfald::Laesefejl)
    {
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
        return;
    }
    // With no row at all the list stays empty. A current row alone is passed with a null previous,
    // which lets CompareRecords search for one. The return value is not used: a first period shows
    // its warnings, if any, without a row saying that it is the first.
    if (harNu || harFoer)
        CompareRecords(cache, rows, harNu ? &nu : nullptr, harFoer ? &foer : nullptr);
}

void CAendringsliste::CompareRun(const std::string& seNr, const CDateTime& dispdato,
                                 bool sortByCpr, CAendringsLinjer& rows)
{
    rows.clear();
    FindFirma(seNr);
    // A run dated 30 April looks back to 26 March, which takes in the previous monthly period as
    // well as shorter ones. Earlier periods are left to the search in CompareRecords.
    const CDateTime fra = dispdato - CDateTimeSpan(kVindueDage);
    CMedarbejdereTabel& tabel = *m_raekker;
    // By name, the CPR number keeps each employee's rows together.
    const std::string sql = tabel.TableSql(
        std::string("select * from %s where se_nr = ? and ((slutdato >= ? and slutdato <= ?) "
                    "or (dispdato >= ? and dispdato <= ?)) order by ")
        + (sortByCpr ? "cpr_nr" : "navn, cpr_nr") + ", slutdato desc");
    // The two dates are given twice, once for the end date range and once for the disposition date
    // range: a row counts if either date falls in the window.
    const platform::db::Params params = {seNr, fra, dispdato, fra, dispdato};
    CTFCache cache(m_database, sql, params, false);
    // The rows are read first, and the read ends: the block comparisons query the same table.
    struct Medarbejder
    {
        // nu is the row dated as the run, foer the first other row met for the employee. The flags
        // tell which of them was read; an unread one is passed on as null.
        CMedarbejderData nu;
        CMedarbejderData foer;
        bool harNu = false;
        bool harFoer = false;
    };
    std::vector<Medarbejder> medarbejdere;
    std::string cpr;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset& rs) {
        const std::string raekkeCpr = rs.GetFieldValue("cpr_nr").AsText();
        // A new employee begins where the CPR number changes, which works only because the query
        // keeps an employee's rows together. The test for an empty list covers the first row, when
        // cpr does not hold a number yet.
        if (medarbejdere.empty() || raekkeCpr != cpr)
        {
            medarbejdere.emplace_back();
            cpr = raekkeCpr;
        }
        // Taken anew for each row, since emplace_back can move the elements and leave an older
        // reference dangling.
        Medarbejder& m = medarbejdere.back();
        if (rs.GetFieldValue("dispdato").AsDate() == dispdato)
        {
            tabel.ReadRow(m.nu, &cache);
            m.harNu = true;
        }
        else if (!m.harFoer)
        {
            // The rows come with the latest end date first, so the first one that is not of the
            // run is the nearest earlier period; the older ones in the window are passed over.
            tabel.ReadRow(m.foer, &cache);
            m.harFoer = true;
        }
    });
    // The table has told the user itself that it could not be opened, so there is no second
    // message, and the list is empty.
    if (udfald == Laeseudfald::IkkeAabnet)
        return;
    if (udfald == Laeseudfald::Laesefejl)
    {
        // The employees read whole are listed; the one being read when the error came is
        // left out rather than compared in part, and the user is told.
        if (!medarbejdere.empty())
            medarbejdere.pop_back();
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
    }
    for (const Medarbejder& m : medarbejdere)
    {
        // Remembers where this employee's block starts. It is an index and not an iterator,
        // because the rows added by CompareRecords can move the vector.
        const std::size_t blok = rows.size();
        if (CompareRecords(cache, rows, m.harNu ? &m.nu : nullptr, m.harFoer ? &m.foer : nullptr))
            continue;
        // Paid for the first time (a company's first run): said at the head of the block,
        // so that the employee is listed even without warnings.
        CAendringsLinje row = Advarsel(kFoersteLoen, kFoersteLoen, kIngenTidligere);
        // m.nu was read whenever this point is reached, since CompareRecords returns true if there
        // is no current period.
        row.medarbejder = Label(m.nu);
        // The name moves up to the inserted row, so that the employee is not named twice. If there
        // were no warnings the block is empty, and the row goes in at the end of the list.
        if (blok < rows.size())
            rows[blok].medarbejder.clear();
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(blok), row);
    }
}

// Decides whether there is anything to show before a period is closed. Warnings count as changes
// too; only an empty list or the single row saying that nothing changed gives false. A failed read
// also leaves the list empty, so a caller has to test for read errors itself, as
// afslutperiode::Afslut does before it asks.
bool HasPeriodChanges(const CAendringsLinjer& rows)
{
    if (rows.empty())
        return false;
    return !(rows.size() == 1 && rows.front().status == kIngenAendringer);
}
