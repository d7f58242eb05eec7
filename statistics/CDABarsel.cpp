/*
 * Builds the quarterly DA-Barsel report: contribution and ATP per employee, shown as a list,
 * printed, or written as a file of fixed-width records. The choices form a chain: companies decide
 * the quarters offered, the quarter decides the employee rows, and a change at one step refills
 * those after it. The rows hold the summed amounts, the current scheme, and what is needed to
 * detect changes made elsewhere before SetOrdning stores a new scheme. CountEmployees fills the
 * head counts that the print and the file show, so it must run before either; WriteFile does so
 * itself.
 */
#include "statistics/CDABarsel.h"

#include "data/Blik.h"
#include "data/SkriveFejl.h"
#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/RaekkeBeskeder.h"
#include "data/Datoer.h"
#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "data/TabelRows.h"
#include "data/VistAnsat.h"
#include "data/Talfelter.h"
#include "print/CUdskrift.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace text = platform::text;
namespace ui = platform::ui;
using platform::CDateTime;

namespace
{
// Pay periods before the scheme's start are never reported.
const CDateTime kFoersteSlutdato(2005, 7, 1);

// The date to compare with is passed as plain numbers, without building a CDateTime. The age test
// needs this, since adding years to a birthday or taking one from its day can give a date no
// calendar has, such as 29 February in an ordinary year.
bool IsBefore(const CDateTime& a, int y, int m, int d)
{
    return datoer::IsDateBefore(a.GetYear(), a.GetMonth(), a.GetDay(), y, m, d);
}

bool IsBefore(int y, int m, int d, const CDateTime& b)
{
    return datoer::IsDateBefore(y, m, d, b.GetYear(), b.GetMonth(), b.GetDay());
}
} // namespace

CDABarsel::CDABarsel(CLoenDatabase* db, const CSettings& settings) : m_db(db), m_settings(settings)
{
}

// These codes are the values stored in the dabarsel column. An unknown code gives an empty string,
// so the result can be used without a null check.
const char* CDABarsel::OrdningTekst(int ordning)
{
    switch (ordning)
    {
    case 0: return "Ingen";
    case 1: return "Obligatorisk";
    case 2: return "Frivillig";
    default: return "";
    }
}

void CDABarsel::LoadCompanies(const std::string& currentSeNr)
{
    m_firmaer.clear();
    // A company list that could not be read counts as empty. The current company starts out as the
    // one selected, and its head count is 0 until CountEmployees runs.
    for (const FirmaNavn& f : LaesFirmaliste(m_db, FirmaUdvalg::Aktive, true).value_or(
             std::vector<FirmaNavn>()))
        m_firmaer.push_back({f.seNr, f.navn, f.seNr == currentSeNr, 0});
    FillQuarters();
}

void CDABarsel::SelectCompanies(const std::vector<bool>& valgt)
{
    // The flags follow the order of m_firmaer. Companies beyond the end of a shorter vector are
    // deselected, and flags beyond the last company are ignored.
    for (std::size_t i = 0; i < m_firmaer.size(); ++i)
        m_firmaer[i].valgt = i < valgt.size() && valgt[i];
    FillQuarters();
}

// Finds the quarters in which a selected company has pay periods, newest first, and then chooses
// the newest. Any earlier choice of quarter is lost, and the employee rows are read again through
// ChooseQuarter.
void CDABarsel::FillQuarters()
{
    m_kvartaler.clear();
    CMedarbejdereTabel tabel(m_db);
    CLaesning laes = tabel.Laes(tabel.TableSql("select distinct slutdato, se_nr from %s where "
                                               "slutdato >= ? order by slutdato desc"),
                                {kFoersteSlutdato});
    // The quarters read are offered, said to be short.
    if (laes.ForHver([&](CTabelRecordset& rs) {
            const std::string se = rs.GetFieldValue("se_nr").AsText();
            if (std::none_of(m_firmaer.begin(), m_firmaer.end(),
                             [&](const Firma& f) { return f.valgt && f.seNr == se; }))
                return;
            const CDateTime slut(rs.GetFieldValue("slutdato").AsDouble());
            const Kvartal k{slut.GetYear(), datoer::GetKvartal(slut)};
            // The rows come in descending date order, so equal quarters lie next to each other and
            // a look at the last entry is enough to avoid duplicates. This holds across companies
            // too, as the date is the sole sort key.
            if (m_kvartaler.empty() || m_kvartaler.back().aar != k.aar ||
                m_kvartaler.back().index != k.index)
                m_kvartaler.push_back(k);
        })
        == Laeseudfald::Laesefejl)
        ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
    ChooseQuarter(m_kvartaler.empty() ? -1 : 0);
}

void CDABarsel::ChooseQuarter(int i)
{
    // The old rows go first, so an index out of range leaves an empty list and not the employees
    // of the previous quarter.
    m_raekker.clear();
    if (i < 0 || i >= static_cast<int>(m_kvartaler.size()))
    {
        // Nothing chosen: no year or quarter to show, print or file.
        m_valgtKvartal = -1;
        return;
    }
    m_valgtKvartal = i;
    m_aar = m_kvartaler[static_cast<std::size_t>(i)].aar;
    m_kvartal = m_kvartaler[static_cast<std::size_t>(i)].index;
    // m_kvartal counts from 0. For 2 the months are 3 * 2 + 1 = 7 and 3 * 2 + 3 = 9, which gives 1
    // July to 30 September. Texts and file records add 1 to show the third quarter as 3.
    m_foersteDag = CDateTime(m_aar, 3 * m_kvartal + 1, 1);
    m_sidsteDag = CDateTime(m_aar, 3 * m_kvartal + 3,
                            CDateTime::DaysInMonth(m_aar, 3 * m_kvartal + 3));
    FillEmployees();
}

// Keeps the chosen quarter but reads the rows again, because the filter is applied while reading.
void CDABarsel::SetAgeFilter(bool only18To67)
{
    m_kunAlder = only18To67;
    FillEmployees();
}

// Sums the quarter's pay rows into one entry per company and CPR number, then adds each employee's
// current scheme. It shows no message when the read fails; m_laesefejl remembers it, the rows read
// so far stay in the list, and WriteFile refuses to make a file from them.
void CDABarsel::FillEmployees()
{
    m_raekker.clear();
    m_laesefejl = false;
    if (!HasQuarter())
        return;
    // Taken before the rows are read: every change after it counts against what is shown.
    m_blik = blik::Laes(m_db->GetDatabase());
    CMedarbejdereTabel tabel(m_db);
    CBeloebFormat format;
    CMedarbejderData m;
    m_laesefejl = !tabelrows::ReadAll(
        tabel, tabel.TableSql("select * from %s where slutdato >= ?"), {m_foersteDag},
        [&](CTabelRecordset&) {
            tabel.ReadRow(m, nullptr);
            if (std::none_of(m_firmaer.begin(), m_firmaer.end(),
                             [&](const Firma& f) { return f.valgt && f.seNr == m.se_nr; }))
                return;
            if (m_kunAlder)
            {
                // Turns 18 on or before the quarter's last day, and 67 after its first day.
                const int y = m.foedsel.GetYear();
                const int mo = m.foedsel.GetMonth();
                const int d = m.foedsel.GetDay();
                // For the quarter 1 July to 30 September 2009, someone born 30 September 1991 is
                // included, since 29 September comes before the last day, and someone born 1
                // October 1991 is not. At the other end, a birthday of 1 July 1942 is left out
                // because 67 is reached on the first day, while 2 July 1942 is kept.
                if (!IsBefore(y + 18, mo, d - 1, m_sidsteDag) || !IsBefore(m_foersteDag, y + 67, mo, d))
                    return;
            }
            // The query sets just the lower limit, so later pay periods are sorted out here. Both
            // limits belong to the quarter.
            if (m.slutdato < m_foersteDag || m.slutdato > m_sidsteDag)
                return;
            // The key is company and CPR number together, so a person employed by two selected
            // companies gets two rows, each with its own sums.
            auto it = std::find_if(m_raekker.begin(), m_raekker.end(),
                                   [&](const CDABarselRaekke& r) {
                                       return r.seNr == m.se_nr && r.cprNr == m.cpr_nr;
                                   });
            if (it == m_raekker.end())
                it = m_raekker.insert(m_raekker.end(), CDABarselRaekke{});
            it->seNr = m.se_nr;
            it->cprNr = m.cpr_nr;
            it->medarbNr = m.medarbnr;
            it->navn = m.navn;
            // Each row rounded to øre before it is added.
            it->bidrag += format.Rounded(CDABarsel::GetDABarselBidrag(m, m_settings));
            // Rounding row by row can differ from rounding the sum: two rows of 10.004 give 20.00
            // here, whereas 20.008 rounded once would give 20.01.
            it->atp += format.Rounded(3.0 * m.atp);
        });
    for (CDABarselRaekke& r : m_raekker)
    {
        // An employee without a current row is shown as not enrolled.
        CMedarbejderData current;
        // The scheme comes from the employee's current row and not from the quarter's pay rows, so
        // an older quarter is also shown with the scheme of today.
        r.ordning = tabel.ReadCurrent(r.seNr, r.cprNr, current) ? current.dabarsel : 0;
        try
        {
            r.vist = LaesVistAnsat(m_db, r.seNr, r.cprNr).value_or(platform::db::VistRaekke{});
        }
        catch (const platform::db::CDaoException&)
        {
            // Never found as shown: a change of its scheme names it rather than guess.
            r.vist = {};
        }
    }
}

// Returns indices into m_raekker and leaves the rows where they are, so row numbers held elsewhere
// stay valid. Companies come in the order of m_firmaer, and the chosen key sorts within a company.
std::vector<int> CDABarsel::ListOrder() const
{
    std::vector<int> order(m_raekker.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    const auto firmaIndex = [this](const std::string& se) {
        for (std::size_t i = 0; i < m_firmaer.size(); ++i)
            if (m_firmaer[i].seNr == se)
                return static_cast<int>(i);
        return -1;
    };
    // Stable: equal keys keep the order in which the employees were met.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const CDABarselRaekke& ra = m_raekker[static_cast<std::size_t>(a)];
        const CDABarselRaekke& rb = m_raekker[static_cast<std::size_t>(b)];
        const int fa = firmaIndex(ra.seNr);
        const int fb = firmaIndex(rb.seNr);
        if (fa != fb)
            return fa < fb;
        switch (m_sortKey)
        {
        case kSortCpr: return ra.cprNr < rb.cprNr;
        // Compared as numbers, so 9 comes before 10, which a text comparison would turn round. A
        // number without leading digits counts as 0.
        case kSortMedarbNr: return std::atoi(ra.medarbNr.c_str()) < std::atoi(rb.medarbNr.c_str());
        case kSortNavn: return ra.navn < rb.navn;
        default: return false;
        }
    });
    return order;
}

// Stores one scheme for the rows given, as indices into m_raekker. The result is true when no
// employee had to be skipped. False can therefore mean that nothing was stored, or that the others
// were stored and the user was told which ones were left out.
bool CDABarsel::SetOrdning(const std::vector<int>& rows, int ordning)
{
    // Under the look the list was read under.
    const platform::db::CAendring aendringsnavn("CDABarsel::SetOrdning", m_blik);
    CMedarbejdereTabel tabel(m_db);
    std::vector<std::pair<std::size_t, platform::db::VistRaekke>> gemte;
    std::vector<std::string> borte;
    std::vector<std::string> aendrede;
    // One change: every row takes the scheme, or none does.
    bool afvist = false;
    const bool gjort = tabelrows::InTransaction(m_db, CMedarbejdereTabel::kTableName, [&] {
        // Cleared inside the transaction body, so running the body again would start from empty
        // lists and not report or update a row twice.
        gemte.clear();
        borte.clear();
        aendrede.clear();
        for (int i : rows)
        {
            if (i < 0 || i >= static_cast<int>(m_raekker.size()))
                continue;
            const CDABarselRaekke& r = m_raekker[static_cast<std::size_t>(i)];
            const VistAnsat vist{r.cprNr, r.navn, r.vist};
            // The scheme alone is written, on the row read: what another workstation stored
            // in it meanwhile stays, and a scheme it chose meanwhile refuses the commit. The
            // row must still be the current one of the number shown, which the scheme column
            // alone does not tell: a number now another employee's is left.
            switch (TjekVistAnsat(m_db, r.seNr, vist, SomVist::SammeAnsat))
            {
            // The continue goes on with the next row of the for loop: an employee who is gone or
            // changed is noted and skipped, without giving up the change for the others.
            case platform::db::Syn::Borte: borte.push_back(vist.Navngivet()); continue;
            case platform::db::Syn::Aendret: aendrede.push_back(vist.Navngivet()); continue;
            case platform::db::Syn::Som: break;
            }
            // Exactly one row must be hit. Any other count returns false, which gives up the whole
            // change and not just this employee.
            if (tabel.ExecuteCount(tabel.TableSql("update %s set dabarsel = ? where rowid = ?"),
                                   {ordning, r.vist.id})
                != 1)
                return false;
            gemte.emplace_back(static_cast<std::size_t>(i),
                               platform::db::SomSkrevet(m_db->GetDatabase(), r.vist));
        }
        return true;
    }, &afvist);
    if (afvist)
        platform::ui::Warning("Ordningen er ikke gemt for nogen af medarbejderne. Listen er læst "
                              "igen.\n\n" + skrivefejl::AfvisningsAarsag(m_db->GetDatabase()));
    // A row takes the scheme only once it is stored, and is shown from then on as stored: the
    // list's next scheme finds this store its own. The user has been told why not.
    if (!gjort)
        return false;
    // The indices still fit, as m_raekker is not touched between the transaction and this loop.
    // Scheme and stored look are set together, so the next change compares with what was just
    // written.
    for (auto& [i, skrevet] : gemte)
    {
        m_raekker[i].ordning = ordning;
        m_raekker[i].vist = std::move(skrevet);
    }
    const auto fortael = [](const char* indledning, const std::vector<std::string>& navne) {
        FortaelRaekker(indledning, indledning, "", navne);
    };
    fortael("Ordningen er ikke gemt for disse medarbejdere, som ikke længere findes (slettet "
            "fra en anden arbejdsstation):",
            borte);
    fortael("Ordningen er ikke gemt for disse medarbejdere, som er ændret fra en anden "
            "arbejdsstation, efter listen blev læst (CPR-nummeret kan være givet til en "
            "anden). Listen er læst igen; vælg dem igen, hvis de stadig skal have ordningen:",
            aendrede);
    return borte.empty() && aendrede.empty();
}

// Counts the distinct CPR numbers with a pay period ending in the quarter, for each selected
// company. Neither the age filter nor the scheme plays a part, so the count can be higher than the
// number of employees listed. False means that at least one count may be too low.
bool CDABarsel::CountEmployees()
{
    bool laest = true;
    for (Firma& f : m_firmaer)
    {
        f.antal = 0;
        // The count is set to 0 before this test, so a company that is not selected, or a missing
        // quarter, does not keep an old number.
        if (!f.valgt || !HasQuarter())
            continue;
        CMedarbejdereTabel tabel(m_db);
        if (!tabelrows::ReadAll(tabel,
                                tabel.TableSql("select distinct cpr_nr from %s where se_nr = ? "
                                               "and slutdato >= ? and slutdato <= ?"),
                                {f.seNr, m_foersteDag, m_sidsteDag},
                                [&](CTabelRecordset&) { ++f.antal; }))
            laest = false;
    }
    return laest;
}

// Prints one section per selected company, with its enrolled employees in list order and their
// sums. The head count is taken from f.antal as it stands, so CountEmployees has to be called
// first for the same quarter and companies.
void CDABarsel::Udskriv(CUdskrift& u, int& page, int toOutput) const
{
    CBeloebFormat format;
    const int w = u.GetPrintableWidth();
    const int xNavn = u.GetTextWidth("01 01 01-1234  ");
    // The columns are measured from the right margin: the scheme is outermost, ATP ends at xA and
    // the contribution at xB. xS is where the scheme text starts, chosen so that "Obligatorisk"
    // just reaches the margin; "Frivillig" starts at the same place.
    const int xA = w - u.GetTextWidth("   obligatorisk");
    const int xB = xA - u.GetTextWidth("   9.999,99");
    const int xS = w - u.GetTextWidth("Obligatorisk");
    const std::vector<int> order = ListOrder();

    u.PrintLine("INDBERETNING TIL DA-BARSEL\tUdskrevet " +
                    platform::clock::Today().Format("%#d/%#m-%y"),
                page, toOutput);
    u.LineFeed(1, page);
    bool first = true;
    for (const Firma& f : m_firmaer)
    {
        if (!f.valgt)
            continue;
        if (!first)
            u.PrintRule(page, toOutput);
        first = false;
        u.PrintLine("CVR-nummer:   " + numre::FormatSeNr(f.seNr) + "\t", page, toOutput, 0, w);
        u.PrintLine("Firma:   " + f.navn, page, toOutput, w / 2);
        u.PrintLine(text::Format("Opkrævningskvartal:   %d. kvartal %d\t", m_kvartal + 1, m_aar),
                    page, toOutput, 0, w);
        u.PrintLine(text::Format("Antal medarbejdere i perioden:   %d", f.antal), page, toOutput,
                    w / 2);
        u.LineFeed(0.5, page);
        u.PrintLine("\tBarsels-", page, toOutput);
        u.PrintLine("Fødselsdato\t", page, toOutput, 0, w);
        u.PrintLine("Navn\tBarselsbidrag", page, toOutput, xNavn, xB);
        u.PrintLine("\tATP", page, toOutput, 0, xA);
        u.PrintLine("\tordning", page, toOutput);
        u.LineFeed(0.5, page);
        double sumBidrag = 0.0;
        double sumAtp = 0.0;
        for (int i : order)
        {
            const CDABarselRaekke& r = m_raekker[static_cast<std::size_t>(i)];
            // Employees without a scheme are neither printed nor summed, though they are part of
            // the head count above.
            if (r.seNr != f.seNr || r.ordning == 0)
                continue;
            u.PrintLine(numre::GetCprFoedselsdato(r.cprNr), page, toOutput, 0, w);
            u.PrintLine(r.navn + "\t" + format.Format(r.bidrag), page, toOutput, xNavn, xB);
            u.PrintLine("\t" + format.Format(r.atp), page, toOutput, 0, xA);
            u.PrintLine(r.ordning == 1 ? "Obligatorisk" : "Frivillig", page, toOutput, xS);
            sumBidrag += r.bidrag;
            sumAtp += r.atp;
        }
        u.LineFeed(0.5, page);
        u.PrintLine("Ialt\t" + format.Format(sumBidrag), page, toOutput, 0, xB);
        u.PrintLine("\t" + format.Format(sumAtp), page, toOutput, 0, xA);
        u.LineFeed(1, page);
    }
    u.ReleaseFonts();
}

// Gives the first selected company in list order, or an empty string when none is selected.
std::string CDABarsel::FirstSelected() const
{
    for (const Firma& f : m_firmaer)
        if (f.valgt)
            return f.seNr;
    return {};
}

int CDABarsel::SelectedCount() const
{
    return static_cast<int>(
        std::count_if(m_firmaer.begin(), m_firmaer.end(), [](const Firma& f) { return f.valgt; }));
}

// Builds the whole text in memory: one 00 record, then for each selected company an 01 record, its
// 02 records and an 03 record, and last a 99 record. Nothing is written to disk here. If an amount
// does not fit, the result is nullopt and the reason goes to fejl, which may be null.
std::optional<std::string> CDABarsel::FileText(const std::string& reporterSeNr,
                                               const std::string& stamp,
                                               std::string* fejl) const
{
    // Every record is put together from fields at their widths, in the file's code page; an
    // amount that does not fit its field refuses the file.
    CTalfelter tal;
    std::string out = "00" + text::Tekstfelt(reporterSeNr, 8) + "DAB     " + stamp + "\r\n";
    int antal01 = 0;
    int antal02 = 0;
    double total = 0.0;
    for (const Firma& f : m_firmaer)
    {
        if (!f.valgt)
            continue;
        // One enrolled employee is enough to mark the company with 1. A company without any is
        // marked 2 and still gets its 01 and 03 records, with a count and sum of zero.
        const bool tilmeldt = std::any_of(m_raekker.begin(), m_raekker.end(),
                                          [&](const CDABarselRaekke& r) {
                                              return r.seNr == f.seNr && r.ordning != 0;
                                          });
        const std::string se = text::Tekstfelt(f.seNr, 8);
        out += text::Format("01%s%c%d%d\r\n", se.c_str(), tilmeldt ? '1' : '2', m_aar,
                            m_kvartal + 1);
        int antal = 0;
        double sum = 0.0;
        for (const CDABarselRaekke& r : m_raekker)
        {
            if (r.seNr != f.seNr || r.ordning <= 0)
                continue;
            const std::string hvem = r.navn + " (" + numre::FormatCprNr(r.cprNr) + ")";
            // The fields add up to 78 characters before the line break: 2 for the type, 8 company,
            // 10 CPR number, 5 year and quarter, 34 name, 9 contribution, 9 ATP and 1 scheme
            // letter. A changed width moves all the fields after it.
            out += "02" + se + text::Tekstfelt(r.cprNr, 10)
                   + text::Format("%d%d", m_aar, m_kvartal + 1) + text::Tekstfelt(r.navn, 34);
            out += tal.Oere(r.bidrag, 9, hvem) + tal.Oere(r.atp, 9, hvem)
                   + (r.ordning == 1 ? "O" : "F") + "\r\n";
            ++antal;
            sum += r.bidrag;
        }
        // Two counts stand side by side: f.antal is the head count from CountEmployees, and antal
        // is the number of 02 records just written. They are filled with zeros, so 42 and 7 become
        // 00042 and 00000007. The sum covers the contributions and leaves ATP out.
        out += text::Format("03%s%d%d%.5d%.8d", se.c_str(), m_aar, m_kvartal + 1, f.antal, antal)
               + tal.Oere(sum, 12, "virksomheden " + numre::FormatSeNr(f.seNr)) + "\r\n";
        ++antal01;
        antal02 += antal;
        total += sum;
    }
    // antal01 appears twice because each selected company has one 01 and one 03 record, so the two
    // counts are equal.
    out += text::Format("99%.8d%.8d%.8d", antal01, antal02, antal01)
           + tal.Oere(total, 12, "hele filen") + "\r\n";
    // Tested after the last amount, so that a total too large for its field refuses the file as
    // well.
    if (!tal.Fejl().empty())
    {
        if (fejl)
            *fejl = tal.Fejl();
        return std::nullopt;
    }
    return out;
}

// Returns the path of the finished file, or an empty string if no file was made, whether from
// missing choices, a read error, an amount that does not fit, a no from the user or a failed
// write. Messages are shown here, so the caller need not repeat them.
std::string CDABarsel::WriteFile(const std::filesystem::path& folder,
                                 const std::string& reporterSeNr)
{
    if (!HasQuarter() || SelectedCount() == 0)
    {
        ui::Warning("Vælg mindst én virksomhed med lønperioder i et kvartal.");
        return {};
    }
    // The counts must be fresh before FileText puts them in the 03 records. An incomplete read,
    // now or when the list was filled, stops the file, since its sums could be too low.
    if (!CountEmployees() || m_laesefejl)
    {
        ui::Warning(CMedarbejdereTabel::kLaesefejlIngenFil);
        return {};
    }
    // Taken once and used for both the 00 record and the file name, so the two agree. The 14
    // digits of date and time plus six zeros make 20 characters.
    const std::string stamp = platform::clock::Now().Format("%Y%m%d%H%M%S") + "000000";
    std::string afvist;
    const auto tekst = FileText(reporterSeNr, stamp, &afvist);
    if (!tekst)
    {
        ui::Warning(afvist);
        return {};
    }
    const std::filesystem::path path = folder / ("DAB." + reporterSeNr + "." + stamp + ".txt");
    std::error_code ec;
    // The overload with an error code does not throw. If the check itself fails it gives false,
    // and the writing below is left to report the problem.
    if (std::filesystem::exists(path, ec) &&
        !ui::AskYesNo("Filen findes allerede:\n" + path.string() + "\nVil du erstatte den?",
                       ui::Default::No))
        return {};
    if (const auto fejl = skrivefejl::SkrivFil(path, *tekst,
                                               "Der opstod en fejl ved dannelse af filen!"))
    {
        ui::Warning(*fejl);
        return {};
    }
    ui::Message("Filen er dannet!\nFilens navn er:\n" + path.string());
    return path.string();
}

// Gives the contribution for one pay row, before rounding. The rate table is chosen first, from
// the dated register or else from the two sets in the settings, and then the amount is found from
// the pay period type and the ATP hours.
double CDABarsel::GetDABarselBidrag(const CMedarbejderData& m, const CSettings& settings)
{
    const CDateTime disp = m.GetDispSlutDato();
    const bool foersteHalvaar2010 = disp.GetYear() == 2010 && disp.GetMonth() <= 6;
    const CSatsTabel* valgt = nullptr;
    if (!settings.satsRegister.Empty())
    {
        // Rates that took effect on 1 October 2010 were applied to the pay runs of the
        // first half of 2010 as well.
        const CDateTime oktober2010(2010, 10, 1);
        const DateretSats* sats = settings.satsRegister.Find(kSatsDaBarsel, m.slutdato);
        const DateretSats* senere = settings.satsRegister.Find(kSatsDaBarsel, oktober2010);
        // The start date is compared because the lookup may return a set that began earlier. Only
        // one that starts on 1 October 2010 itself replaces the set found for the row's own end
        // date.
        if (foersteHalvaar2010 && senere != nullptr && senere->fra == oktober2010)
            sats = senere;
        if (sats != nullptr)
            valgt = &sats->satser;
    }
    // Reached when the register is empty or has no set for the date. The settings hold a current
    // and an earlier set; the current one applies from daBarsel_fra, that day included, with the
    // same exception for the first half of 2010.
    if (valgt == nullptr)
    {
        bool current = settings.daBarsel_fra <= m.slutdato;
        if (settings.daBarsel_fra == CDateTime(2010, 10, 1) && foersteHalvaar2010)
            current = true;
        valgt = current ? &settings.daBarsel_satser : &settings.daBarsel_satser_gl;
    }
    const CSatsTabel& satser = *valgt;

    const double h = m.atp_aud_timer;
    auto band = [&](int first, double b1, double b2, double b3) {
        // The limits run from high to low, and a value equal to a limit belongs to the higher
        // band. Hours below b3, zero included, give first + 3.
        const int index = h >= b1 ? first : h >= b2 ? first + 1 : h >= b3 ? first + 2
                                                                            : first + 3;
        return satser[static_cast<std::size_t>(index)];
    };
    switch (m.afloen_periode)
    {
    case 0:
        // With 117 hours or more a monthly row takes rate 0, with 80 hours rate 1, with 39 hours
        // rate 2 and with 38 hours rate 3. The 14-day and weekly types use the next two groups of
        // four, with lower limits, so 20 hours in a week gives rate 9.
        return band(0, 117, 78, 39);
    case 1:
        return band(4, 54, 36, 18);
    case 2:
        return band(8, 27, 18, 9);
    case 3:
        // Casual work is paid by the hour with rate 12 and capped at rate 0, the top monthly rate.
        // The table must therefore hold at least 13 rates.
        return std::min(h * satser[12], satser[0]);
    default:
        return 0.0;
    }
}
