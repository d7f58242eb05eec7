/*
 * Builds one report file for the tax authority from a stored report and updates the register to
 * match. Generer reads the report, lets its type choose one of three generators, and each
 * generator fills a string in memory; nothing is written to disk or register until the generator
 * has finished with no error collected. The income generator goes through company, pay-period
 * group and employee, and passes the current employee, the record and section counters and the
 * lookup caches along in members, so the order of resets and calls matters. Errors gather in
 * m_fejl and m_laesefejl while loops continue, which lets one refusal name several employees.
 */
#include "taxreport/CIndberetningFil.h"

#include "holiday/CFerieVaerktoej.h"
#include "taxreport/CFerieKilde.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/Tekster.h"
#include "employees/CTFCache.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cmath>

using platform::CDateTime;
using platform::CDateTimeSpan;
namespace text = platform::text;

namespace
{
// Put in m_fejl when a read of company rows or card requests came back incomplete; its mere
// presence there makes Generer refuse the file.
constexpr const char* kRegisterLaesefejl =
    "Indberetningens oplysninger kunne ikke alle læses fra registret.";
constexpr const char* kDataLaesefejl = "Oplysningerne til filen kunne ikke læses fra databasen.";
} // namespace

/// The year and holiday-act flags of one pay-period group.
struct CIndberetningFil::Flag
{
    // These three nest: a year before 2010 sets all of them, and 2016 sets foer2017 and foer2018.
    bool foer2010;
    bool foer2017;
    bool foer2018;
    // Exactly one of gammelLov, overgangsaar and nyLov is true for a group, because overgangsaar
    // is set as what the other two leave.
    bool gammelLov;
    bool overgangsaar;
    bool nyLov;
    bool foerNov2020;

    // brugdato picks the date behind the year flags alone; the holiday-act flags follow the
    // period's end date whatever brugdato says.
    Flag(const CLoenperiodeGruppe& g, int brugdato)
    {
        // A period ending 31-12-2016 with disposition date 2-1-2017 counts as 2016 when brugdato
        // is 1, so foer2017 is true; with another brugdato it counts as 2017 and the flag is
        // false.
        const int aar = (brugdato == 1 ? g.slut : g.disp).GetYear();
        foer2010 = aar < 2010;
        foer2017 = aar < 2017;
        foer2018 = aar < 2018;
        // The time of day is cut off so that the limits work on whole days: an end date of
        // 31-8-2019 gives gammelLov, 1-9-2019 to 31-8-2020 overgangsaar, and 1-9-2020 nyLov.
        const CDateTime slut = g.slut.DateOnly();
        gammelLov = slut < CDateTime(2019, 9, 1);
        nyLov = !(slut < CDateTime(2020, 9, 1));
        overgangsaar = !gammelLov && !nyLov;
        // The later of start and disposition date decides: a period starting 15-10-2020 with
        // disposition date 1-11-2020 is no longer foerNov2020.
        const CDateTime senest = g.start < g.disp ? g.disp : g.start;
        foerNov2020 = senest.DateOnly() < CDateTime(2020, 11, 1);
    }
};

namespace
{
// The parameters are positional: the company number, then the same from and to dates twice, once
// for slutdato and once for dispdato. A row is taken when either date falls in the window.
constexpr const char* kCacheSql =
    "select * from Medarbejdere where se_nr = ? and nyeste = -1 and ((slutdato >= ? and "
    "slutdato <= ?) or (dispdato >= ? and dispdato <= ?))";

/// The payer number of the file: FerieKonto for none, the company for its own scheme.
std::string UdbetalerNummer(const std::string& udbetaler, const std::string& seNr)
{
    if (udbetaler.empty() || udbetaler == "33088566")
        return "33088566";
    if (udbetaler == "egen")
        return seNr;
    // Other values go out unchanged; "egen" and the empty text are the ones translated.
    return udbetaler;
}

// Offers OK alone and returns nothing, so the generation goes on after the warning whatever the
// user does.
void Advarsel(const std::string& tekst)
{
    platform::ui::Message(tekst, platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
}
} // namespace

// m_medarbejdere2 carries the open recordset of the query for leavers, apart from m_medarbejdere,
// which does the single-row reads.
CIndberetningFil::CIndberetningFil(CLoenDatabase* database, CSettings* settings)
    : m_database(database), m_settings(settings), m_medarbejdere(database),
      m_medarbejdere2(database), m_extraTabel(database), m_virksomheder(database),
      m_letloendata(database), m_seData(database), m_cprData(database), m_skattekort(database)
{
}

CIndberetningFil::~CIndberetningFil() = default;

// An incomplete read does not stop the caller: the rows that came are returned, and the line in
// m_fejl makes Generer refuse the file at the end. Generer empties m_fejl at its start, so this
// belongs inside a run.
std::vector<CLetloenSEdataData> CIndberetningFil::LaesFirmaer(int id)
{
    bool helt = true;
    std::vector<CLetloenSEdataData> firmaer = m_seData.ReadReport(id, &helt);
    if (!helt)
        m_fejl.push_back(kRegisterLaesefejl);
    return firmaer;
}

// Generer does not empty these two lists along with its own texts, so what they hold outlives a
// run; a caller who wants a fresh start calls this first.
void CIndberetningFil::ClearUdeladte()
{
    m_udeladteCpr.clear();
    m_udeladteSe.clear();
}

void CIndberetningFil::NySektion()
{
    // Counts up before the ident is formed. GenerateIndberetning starts the counter at 1, so the
    // first section ends in 0002.
    ++m_sektionsNummer;
    m_sektionsIdent = m_rapport.indberetHovedIdent + text::Format("%.4d", m_sektionsNummer);
}

// Opens the change scope with the caller's blik; the local object keeps it open until Generer has
// returned.
bool CIndberetningFil::GenerateFil(const platform::db::Stand& blik, int id,
                                   const std::filesystem::path& path, bool nyHovedIdent,
                                   bool bLet, bool interaktiv, CLetloendataData* totaler,
                                   const std::optional<CDateTime>& stempel)
{
    const platform::db::CAendring aendringsnavn("CIndberetningFil::GenerateFil", blik);
    return Generer(id, path, nyHovedIdent, bLet, interaktiv, totaler, stempel);
}

// Works in three steps: read the report, generate the text in memory, then save register and file
// together. A non-null totaler marks a side run: the sums go to the caller and are not stored in
// the report. Each return of false comes after an error message, so the caller need not give one.
bool CIndberetningFil::Generer(int id, const std::filesystem::path& path, bool nyHovedIdent,
                               bool bLet, bool interaktiv, CLetloendataData* totaler,
                               const std::optional<CDateTime>& stempel)
{
    const platform::db::CAendring aendringsnavn("CIndberetningFil::Generer", platform::db::kDel);
    // The object can be used for several runs, so the texts and errors of the previous run are
    // cleared here, before the first read can add to them.
    m_bLet = bLet;
    m_antalUdenAnsatdato = 0;
    m_udenAnsatdatoTekst.clear();
    m_udenSkattekortTekst.clear();
    m_nulLoentimerTekst.clear();
    m_udateredeTekst.clear();
    m_ophoertTekst.clear();
    m_tinTekst.clear();
    m_fejl.clear();
    m_laesefejl = false;
    // A report with one employee's figures missing or wrong would mis-report the period:
    // any read that fails refuses the whole file, naming the employees and the cause.
    const platform::db::CDaoDatabase& database = m_database->GetDatabase();
    // The count is compared with a later one, so failures from before this run do not refuse the
    // file.
    const unsigned long fejlFoer = database.FailureCount();
    laesefejl::CKoersel koersel(database);
    m_koersel = &koersel;
    // m_koersel points at a local object. Slip sets it back to null on every way out, exceptions
    // included, and is declared after koersel so that it runs while koersel still exists. The
    // helpers that use the pointer test it for null.
    struct Slip
    {
        laesefejl::CKoersel*& koersel;
        ~Slip() { koersel = nullptr; }
    } slip{m_koersel};

    if (!m_letloendata.ReadById(id, m_rapport))
    {
        platform::ui::Error("Indberetningen kunne ikke læses fra registret.");
        return false;
    }
    // The report as read, which the write below must still find.
    const CLetloendataData somLaest = m_rapport;
    // Changes the report in memory alone; it is saved in the transaction below. The copy somLaest
    // has to be taken before this, or the stamp itself would look like a change from another
    // workstation.
    if (stempel)
    {
        m_rapport.datosend = *stempel;
        m_rapport.datosend_start = m_rapport.start;
        m_rapport.datosend_slut = m_rapport.slut;
    }
    // The new ident must be in place before generating, because the section idents are built from
    // it.
    if (nyHovedIdent)
    {
        bool laest = true;
        const auto ident = NextHovedIdent(laest);
        // Tested before the empty ident, so that a failed read is not told to the user as a
        // used-up serial number.
        if (!laest)
        {
            platform::ui::Error("Indberetningens løbenumre kunne ikke læses fra databasen. "
                                "Filen er ikke dannet.");
            return false;
        }
        if (!ident)
        {
            platform::ui::Error("Der kan ikke dannes flere filer til denne indberetning: "
                                "løbenummeret i hovedidentifikationen er større end 99999.");
            return false;
        }
        m_rapport.indberetHovedIdent = *ident;
    }

    std::string fil;
    bool ok = false;
    CLetloendataData summer;
    std::vector<CLetloenSEdataData> firmaer;
    try
    {
        // Type 1 withdraws an earlier report, type 2 requests tax cards, and other types take the
        // income path. The withdrawal reads its companies itself, so firmaer stays empty for it.
        if (m_rapport.type == 1)
            ok = GenerateTilbagefoersel(fil);
        else
        {
            firmaer = LaesFirmaer(id);
            if (m_rapport.type == 2)
                ok = GenerateSkattekortAnmodning(fil, firmaer);
            else
                ok = GenerateIndberetning(fil, summer, interaktiv, firmaer);
        }
    }
    catch (const platform::db::CDaoException&)
    {
        // A read that the generation cannot do without (the holiday figures): no file.
        ok = false;
        m_fejl.push_back(kDataLaesefejl);
    }
    // Also a read that failed for no one employee (the rows of a whole period): a table
    // may have swallowed it, the database has not.
    const bool fejlet = database.FailureCount() != fejlFoer;
    if (m_laesefejl || fejlet)
        m_fejl.push_back(CMedarbejdereTabel::kLaesefejl);
    // The result ok is not enough: a generator may go on after an error and still return true. An
    // incomplete company read, for instance, shows in m_fejl alone.
    if (!ok || !m_fejl.empty())
    {
        std::string tekst = "Filen er ikke dannet.";
        for (const std::string& f : m_fejl)
            tekst += "\n" + f;
        // Employees who could be named are listed; the database's own cause is the fallback when a
        // read failed that belongs to none of them.
        if (!koersel.IkkeGjorte().empty())
            tekst += koersel.Rapport("Disse medarbejderes oplysninger kunne ikke læses");
        else if (fejlet)
            tekst += "\n\nÅrsag:\n" + laesefejl::Aarsag(database);
        platform::ui::Error(tekst);
        return false;
    }

    // Only an income report stores what its file holds, and only the main run.
    const bool gem = m_rapport.type == 0 && !totaler;
    // Declared outside the try block because the catch below takes its message text from it.
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        // A return or an exception before Commit leaves the register changes uncommitted, so
        // register and file are meant to succeed together.
        platform::db::CTransaction transaction(m_database->GetDatabase());
        // A run without sums to store, stamp or new ident leaves the report row alone and just
        // writes the file.
        if (gem || stempel || nyHovedIdent)
        {
            // The file is made from the report as read: read again under the write lock, a
            // report another workstation changed or deleted since is told, never written
            // over.
            CLetloendataData nu;
            // Tells two cases apart when the row is not found: a read that failed, and a report
            // that is really gone.
            const laesefejl::CFejlTaeller laesning(m_database->GetDatabase());
            if (!m_letloendata.ReadById(somLaest.id, nu) || !nu.IsEqual(somLaest))
            {
                // Thrown to reach the catch below, so a failed read is told like a failed save and
                // not as a change made elsewhere.
                if (laesning.Fejlet())
                    throw platform::db::CDaoException(3163, "Letloendata");
                platform::ui::Error("Indberetningen er ændret eller slettet fra en anden "
                                    "arbejdsstation, siden den blev læst. Filen er ikke dannet; "
                                    "vis indberetningen igen, og dan filen på ny.");
                return false;
            }
            // Work goes on in a copy, and m_rapport takes it over once Save has succeeded. Without
            // gem the row still carries the new stamp or ident, but keeps the sums it was read
            // with.
            CLetloendataData row = m_rapport;
            if (gem)
            {
                row.a_indkomst = summer.a_indkomst;
                row.a_skat = summer.a_skat;
                row.ambi = summer.ambi;
                row.mp = summer.mp;
                row.atp = summer.atp;
                row.feriep = summer.feriep;
                row.feriedage = summer.feriedage;
                row.lonindhold = summer.lonindhold;
            }
            if (!m_letloendata.Save(row, false))
                throw platform::db::CDaoException(3163, "Letloendata");
            m_rapport = row;
        }
        // Stores the ident that GenerateIndberetning gave each company. A later withdrawal of this
        // report reads these idents back to name what it withdraws.
        if (gem)
            for (const CLetloenSEdataData& firma : firmaer)
                if (!m_seData.Save(firma, false))
                    throw platform::db::CDaoException(3163, "LetloenSEdata");
        // The file comes after the saves and before Commit: if it cannot be written, the return
        // leaves the saves uncommitted and the register does not claim a file that was never made.
        if (!platform::file::WriteAllReplacing(path, fil))
        {
            const std::string aarsag = skrivefejl::FilAarsag(path, fil.size());
            platform::ui::Error(
                aarsag.empty()
                    ? text::Format("Der opstod en fejl ved dannelse af filen %s! Findes mappen?",
                                   path.string().c_str())
                    : text::Format("Der opstod en fejl ved dannelse af filen %s!\n\n%s",
                                   path.string().c_str(), aarsag.c_str()));
            return false;
        }
        transaction.Commit();
    }
    catch (const platform::db::CDaoException&)
    {
        platform::ui::Error(skrivning.Tekst("Indberetningen kunne ikke gemmes i registret. "
                                            "Filen er ikke dannet."));
        return false;
    }

    // Filled on success alone; after a refusal the caller's totals are untouched.
    if (totaler)
    {
        totaler->a_indkomst = summer.a_indkomst;
        totaler->a_skat = summer.a_skat;
        totaler->ambi = summer.ambi;
        totaler->mp = summer.mp;
        totaler->atp = summer.atp;
        totaler->feriep = summer.feriep;
        totaler->feriedage = summer.feriedage;
        totaler->lonindhold = summer.lonindhold;
    }
    // Shown once the file stands, and not in a silent run. The texts on missing cards and zero
    // hours are not shown here; they stay in their members until the next run clears them.
    if (interaktiv && !m_ophoertTekst.empty())
        Advarsel("Filen indeholder indberetning af feriepenge for ophørte funktionærer.\n\n" +
                 m_ophoertTekst);
    if (interaktiv && !m_tinTekst.empty())
        Advarsel(m_tinTekst);
    return true;
}

// Finds the card date and main-card mark for m_medarbejder, which must have been read already. The
// choice is kept in m_kort by CPR number, so an employee in several groups costs one lookup. With
// tekst set, a missing card is also noted for the user.
void CIndberetningFil::SkattekortTrin(const std::string& seNr, CDateTime& kortDato,
                                      bool& hovedkort, bool tekst)
{
    // The latest row, and so the card, is the same in every group of the company.
    const std::string& cpr = m_medarbejder.cpr_nr;
    if (const auto it = m_kort.find(cpr); it != m_kort.end())
    {
        kortDato = it->second.dato;
        hovedkort = it->second.hovedkort;
        // The mark in the stored choice keeps the note to one line per employee and company, even
        // when an earlier call had tekst off and a later one has it on.
        if (tekst && !it->second.fundet && !it->second.tekst)
        {
            m_udenSkattekortTekst += "\n" + MedarbejderLinje(seNr);
            it->second.tekst = true;
        }
        return;
    }
    Kortvalg valg;
    CSkattekortData kort;
    if (m_skattekort.FindValidCard(seNr, cpr, m_medarbejder.GetDispSlutDato(), kort))
    {
        valg.fundet = true;
        valg.dato = kort.dato;
        // Types 2 and 3 are main cards. For type -1 the amounts decide: a monthly deduction of
        // 4000 makes it a main card, while zeros throughout do not. These codes are not the
        // request kinds in GenerateSkattekortAnmodning, where 0 and 2 mean the main card.
        valg.hovedkort = kort.type == 2 || kort.type == 3 ||
                         (kort.type == -1 && (kort.frikort != 0 || kort.dag != 0 ||
                                              kort.uge != 0 || kort._14dag != 0 || kort.md != 0));
    }
    else
    {
        // Without a valid card the date is 1 January of the year the program runs in, not of the
        // report's year, and a deduction or remaining free-card amount on the employee's own row
        // makes it a main card.
        valg.dato = CDateTime(platform::clock::Today().GetYear(), 1, 1);
        const CMedarbejderData& m = m_medarbejder;
        valg.hovedkort = m.md_fradrag != 0 || m._14dage_fradrag != 0 || m.uge_fradrag != 0 ||
                         m.dag_fradrag != 0 || m.frikort_rest_sidste_periode != 0;
        if (tekst)
        {
            m_udenSkattekortTekst += "\n" + MedarbejderLinje(seNr);
            valg.tekst = true;
        }
    }
    kortDato = valg.dato;
    hovedkort = valg.hovedkort;
    m_kort.emplace(cpr, valg);
}

// For each company the employee records come first, leavers before those with pay, and then one
// section per pay-period group. Sums are added to totaler, and each row in firmaer gets its ident,
// which Generer stores.
bool CIndberetningFil::GenerateIndberetning(std::string& fil, CLetloendataData& totaler,
                                            bool interaktiv,
                                            std::vector<CLetloenSEdataData>& firmaer)
{
    m_recordNummer = 1;
    m_sektionsNummer = 1;
    WriteRecord1000(fil);
    CTFCache cache;
    m_cache = &cache;
    // The same guard as in Generer: m_cache points at a local and is set to null on every way out.
    struct Nulstil
    {
        CTFCache*& cache;
        ~Nulstil() { cache = nullptr; }
    } nulstil{m_cache};
    std::vector<CLoenperiodeGruppe> grupper;
    const CDateTime start = m_rapport.start;
    const CDateTime slut = m_rapport.slut;
    for (CLetloenSEdataData& firmaRow : firmaer)
    {
        const std::string& seNr = firmaRow.senr;
        // Emptied for each company. m_kort is keyed by CPR number alone, so without this a person
        // employed by two companies would get the first one's card in the second.
        m_aktuelle.clear();
        m_seneste.clear();
        m_kort.clear();
        m_periodeRaekker = {};
        m_extraPerSlut.clear();
        // The ident of the company's first section, worked out ahead: NySektion adds 1 before it
        // forms an ident, so with the counter at 4 both give 0005.
        firmaRow.ident =
            m_rapport.indberetHovedIdent + text::Format("%.4d", m_sektionsNummer + 1);
        // Loaded before the periods are collected, which read from it. The window is 30 days wider
        // at both ends: for March 2021 it runs from 30-1-2021 to 30-4-2021.
        cache.Load(m_database, kCacheSql,
                   {seNr, start - CDateTimeSpan(30), slut + CDateTimeSpan(30),
                    start - CDateTimeSpan(30), slut + CDateTimeSpan(30)},
                   true);
        WriteRecord2001(fil, seNr, m_cprData.IsReleased(m_rapport.id, seNr));
        CollectLoenperioder(seNr, start, slut, m_rapport.brugdato, grupper, &cache);
        SamlUdateredePerioder(seNr, m_rapport.brugdato);
        // Refused periods make no file; the other companies are still read, so that the
        // refusal names every one.
        if (!KontrollerPeriodeDatoer(seNr, grupper))
            continue;
        // Room for the company's lines at once (a few hundred bytes an employee and group
        // at most): a file of megabytes grown step by step is copied again and again.
        std::size_t blokke = 0;
        // An employee in two groups counts twice, since each group writes a block for him. Three
        // groups of 100 reserve 307,200 bytes; this is capacity only, and the text may grow past
        // it.
        for (const CLoenperiodeGruppe& g : grupper)
            blokke += g.cprNumre.size();
        fil.reserve(fil.size() + blokke * 1024);
        CFirmaData firma;
        // A company without a readable row is still written, with its number as the one thing
        // filled in.
        if (!m_virksomheder.ReadBySeNr(seNr, &firma))
            firma.se_nr = seNr;

        // Employees who left shortly before or in the period without pay in it.
        std::vector<std::string> ophoerte;
        // Looks back 90 days before the period. The numbers are collected and the recordset closed
        // before any employee is read in full.
        if (m_medarbejdere2.OpenSql(
                m_medarbejdere2.TableSql("select cpr_nr from %s where se_nr = ? and ophoerdato "
                                         ">= ? and ophoerdato <= ? and nyeste = -1"),
                {seNr, start - CDateTimeSpan(90), slut}, false) != -1)
        {
            CTabelCloser closer(m_medarbejdere2);
            try
            {
                for (CTabelRecordset& rs = m_medarbejdere2.Recordset(); !rs.IsEOF();
                     rs.MoveNext())
                    ophoerte.push_back(rs.GetFieldValue("cpr_nr").AsText());
            }
            catch (const platform::db::CDaoException&)
            {
                // What was collected so far is still gone through, so that further failures can be
                // named; the mark alone is enough to refuse the file.
                m_laesefejl = true;
            }
        }
        else
            m_laesefejl = true;
        // Sorted so that the order in the file does not depend on the order the database returns.
        std::sort(ophoerte.begin(), ophoerte.end());
        for (const std::string& cpr : ophoerte)
        {
            // A leaver with pay in the period is left to the group loop below, which writes his
            // record.
            const bool iGruppe = std::any_of(grupper.begin(), grupper.end(), [&](const auto& g) {
                return std::find(g.cprNumre.begin(), g.cprNumre.end(), cpr) != g.cprNumre.end();
            });
            if (iGruppe)
                continue;
            // NaesteMedarbejder and SlutMedarbejder enclose the reads of one employee, so that a
            // failure between them is charged to him.
            NaesteMedarbejder();
            // Named by this number alone when the row cannot be read.
            m_medarbejder.cpr_nr = cpr;
            m_medarbejder.navn.clear();
            if (m_medarbejdere.ReadLatest(seNr, cpr, m_medarbejder))
            {
                CDateTime kortDato;
                bool hovedkort = false;
                // Passes false, so a missing card is not told for someone without pay in the
                // period.
                SkattekortTrin(seNr, kortDato, hovedkort, false);
                WriteRecord2101(fil, firma, kortDato, hovedkort, ' ');
            }
            SlutMedarbejder(seNr);
        }

        // A company without pay periods still gets a section, holding the single record 3101.
        if (grupper.empty())
        {
            NySektion();
            WriteRecord3101(fil, "0000");
            continue;
        }
        for (const CLoenperiodeGruppe& g : grupper)
        {
            // Groups of income type 5 get no employee records here, but their pay blocks are
            // written in the loop below.
            if (g.indkomstType == 5)
                continue;
            for (const std::string& cpr : g.cprNumre)
            {
                NaesteMedarbejder();
                if (!LaesSeneste(seNr, cpr, m_medarbejder, &cache))
                {
                    // A failed read is named by SlutMedarbejder, so the separate line is for a row
                    // that was simply not found.
                    if (!LaesningFejlet())
                        Fejl(numre::FormatSeNr(seNr) + " - " + numre::FormatCprNr(cpr) +
                             ": Medarbejderens lønoplysninger kunne ikke læses.");
                    // The member may still hold other data after the failed lookup; number and
                    // empty name are set so that SlutMedarbejder names the right person.
                    m_medarbejder.cpr_nr = cpr;
                    m_medarbejder.navn.clear();
                    SlutMedarbejder(seNr);
                    return false;
                }
                CDateTime kortDato;
                bool hovedkort = false;
                SkattekortTrin(seNr, kortDato, hovedkort, true);
                WriteRecord2101(fil, firma, kortDato, hovedkort, ' ');
                SlutMedarbejder(seNr);
            }
        }
        // A second pass over the same groups, because the employee records stand before the first
        // pay section.
        for (const CLoenperiodeGruppe& g : grupper)
        {
            const Flag flag(g, m_rapport.brugdato);
            NySektion();
            WriteRecord5000(fil, g);
            bool tilbagetraek = false;
            for (const std::string& cpr : g.cprNumre)
            {
                NaesteMedarbejder();
                // Hands the number to SkrivMedarbejderBlok, which takes it from the member, and
                // lets SlutMedarbejder name the employee if the sums cannot be read.
                m_medarbejder.cpr_nr = cpr;
                const bool skrevet =
                    SkrivMedarbejderBlok(fil, seNr, g, flag, interaktiv, totaler, tilbagetraek);
                SlutMedarbejder(seNr);
                // The others are still read, so that the refusal names every one.
                if (!skrevet && !m_laesefejl)
                    return false;
            }
            // One employee with something to withdraw is enough; the withdrawal then gets a
            // section of its own after the group's blocks.
            if (tilbagetraek)
            {
                NaesteMedarbejder();
                const std::optional<bool> medtag =
                    CSettingsExtraTabel(m_database).IncludeWithdrawal210211();
                // An empty value means the setting could not be read. The file is then refused
                // instead of being made on a guess.
                if (!medtag)
                    m_laesefejl = true;
                else if (*medtag && !SkrivTilbagetraek(fil, seNr, g, flag))
                    return false;
            }
        }
    }
    WriteRecord9999(fil);
    return true;
}

bool CIndberetningFil::KontrollerPeriodeDatoer(const std::string& seNr,
                                               const std::vector<CLoenperiodeGruppe>& grupper)
{
    // A record states the period's start, end and disposition date, and the year of one of
    // them picks the fields it has: a date 0 would be written as 00000000 and read as 1899,
    // reporting the period by rules long gone. Such a period is named, and no file made.
    const CDateTime foerste(2004, 1, 1);
    bool ok = true;
    for (const CLoenperiodeGruppe& g : grupper)
    {
        // All three dates must be 1-1-2004 or later; one earlier or empty date refuses the period.
        // The loop goes on, so each such period gets its own line.
        if (!(g.start < foerste) && !(g.slut < foerste) && !(g.disp < foerste))
            continue;
        const auto dato = [](const CDateTime& d) {
            return d.GetOleDate() != 0 ? d.Format("%d-%m-%Y") : std::string("(ingen)");
        };
        std::string hvem;
        // The employees are listed so that the user can find the rows whose dates need correcting.
        for (const std::string& cpr : g.cprNumre)
            hvem += (hvem.empty() ? "" : ", ") + numre::FormatCprNr(cpr);
        Fejl(text::Format("%s: Lønperioden med startdato %s, slutdato %s og dispositionsdato "
                          "%s (%s) kan ikke indberettes: en periode skal have alle tre datoer, "
                          "fra 1. januar 2004 og frem. Ret periodens datoer.",
                          numre::FormatSeNr(seNr).c_str(), dato(g.start).c_str(),
                          dato(g.slut).c_str(), dato(g.disp).c_str(), hvem.c_str()));
        ok = false;
    }
    return ok;
}

// Sums the employee's period into the members and writes his records from them, with flag choosing
// the fields of the year and holiday act. tilbagetraek is set to true but never back to false, so
// it holds for the whole group. The result is false as soon as m_fejl holds anything, also from an
// earlier employee or company.
bool CIndberetningFil::SkrivMedarbejderBlok(std::string& fil, const std::string& seNr,
                                            const CLoenperiodeGruppe& g, const Flag& flag,
                                            bool interaktiv, CLetloendataData& totaler,
                                            bool& tilbagetraek)
{
    // A copy, because SumMedarbejderPeriode is given m_medarbejder to fill while it also needs the
    // number.
    const std::string cprNr = m_medarbejder.cpr_nr;
    SumMedarbejderPeriode(seNr, cprNr, g.start, g.slut, g.disp, m_medarbejder, m_cache,
                          flag.foer2018);
    CMedarbejderData& m = m_medarbejder;
    const std::string udbetaler = m_extra.feriepengeUdbetaler;
    const bool egen = udbetaler == "egen";
    const bool acf = udbetaler == "acf";
    const int type = g.indkomstType;

    if (interaktiv && !m.prodenhedsnr.empty() &&
        !(m.prodenhedsnr.size() == 10 && tekster::IsDigits(m.prodenhedsnr)))
        Advarsel(text::Format("P-nummer (produktionsenhedsnummer) for %s - %s %s skal enten "
                              "være tomt eller et gyldigt 10-cifret P-nummer. Indberetningen "
                              "bliver formentlig afvist af Skat. P-nummer kan ændres i "
                              "Løn-vinduet under eIndkomst-fanebladet.",
                              numre::FormatSeNr(seNr).c_str(),
                              numre::FormatCprNr(cprNr).c_str(), m.navn.c_str()));
    // Before 2017 the two amounts share one block: 5000 and 2000 give block 0003 with 7000 in
    // field 14. From 2017 they go out as 5000 in block 0103 and 2000 in block 0104.
    if (flag.foer2017)
    {
        if (m.mpsyg_grund > 0 || m.dagpenge > 0)
        {
            WriteRecord6000(fil, "0003", type);
            WriteRecord6001(fil, 14, m.mpsyg_grund + m.dagpenge);
        }
    }
    else
    {
        if (m.mpsyg_grund > 0)
        {
            WriteRecord6000(fil, "0103", type);
            WriteRecord6001(fil, 14, m.mpsyg_grund);
        }
        if (m.dagpenge > 0)
        {
            WriteRecord6000(fil, "0104", type);
            WriteRecord6001(fil, 14, m.dagpenge);
        }
        // From 2018 these amounts get blocks of their own; before that koersel stands as field 48
        // in the main block below.
        if (!flag.foer2018)
        {
            if (m.rejse > 0)
            {
                WriteRecord6000(fil, "0108", type);
                WriteRecord6001(fil, 48, m.rejse);
            }
            if (m.koersel > 0)
            {
                WriteRecord6000(fil, "0109", type);
                WriteRecord6001(fil, 48, m.koersel);
            }
        }
    }
    // Opens the main block; the fields written from here on belong to it, so the special blocks
    // above have to be finished first.
    WriteRecord6000(fil, "0000", type);
    // An empty country code counts as Denmark. The TIN note below looks at the code alone, so an
    // employee with udland set and code DK gets record 8001 but no note.
    const bool udland = m.udland || (m.landkode != "DK" && !m.landkode.empty());
    if (udland)
        WriteRecord8001(fil);
    if (interaktiv && m.landkode != "DK" && !m.landkode.empty() &&
        text::Trim(m_extra.tin).empty())
    {
        if (m_tinTekst.empty())
            m_tinTekst = "Følgende medarbejdere er bosat i udlandet, men TIN er ikke udfyldt.\n"
                         "Indberetningen giver måske en advis fra Skat.\nTIN udfyldes under "
                         "Løn - fanebladet Stamdata.\n\n";
        m_tinTekst += MedarbejderLinje(seNr) + "\n";
    }
    WriteRecord6001(fil, 13, m.a_indkomst);
    if (interaktiv && m.a_indkomst < 0)
        Advarsel(text::Format("Advarsel: A-indkomsten for %s - %s  %s er negativ (%s)\n"
                              "LetLøn/eIndkomst vil formentlig afvise indberetningen. Har "
                              "medarbejderen fået 0 kr i løn, men trukket ATP?",
                              numre::FormatSeNr(seNr).c_str(),
                              numre::FormatCprNr(cprNr).c_str(), m.navn.c_str(),
                              m_beloebFormat.Format(m.a_indkomst).c_str()));
    // The part already reported in the special blocks is taken out: ejambi 10000 with 3000 and
    // 1000 there leaves 6000. With ejambi 2000 the field becomes -2000, which is warned about in
    // an interactive run but still written.
    const double amFri = m.ejambi - (m.mpsyg_grund + m.dagpenge);
    if (interaktiv && m.mpsyg_grund + m.dagpenge > m.ejambi)
        Advarsel(text::Format(
            "Advarsel: For %s - %s  %s indberettes negativ AM-fri A-indkomst (%s)\n"
            "LetLøn/eIndkomst vil formentlig afvise indberetningen. Der er måske lavet et "
            "tillæg før skat på et minus-beløb hvor Arbejdsmarkedsbidrag fluebenet er "
            "fjernet. Brug i stedet fradrag før skat.",
            numre::FormatSeNr(seNr).c_str(), numre::FormatCprNr(cprNr).c_str(),
            m.navn.c_str(), m_beloebFormat.Format(amFri).c_str()));
    WriteRecord6001(fil, 14, amFri);
    WriteRecord6001(fil, 15, m.a_skat);
    WriteRecord6001(fil, 16, m.ambi);
    WriteRecord6001(fil, 19, m.fribil);
    if (!flag.foer2010)
        WriteRecord6001(fil, 20, m.multimedie);
    WriteRecord6001(fil, 21, m.kostlogi);
    WriteRecord6001(fil, 26, m.sundhed);
    WriteRecord6001(fil, 36, m.b_indkomst);
    WriteRecord6001(fil, 38, m.b_indk_ejam);
    WriteRecord6001(fil, 46, m.atp);
    if (flag.foer2018)
        WriteRecord6001(fil, 48, m.koersel);
    WriteRecord6001(fil, 50, m.felt50);
    WriteRecord6001(fil, 51, m.felt51);
    WriteRecord6001(fil, 52, m.felt52);
    WriteRecord6001(fil, 53, m.felt53);
    if (flag.foer2010)
        WriteRecord6001(fil, 54, m.fritlf);
    WriteRecord6001(fil, 55, m.felt55);
    WriteRecord6001(fil, 69, m.jubigrat);
    // Payments under the company's own scheme come from the holiday source, not from the summed
    // row. A database exception here is caught in Generer and refuses the file.
    if (flag.nyLov && egen)
    {
        const auto kilde = taxreport::GetFerieKilde(m_database);
        const double sum = kilde->SumFerieudbetalinger(seNr, cprNr, g.slut);
        if (sum > 0)
            WriteRecord6001(fil, 113, sum);
    }
    if (!flag.foer2017)
    {
        // Field 147 adds up the employee's own shares and 148 the company's: own shares of 500,
        // 200 and 0 give 700.
        WriteRecord6001(fil, 147, m.amp_egen + m.pens_egen + m.kapital_egen);
        WriteRecord6001(fil, 148, m.amp_firma + m.pens_firma + m.kapital_firma);
    }
    if (!flag.gammelLov && egen)
        WriteRecord6001(fil, 198, feriepengeOptjent);
    if (flag.foer2017)
        WriteRecord6001(fil, 200, bruttoLoen);
    if (flag.gammelLov)
    {
        WriteRecord6001(fil, 201, feriepengeOptjent);
        if (!acf)
            WriteRecord6001(fil, 202, m.bogf_ferie);
    }
    else if (m.bogf_ferie != 0 && !egen)
        WriteRecord6001(fil, 202, m.bogf_ferie);

    // Adds to the text Generer shows at the end, and its result steers the holiday fields, the
    // payer number and the days below.
    const bool ophoert = CheckFerieFunktionaer(m_ophoertTekst, interaktiv);
    if (flag.overgangsaar && m.afloen_form == 0 && m.bogf_ferie == 0)
    {
        // In the transition year the amount is reported in field 210, unless the employee counts
        // as ophoert outside the company's own scheme. For him nothing is written here; an amount
        // or days other than 0 ask for a withdrawal section.
        if (!ophoert || egen)
        {
            CFerieVaerktoej vaerktoej(m_database);
            WriteRecord6001(fil, 210, vaerktoej.GetFeriepenge2019_20(m, m_extra, *m_settings));
        }
        else
        {
            double beloeb = 0.0;
            double dage = 0.0;
            SumFeriepenge2019_20(beloeb, dage);
            if (beloeb != 0 || dage != 0)
                tilbagetraek = true;
        }
    }
    WriteRecord6001(fil, 248, m.sh_til_beskat);
    if (m.lonindholdkode > 0)
        totaler.lonindhold += m.lonindhold;

    const std::string nummer = UdbetalerNummer(udbetaler, seNr);
    // The first case that fits decides the payer. In the transition year, with no payer given,
    // afloen_form 0 and ophoert false, bogf_ferie 0 gives the company's own number, while another
    // bogf_ferie gives 33088566.
    if (flag.gammelLov)
    {
        if ((!acf && m.bogf_ferie != 0) || ophoert)
            WriteRecord6002(fil, 209, nummer);
    }
    else if (feriepengeOptjent != 0 && egen)
        WriteRecord6002(fil, 209, seNr);
    else if (flag.overgangsaar && m.afloen_form == 0 && m.bogf_ferie == 0 && !ophoert)
        WriteRecord6002(fil, 209, seNr);
    else if (m.bogf_ferie != 0 || ophoert)
        WriteRecord6002(fil, 209, nummer);

    WriteRecord6003(fil, 11, flag.foerNov2020 && m.barbejdvaek);
    WriteRecord6003(fil, 220, !flag.foer2017 && m_extra.ingenForholdTimerLoen);
    // Rates 0 to 3 become the letters A to D, so 2 is written as C. Outside that range the record
    // is left out.
    if (m.atp != 0 && m.atpsats >= 0 && m.atpsats <= 3)
        WriteRecord6004(fil, 45, std::string(1, static_cast<char>('A' + m.atpsats)));
    // Hours the field writes as 0 are told; a negative count is written with its sign.
    if (std::fabs(m.lontimer) < 0.005 && !m_extra.ingenForholdTimerLoen)
        m_nulLoentimerTekst += "\n" + MedarbejderLinje(seNr);
    // From 2017 the hours are left out when ingenForholdTimerLoen is set, and field 220 above
    // carries that mark instead. Before 2017 the hours are written regardless.
    if (flag.foer2017 || !m_extra.ingenForholdTimerLoen)
        WriteRecord6005(fil, 200, m.lontimer);
    // Days follow the money: they are written when there is booked holiday pay, or, after the old
    // act, pay earned under the company's own scheme.
    if (!acf && feriedageOptjent != 0 &&
        (m.bogf_ferie != 0 || (!flag.gammelLov && feriepengeOptjent != 0 && egen)))
        WriteRecord6005(fil, 203, feriedageOptjent);
    // The days that belong to field 210, under the same conditions as that amount.
    if (flag.overgangsaar && m.afloen_form == 0 && m.bogf_ferie == 0 && (!ophoert || egen) &&
        feriedageOptjent != 0)
        WriteRecord6005(fil, 211, feriedageOptjent);
    if (ophoert)
        WriteFeriepengeFunktionaer(fil, totaler, interaktiv);

    // The income total takes both kinds: 30000 in a_indkomst and 2000 in ejambi add 32000.
    totaler.a_indkomst += m.ejambi + m.a_indkomst;
    totaler.a_skat += m.a_skat;
    totaler.ambi += m.ambi;
    totaler.mp += m.mp;
    totaler.atp += m.atp;
    if (!acf)
    {
        totaler.feriep += m.bogf_ferie;
        totaler.feriedage += feriedageOptjent;
    }
    return m_fejl.empty();
}

// Goes through the group once more and writes the transition-year holiday pay with its sign
// turned, in a section of its own. The sums are made again because the members hold just one
// employee at a time.
bool CIndberetningFil::SkrivTilbagetraek(std::string& fil, const std::string& seNr,
                                         const CLoenperiodeGruppe& g, const Flag& flag)
{
    NySektion();
    WriteRecord5000(fil, g);
    for (const std::string& cpr : g.cprNumre)
    {
        SumMedarbejderPeriode(seNr, cpr, g.start, g.slut, g.disp, m_medarbejder, nullptr,
                              flag.foer2018);
        // A throwaway text: the first pass has already put the employee in the one shown to the
        // user, and he would otherwise be listed twice.
        std::string egenTekst;
        const bool ophoert = CheckFerieFunktionaer(egenTekst, false);
        if (!(flag.overgangsaar && m_medarbejder.afloen_form == 0 && ophoert &&
              m_extra.feriepengeUdbetaler != "egen"))
            continue;
        double beloeb = 0.0;
        double dage = 0.0;
        SumFeriepenge2019_20(beloeb, dage);
        if (beloeb == 0 && dage == 0)
            continue;
        WriteRecord6000(fil, "0000", g.indkomstType);
        const CMedarbejderData& m = m_medarbejder;
        if (m.udland || (m.landkode != "DK" && !m.landkode.empty()))
            WriteRecord8001(fil);
        // An amount of 1250 and 2.5 days go out as -1250 in field 210 and -2.5 in field 211.
        WriteRecord6001(fil, 210, -beloeb);
        WriteRecord6002(fil, 209, seNr);
        if (dage != 0)
            WriteRecord6005(fil, 211, -dage);
    }
    return m_fejl.empty();
}

// More than a question: when the current employee's reads have failed, it also sets m_laesefejl,
// which refuses the file. Outside a run it answers false.
bool CIndberetningFil::LaesningFejlet()
{
    if (m_koersel == nullptr || !m_koersel->Fejlet())
        return false;
    m_laesefejl = true;
    return true;
}

void CIndberetningFil::NaesteMedarbejder()
{
    if (m_koersel != nullptr)
        m_koersel->NaesteMedarbejder();
}

// Closes what NaesteMedarbejder opened. m_medarbejder must hold the employee's number by now,
// since the line for the refusal is made from it.
void CIndberetningFil::SlutMedarbejder(const std::string& seNr)
{
    if (!LaesningFejlet())
        return;
    const std::string hvem = MedarbejderLinje(seNr);
    const auto& ikkeGjort = m_koersel->IkkeGjorte();
    // The same employee can pass here several times, for his own record and for each pay block,
    // but is listed once.
    if (std::find(ikkeGjort.begin(), ikkeGjort.end(), hvem) == ikkeGjort.end())
        m_koersel->IkkeGjort(hvem);
}

// Writes one section per company of this report, each naming the ident the company had in the
// report that refid points to.
bool CIndberetningFil::GenerateTilbagefoersel(std::string& fil)
{
    CLetloendataData tidligere;
    // The withdrawal names the idents of the report it withdraws: one that could not be
    // read gives no file (one that is gone leaves them empty, as before).
    if (!m_letloendata.ReadById(m_rapport.refid, tidligere) && LaesningFejlet())
    {
        m_fejl.push_back(kRegisterLaesefejl);
        return false;
    }
    const auto tidligereFirmaer = LaesFirmaer(tidligere.id);
    const auto firmaer = LaesFirmaer(m_rapport.id);
    m_recordNummer = 1;
    WriteRecord1000(fil);
    // Starts at 2, the number NySektion gives the first section of an income report. The local
    // counter stands in for m_sektionsNummer, which is not used here.
    int sektion = 2;
    for (const CLetloenSEdataData& firma : firmaer)
    {
        WriteRecord2001(fil, firma.senr, false);
        m_sektionsIdent = m_rapport.indberetHovedIdent + text::Format("%.4d", sektion++);
        std::string ident;
        // Companies are matched by number, not by position in the lists. Without a match the ident
        // stays empty.
        for (const CLetloenSEdataData& t : tidligereFirmaer)
            if (t.senr == firma.senr)
                ident = t.ident;
        WriteRecord4101(fil, ident);
    }
    WriteRecord9999(fil);
    return true;
}

// Writes one section per company and one record per requested card. An incomplete read of requests
// lets the loop go on, so the file is refused by Generer through m_fejl and not by the return
// value.
bool CIndberetningFil::GenerateSkattekortAnmodning(std::string& fil,
                                                   const std::vector<CLetloenSEdataData>& firmaer)
{
    m_recordNummer = 1;
    WriteRecord1000(fil);
    int sektion = 2;
    for (const CLetloenSEdataData& firmaRow : firmaer)
    {
        const std::string& seNr = firmaRow.senr;
        WriteRecord2001(fil, seNr, false);
        CFirmaData firma;
        if (!m_virksomheder.ReadBySeNr(seNr, &firma))
            firma.se_nr = seNr;
        m_sektionsIdent = m_rapport.indberetHovedIdent + text::Format("%.4d", sektion++);
        bool helt = true;
        auto anmodninger = m_cprData.ReadCompany(m_rapport.id, seNr, &helt);
        if (!helt)
            m_fejl.push_back(kRegisterLaesefejl);
        // Sorted by CPR number, so that the same requests give the same order in the file.
        std::sort(anmodninger.begin(), anmodninger.end(),
                  [](const auto& a, const auto& b) { return a.cpr < b.cpr; });
        for (CLetloenCPRdataData& a : anmodninger)
        {
            // A row with this marker in place of a CPR number gets no employee record.
            if (a.cpr == CLetloenCPRdataData::kAlle)
                continue;
            if (!m_medarbejdere.ReadLatest(seNr, a.cpr, m_medarbejder))
            {
                Fejl(numre::FormatSeNr(seNr) + " - " + numre::FormatCprNr(a.cpr) +
                     ": Medarbejderens lønoplysninger kunne ikke læses.");
                return false;
            }
            // The user's use-from date is the starting point. For kinds 2 and 3 the date of a
            // valid card replaces it; if none is found, the user's date stays.
            CDateTime dato = a.anvendfra;
            CSkattekortData kort;
            if ((a.skattekort == 2 || a.skattekort == 3) &&
                m_skattekort.FindValidCard(seNr, a.cpr, m_medarbejder.GetDispSlutDato(), kort))
                dato = kort.dato;
            const bool genrekvirer = a.skattekort == 2 || a.skattekort == 3;
            // Kinds 0 and 2 ask for a main card, and 2 and 3 are marked R: kind 2 gives a main
            // card with R, kind 1 a secondary card with a blank.
            WriteRecord2101(fil, firma, dato, a.skattekort == 0 || a.skattekort == 2,
                            genrekvirer ? 'R' : ' ');
            const CMedarbejderData& m = m_medarbejder;
            if (m.udland || (m.landkode != "DK" && !m.landkode.empty()))
                WriteRecord8001(fil);
        }
    }
    WriteRecord9999(fil);
    return true;
}
