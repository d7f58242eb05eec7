/*
 * Turns the pay rows of a selection into a printed pension list or into a file for a pension
 * company. Both paths get their rows from LaesRaekkerStille, which builds the query from the
 * udvaelgelse member and keeps rows with a contribution. For print, LaesRaekker adds the messages,
 * AarsTotaler sums the whole year, and Skriv lays out rows and totals handed to it as arguments.
 * Eksporter does its own reading, asks the user for values and a file name, builds the content in
 * memory and writes it last. The selection must therefore be set before these methods are called.
 */
#include "payments/CPensionListe.h"

#include "data/SkriveFejl.h"
#include "data/CFirmaSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/FilBesked.h"
#include "data/Numre.h"
#include "data/Laesefejl.h"
#include "employees/CTillaegFradragTabel.h"
#include "payments/BetalingsRaekker.h"
#include "payments/PensionsFiler.h"
#include "print/CUdskrift.h"
#include "print/PensionBeloeb.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>

using platform::CDateTime;
using platform::text::Format;
namespace ui = platform::ui;

namespace
{

// Used by both the printed list and the export when the selection gives no rows.
constexpr const char* kTom = "Pensionslisten er tom! Er perioden angivet korrekt?";
constexpr const char* kFejl = "Der opstod en fejl ved dannelse af filen!";

/// One scheme of a pay row as the list prints it.
struct Ordning
{
    // Member pointers let one loop over kOrdninger handle the three schemes, where each would
    // otherwise need its own copy of the code. A new field must be filled in for each entry of the
    // table.
    const char* navn;
    const char* total;
    double CMedarbejderData::*beloeb;
    // The sum up to the period before the row's own, so the year's sum including this row is
    // tilDato plus beloeb.
    double CMedarbejderData::*tilDato;
    std::string CMedarbejderData::*selskab;
    std::string CMedarbejderData::*regNr;
    std::string CMedarbejderData::*konto;
    // The number pension::GetPensionBeloeb knows the scheme by. It is not the position in
    // kOrdninger: the first entry has 2 and the second has 1.
    int pensionstype;
};

using D = CMedarbejderData;
// The position here is also the slot in the arrays of period and year totals: slot 0 is AMP in
// AarsTotaler and in Skriv alike. The loops and the arrays are fixed at three, so a fourth scheme
// means changing those too.
const Ordning kOrdninger[3] = {
    {"AMP", "Arbejdsmarkedspension", &D::amp, &D::amp_til_dato_sidste_periode, &D::amp_bank,
     &D::amp_reg_nr, &D::amp_bankkonti, 2},
    {"Pensionsordning", "Pensionsordning", &D::kapitalpension,
     &D::kapitalpension_til_dato_sidste_periode, &D::kapital_bank, &D::kapital_reg_nr,
     &D::kapital_bankkonti, 1},
    {"Anden pension", "Andre pensionsordninger", &D::pens, &D::pens_til_dato_sidste_periode,
     &D::pens_bank, &D::pens_reg_nr, &D::pens_bankkonti, 3},
};

constexpr const char* kAarIkkeLaest =
    "Årets lønrækker kunne ikke læses, så pensionslisten kan ikke udskrives.";
// Heading for the names of employees left out of an export, used both when a file was made without
// them and when nobody was left to put in it.
constexpr const char* kIkkeMed = "Ikke med i filen, fordi deres oplysninger ikke kunne læses";

void Fejl(const std::string& text)
{
    ui::Message(text, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
}

void Information(const std::string& text)
{
    ui::Message(text, ui::Buttons::Ok, ui::Icon::Information, "Information");
}

/// Reads every row of a statement on the pay table; false when it could not be opened or
/// a row could not be read.
bool LaesAlle(CLoenDatabase* database, const std::string& sql, const platform::db::Params& p,
              std::vector<CMedarbejderData>& rows)
{
    // On false, rows may already hold those read before the failure, so callers must drop them
    // instead of using a part of the result.
    CMedarbejdereTabel tabel(database);
    return tabel.ReadAll(sql, p, rows);
}

} // namespace

// The position in this list is the index Eksporter takes, and its tables of forms, file names,
// formats and company names follow the same order. Inserting or moving an entry means changing
// them all. The list is static, so the returned reference stays valid.
const std::vector<std::string>& CPensionListe::EksportFormater()
{
    static const std::vector<std::string> formater{
        "PensionDanmark",
        "Danica Pension",
        "Industriens Pension",
        "Nordea Liv & Pension",
        "HTS (forældet, benyt PensionDanmark ovenfor)",
        "Skandia (forældet, benyt PensionDanmark ovenfor)"};
    return formater;
}

// Both pointers are kept, not owned, and must outlive the object. The database is dereferenced
// without a check and must not be null; firma may be null, and then department names come out
// empty.
CPensionListe::CPensionListe(CLoenDatabase* database, const std::string& seNr,
                             const CFirmaSettings* firma)
    : m_database(database), m_seNr(seNr), m_firma(firma)
{
}

// Gives the amount in brackets with a leading space, ready to be put straight after another
// amount. Zero and negative amounts give an empty string, so the caller can append the result
// without testing it.
std::string CPensionListe::FormatTransferNote(double beloeb)
{
    return beloeb > 0 ? " (" + CBeloebFormat().Format(beloeb) + ")" : std::string();
}

// Builds the sentence in two steps: first the dates, by the kind of selection, then the
// departments if the selection is limited to some. With the kEfterAfloening column no date field
// is named, since neither of the two words would describe that rule.
std::string CPensionListe::PeriodeTekst() const
{
    const CUdvaelgelse& u = udvaelgelse;
    const bool egenRegel = u.dateColumn == CUdvaelgelse::kEfterAfloening;
    const std::string ord = u.dateColumn == CUdvaelgelse::kDispdato ? "dispositionsdato"
                                                                    : "slutdato";
    std::string tekst;
    if (u.kind == CUdvaelgelse::kInterval)
    {
        const std::string fra = u.fromDate.Format("%#d/%#m %Y");
        const std::string til = u.toDate.Format("%#d/%#m %Y");
        tekst = egenRegel
                    ? Format("Pensionslisten er baseret på lønafregninger mellem %s og %s",
                             fra.c_str(), til.c_str())
                    : Format("Pensionslisten er baseret på lønafregninger med %s mellem %s og %s",
                             ord.c_str(), fra.c_str(), til.c_str());
    }
    else if (u.kind == CUdvaelgelse::kMaaned)
    {
        // The selection counts months from 1 and the name lookup from 0, so January is month 1
        // here and is looked up as 0.
        const std::string maaned = datoer::GetMaanedNavn(u.month - 1);
        tekst = egenRegel
                    ? Format("Pensionslisten er baseret på lønafregninger i %s %d",
                             maaned.c_str(), u.year)
                    : Format("Pensionslisten er baseret på lønafregninger med %s i %s %d",
                             ord.c_str(), maaned.c_str(), u.year);
    }
    else
    {
        // The "en" after %s makes the definite form of either word: "slutdato" becomes
        // "slutdatoen" and "dispositionsdato" becomes "dispositionsdatoen". Another word put in
        // ord must take the same ending.
        tekst = egenRegel
                    ? std::string("Pensionslisten er baseret på lønafregninger fra disse datoer: ")
                    : Format("Pensionslisten er baseret på lønafregninger hvor %sen er en af "
                             "følgende: ",
                             ord.c_str());
        for (std::size_t i = 0; i < u.dates.size(); ++i)
            tekst += (i ? ", " : "") + u.dates[i].Format("%d/%m %Y");
    }
    if (u.useDepartments && !u.departments.empty())
    {
        auto navn = [this](int nr) {
            return m_firma != nullptr ? m_firma->GetAfdelingNavn(nr) : std::string();
        };
        // A single department gets its own wording; from two on, the names are joined with commas
        // after "en af følgende".
        if (u.departments.size() == 1)
            tekst += " og hvor afdelingen er " + navn(u.departments[0]);
        else
        {
            tekst += " og hvor afdelingen er en af følgende: ";
            for (std::size_t i = 0; i < u.departments.size(); ++i)
                tekst += (i ? ", " : "") + navn(u.departments[i]);
        }
    }
    return tekst;
}

// Reads the selection's rows without showing a message, so that the caller can choose how to tell
// of a failure. False means a failed read; an empty selection is a success with no rows.
bool CPensionListe::LaesRaekkerStille(std::vector<CMedarbejderData>& rows) const
{
    rows.clear();
    platform::db::Params params;
    std::string sql = udvaelgelse.BuildQuery(CMedarbejdereTabel::kTableName, m_seNr, params);
    // An empty statement means there is nothing to look up. It must be caught before the condition
    // below is appended, or a fragment starting with AND would be run.
    if (sql.empty())
        return true;
    // The brackets are needed because AND binds tighter than OR: without them a row with a nonzero
    // amp would match whatever company or period it belonged to. Appending like this also requires
    // that BuildQuery's text ends in its conditions, with no ordering after them.
    sql += " AND (kapitalpension <> 0 OR amp <> 0 OR pens <> 0)";
    return LaesAlle(m_database, sql, params, rows);
}

// The reading used where the user is to be told at once. A failed read and an empty list both give
// false, each after its own message, so the caller can simply stop.
bool CPensionListe::LaesRaekker(std::vector<CMedarbejderData>& rows) const
{
    if (!LaesRaekkerStille(rows))
    {
        Fejl(CMedarbejdereTabel::kLaesefejl);
        return false;
    }
    if (rows.empty())
    {
        ui::Message(kTom, ui::Buttons::Ok, ui::Icon::Information, "Information");
        return false;
    }
    return true;
}

// Sums each scheme over the calendar year of the selection, whatever shorter period was chosen. No
// value means the read failed and the user has been told; zeros mean there was no year or nothing
// to look up, which is not an error.
std::optional<std::array<double, 3>> CPensionListe::AarsTotaler() const
{
    std::array<double, 3> totaler{};
    // A copy is changed, so the list's own selection stays as it was, while the date column and
    // the departments carry over to the year. A selection of March 2024 becomes 1 January to 31
    // December 2024.
    CUdvaelgelse aar = udvaelgelse;
    const int year = udvaelgelse.GetYear();
    if (year < 0)
        return totaler;
    aar.kind = CUdvaelgelse::kInterval;
    aar.fromDate = CDateTime(year, 1, 1);
    aar.toDate = CDateTime(year, 12, 31);
    platform::db::Params params;
    std::string sql = aar.BuildQuery(CMedarbejdereTabel::kTableName, m_seNr, params);
    if (sql.empty())
        return totaler;
    // The loop below relies on this order: rows of one employee stand together, latest end date
    // first. The condition on nonzero contributions is left out on purpose of the sums: a latest
    // row without a contribution can still carry amounts from earlier in the year.
    sql += " order by cpr_nr, slutdato desc";
    std::vector<CMedarbejderData> rows;
    {
        // A failure to open is kept here too, so the cause is told once, below.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        if (!LaesAlle(m_database, sql, params, rows))
        {
            // Totals of the rows read so far would be too small without a word.
            Fejl(std::string(kAarIkkeLaest) + "\n\n"
                 + laesefejl::Aarsag(m_database->GetDatabase()));
            return std::nullopt;
        }
    }
    std::string forrige;
    // Needed because forrige starts empty: without the flag, a first row with an empty cpr_nr
    // would look like a repeat and be skipped.
    bool foerste = true;
    for (const CMedarbejderData& r : rows)
    {
        // Each employee's latest row of the year carries the year's sums so far.
        if (!foerste && r.cpr_nr == forrige)
            continue;
        foerste = false;
        forrige = r.cpr_nr;
        // If the latest row has 9000 to date and 1000 of its own, the employee adds 10000. An
        // earlier row is skipped above, as its amounts are already within the 9000 and would count
        // twice.
        for (std::size_t i = 0; i < 3; ++i)
            totaler[i] += r.*kOrdninger[i].tilDato + r.*kOrdninger[i].beloeb;
    }
    return totaler;
}

// Prints the heading, an entry for each contribution and the totals. The rows and the year's
// totals come in as arguments, so a failed read of them can be dealt with before printing starts.
// Of its own it reads the company's details, and the fonts are released on both ways out.
void CPensionListe::Skriv(CUdskrift& u, int& page, int toOutput,
                          const std::vector<CMedarbejderData>& rows,
                          const std::array<double, 3>& aar) const
{
    CBeloebFormat fmt;
    const int w = u.GetPrintableWidth();
    u.SetTabStops({w});
    u.PrintLine(PeriodeTekst(), page, toOutput, 0, -1, true);
    u.LineFeed(1, page);

    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
    {
        u.ReleaseFonts();
        return;
    }
    u.PrintLine(Format("Firma: %s      SE-nr: %s", firma.navn.c_str(),
                       numre::FormatSeNr(m_seNr).c_str()),
                page, toOutput);
    u.PrintLine(firma.adresse1, page, toOutput);
    if (!firma.adresse2.empty())
        u.PrintLine(firma.adresse2, page, toOutput);
    u.PrintLine(firma.postnr_by, page, toOutput);
    u.PrintLine(Format("Reg.nr.: %s         Kontonummer: %s", firma.regnr.c_str(),
                       firma.konto.c_str()),
                page, toOutput);
    u.PrintRule(page, toOutput);
    u.LineFeed(1, page);

    // The first column must hold either a birth date or a scheme name, so it takes the wider of
    // two sample texts. The columns for registration and account number are measured back from the
    // right edge, which leaves the rest of the width to the name and the pension company.
    const int t0 = std::max(u.GetTextWidth("11 22 33-44 55 "), u.GetTextWidth("Pensionsordning "));
    const int t1 = w - u.GetTextWidth("1234WWWW1234567890");
    const int t2 = w - u.GetTextWidth("1234567890  ");
    u.SetTabStops({t0, t1, t2});
    u.PrintLine("Fødselsdato\tNavn\t\t\tOptjent beløb", page, toOutput);
    u.PrintLine("Pens.ordning\tPensionsselskab\treg.nr\tkontonr", page, toOutput);
    u.LineFeed(1, page);

    std::array<double, 3> periode{};
    // One row can give up to three entries: with amp 500, kapitalpension 0 and pens 200 it prints
    // two, and the zero is passed over.
    for (const CMedarbejderData& r : rows)
        for (std::size_t i = 0; i < 3; ++i)
        {
            const Ordning& o = kOrdninger[i];
            if (r.*o.beloeb == 0.0)
                continue;
            // This line has no registration or account column, so just the first stop is set; the
            // full set is put back for the line after it. Both settings must stay inside the loop,
            // as each entry switches between them.
            u.SetTabStops({t0});
            // Shown in brackets after the contribution. It is not added to the period's total,
            // which sums the contribution field alone.
            const double overfoert = pension::GetPensionBeloeb(r, o.pensionstype);
            u.PrintLine(Format("%s\t%s\t%s", numre::GetCprFoedselsdato(r.cpr_nr).c_str(),
                               r.navn.c_str(),
                               (fmt.Format(r.*o.beloeb) + FormatTransferNote(overfoert)).c_str()),
                        page, toOutput);
            u.SetTabStops({t0, t1, t2});
            u.PrintLine(Format("%s\t%s\t%s\t%s", o.navn, (r.*o.selskab).c_str(),
                               (r.*o.regNr).c_str(), (r.*o.konto).c_str()),
                        page, toOutput);
            u.LineFeed(1, page);
            periode[i] += r.*o.beloeb;
        }

    // The rule spans the two amount columns at the right edge, with the sample text giving their
    // width. The stop t below leaves room for one amount to its right, which is the year's figure.
    const int regel = w - u.GetTextWidth("456.789,00  3.456.789,00");
    u.PrintRuleBetween(page, toOutput, regel, w, false);
    const int t = w - u.GetTextWidth("123.456.789,00");
    u.SetTabStops(0, nullptr);
    u.PrintLine("\tperioden", page, toOutput, 0, t);
    u.PrintLine("\ttil dato", page, toOutput);
    // Each total takes two calls: the period's figure is printed with t as its limit, the year's
    // figure without it. periode and aar are read by the same slot as the scheme's name.
    for (std::size_t i = 0; i < 3; ++i)
    {
        u.PrintLine(Format("%s\t%s", kOrdninger[i].total, fmt.Format(periode[i]).c_str()), page,
                    toOutput, 0, t);
        u.PrintLine("\t" + fmt.Format(aar[i]), page, toOutput);
    }
    u.PrintRuleBetween(page, toOutput, regel, w, false);
    u.PrintLine("Pension ialt\t" + fmt.Format(periode[0] + periode[1] + periode[2]), page,
                toOutput, 0, t);
    u.PrintLine("\t" + fmt.Format(aar[0] + aar[1] + aar[2]), page, toOutput);
    u.ReleaseFonts();
}

// Returns true once a file has been written, even if some employees were left out of it. False
// covers both a cancelled dialog and a failure. The steps run from cheap to final: rows, dialog
// values, file name, content, and then the disk, so a stop before the writing leaves no new file
// behind.
bool CPensionListe::Eksporter(int index, IDialoger& dialoger, const CDateTime& nu) const
{
    using pension::Format;
    if (index < 0 || index > 5)
        return false;
    // Reads that fail are kept by the run: a row recalculated without what it needs cannot
    // be told from the others, so no file then; an employee whose lines cannot be read is
    // left out and named.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    // Read after koersel is set up, so that failures are collected in it. Success of the read is
    // not enough: koersel.Fejlet() also stops the export for a failure noted along the way while
    // the rows were still returned.
    std::vector<CMedarbejderData> rows;
    // The run keeps the cause of a failed read: told here, once, with it.
    if (!LaesRaekkerStille(rows) || koersel.Fejlet())
    {
        Fejl(laesefejl::KoerselTekst(CMedarbejdereTabel::kLaesefejlIngenFil, koersel,
                                     m_database->GetDatabase(), {}));
        return false;
    }
    if (!FandtNoget(rows.size(), kTom))
        return false;
    if (index == 4 || index == 5)
    {
        const char* navn = index == 4 ? "HTS" : "Skandia";
        // Written with its full name because Format alone means pension's file format type inside
        // this function.
        Information(platform::text::Format(
            "Kun pension til %s bliver medtaget.\nOrdet \"%s\" skal indgå i feltet "
            "\"Pensionsselskab\" i Løn-vinduet under Pensions-fanebladet. \"%s\" må skrives "
            "med en kombination af store og små bogstaver.",
            navn, navn, navn));
    }

    std::string kundenr;
    std::string ovkode;
    // Danica, index 1, uses no dialog and no company values, so kundenr and ovkode stay empty for
    // it.
    if (index != 1)
    {
        CVirksomhedsdataTabel firmaer(m_database);
        CFirmaData firma;
        VistFirma vist;
        const bool laest = firmaer.ReadBySeNr(m_seNr, &firma, &vist);
        // Under the look the company was read under, with the values the export offers.
        const platform::db::CAendring aendringsnavn("CPensionListe::Eksporter", vist.stand);
        if (!laest)
        {
            // The run keeps a failure's cause instead of showing it: told here.
            if (koersel.Fejlet())
                Fejl(laesefejl::TabelTekst(m_database->GetDatabase(),
                                           firmaer.GetTableName()));
            return false;
        }
        // Which dialog form each export uses, by index; the -1 belongs to Danica, which does not
        // get here. Industriens Pension, index 2, has form 2 and so is offered "99999", while
        // index 3, 4 and 5 are offered the stored customer number and index 0 an empty one.
        static const int forms[6] = {3, -1, 2, 1, 0, 0};
        const int form = forms[index];
        kundenr = form == 3 ? std::string() : form == 2 ? "99999" : firma.hts_kundenr;
        ovkode = firma.hts_ovkode;
        // Both strings go in as suggestions and come back as the values to use, so everything
        // after this must read them and not the fields of firma.
        if (!dialoger.Eksport(form, kundenr, ovkode))
            return false;
        // The values offered next time are those this export uses: one that could not be
        // stored stops it (told, with the cause), as every screen's store does.
        // Only what the user changed in the dialog is stored, the number and the code as
        // one value: another workstation's change of them since they were read is kept.
        const FirmaGemning gemt = firmaer.GemRettet(
            vist, firma,
            [&](CFirmaData& rettet) {
                // Form 3 starts with the number blanked, so storing it would wipe the customer
                // number the other exports use.
                if (form != 3)
                    rettet.hts_kundenr = kundenr;
                rettet.hts_ovkode = ovkode;
            },
            {"Kundenummeret kunne ikke gemmes i databasen.", "Filen er ikke dannet.",
             "Filen er ikke dannet."});
        if (gemt != FirmaGemning::Gemt)
            return false;
    }

    // Fills the %s in the suggested names: with felt5 "00123", index 2 suggests "IP00123". The
    // names for index 0 and 1 have no %s and stay as they are.
    const std::string felt5 = pension::Felt5(kundenr);
    static const char* const standard[6] = {"PSS00000.csv", "pension.txt", "IP%s", "NORDEA%s",
                                            "PSS%s", "SKA%s"};
    const std::optional<std::filesystem::path> fil =
        dialoger.Fil(platform::text::Format(standard[index], felt5.c_str()));
    if (!fil)
        return false;

    std::string fejl;
    // Holds the finished content and the count until the checks below are passed; nothing is on
    // disk before that.
    pension::FastBreddeFiler filer;
    bool ok = false;
    // PensionDanmark's file is built straight from the pay rows and fills in just the main content
    // and the count, so filer.frivillig stays empty and one file is written.
    if (index == 0)
        ok = pension::PensionDanmarkFil(rows, ovkode, filer.fil, fejl, &filer.antal);
    else
    {
        // The first entry is there to keep the index in step, as index 0 has its own branch above.
        static const Format formater[6] = {Format::Danica, Format::Danica,
                                           Format::IndustriensPension, Format::Nordea,
                                           Format::Hts, Format::Skandia};
        std::vector<pension::Raekke> raekker;
        CTillaegFradragTabel linjer(m_database);
        for (const CMedarbejderData& r : rows)
        {
            koersel.NaesteMedarbejder();
            // Holds the address of the row, not a copy, so rows must not be changed or resized
            // until FastBreddeFil has returned.
            pension::Raekke raekke{&r, {}};
            // The pay base of Danica and Nordea leaves out lines that do not count: without
            // them the employee's contribution would be reported wrong.
            if ((index == 1 || index == 3)
                && !linjer.ReadPeriod(r.cpr_nr, r.se_nr, r.slutdato, raekke.linjer))
            {
                koersel.IkkeGjort(betalingsraekker::Navn(r));
                continue;
            }
            raekker.push_back(std::move(raekke));
        }
        ok = pension::FastBreddeFil(formater[index], raekker, m_seNr, kundenr, ovkode, nu, filer,
                                    fejl);
    }
    if (!ok)
    {
        Fejl(fejl);
        return false;
    }
    // Every employee left out for a failed read: that, not the period, is why.
    if (filer.antal == 0 && !koersel.IkkeGjorte().empty())
    {
        Fejl(laesefejl::KoerselTekst(CMedarbejdereTabel::kLaesefejlIngenFil, koersel,
                                     m_database->GetDatabase(), kIkkeMed));
        return false;
    }
    static const char* const selskab[6] = {"PensionDanmark", "Danica Pension",
                                           "Industriens Pension", "Nordea Liv & Pension", "HTS",
                                           "Skandia"};
    // Rows with a pension can exist without one for the chosen company, so the count of the
    // finished file is tested too, not just the rows read at the start.
    if (!FandtNoget(filer.antal,
                    platform::text::Format("Der er ingen pension til %s i perioden.",
                                           selskab[index])))
        return false;

    namespace file = platform::file;
    // The result holds a message if the writing failed and is empty if it went well, so a value
    // here means an error.
    if (const auto ikkeSkrevet = skrivefejl::SkrivFil(*fil, filer.fil, kFejl))
    {
        Fejl(*ikkeSkrevet);
        return false;
    }
    if (!filer.frivillig.empty())
    {
        // The suffix goes after the whole name, extension included: "pension.txt" would give
        // "pension.txt_frivillig". The message below builds the same name again and must be
        // changed along with this.
        const std::filesystem::path frivillig = fil->string() + "_frivillig";
        if (const auto ikkeSkrevet = skrivefejl::SkrivFil(frivillig, filer.frivillig, kFejl))
        {
            // Both files or neither: the contributions without the voluntary part would be
            // reported short.
            std::error_code ec;
            // The error code form does not throw, so the user is still told of the failed write if
            // the first file cannot be removed.
            std::filesystem::remove(*fil, ec);
            Fejl(*ikkeSkrevet);
            return false;
        }
    }
    std::string tekst =
        !filer.frivillig.empty()
            ? platform::text::Format(
                  "To filer blev dannet. Da der var frivillig pensionsindbetaling (overført "
                  "FritValg eller SH) blev der dannet to filer, som skal uploades. De to "
                  "filer:\n\n%s\n%s",
                  fil->string().c_str(), (fil->string() + "_frivillig").c_str())
        : index == 0 ? "Filen til PensionDanmark er dannet."
                     : "Filen er dannet.";
    // Empty when nobody was left out. Otherwise its text follows the normal message and the icon
    // becomes a warning, since the file exists but lacks the employees named.
    const std::string ikkeMed = koersel.Rapport(kIkkeMed);
    if (ikkeMed.empty())
        Information(tekst);
    else
        ui::Message(tekst + ikkeMed, ui::Buttons::Ok, ui::Icon::Warning, "Advarsel!");
    return true;
}
