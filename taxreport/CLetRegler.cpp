/*
 * Keeps the reports to Skat of one kind, LetLøn or eIndkomst: lists them, shows one for editing,
 * stores it, and makes, compares or deletes its file. Init reads the register and shows the newest
 * report. VisRapport loads a row into m_vist and felter together with the look m_blik, and later
 * writes run under that look so that changes from other workstations are noticed. Callers here
 * store the report just when it is the newest, m_nyeste. The user's changes are measured against
 * m_vist and m_firmaerLaest, which must therefore be refreshed after a store.
 */
#include "taxreport/CLetRegler.h"

#include "data/CSettings.h"
#include "data/Blik.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/Antal.h"
#include "data/Datoer.h"
#include "data/FilBesked.h"
#include "data/Laesefejl.h"
#include "data/RaekkeBeskeder.h"
#include "data/Fletning.h"
#include "data/Filer.h"
#include "data/Firmaliste.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "data/Tekster.h"

#include "platform/CUniqueFd.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using platform::CDateTime;
using platform::CDateTimeSpan;
namespace text = platform::text;
namespace ui = platform::ui;

namespace
{
// True when the period runs from the first to the last day of the start date's own month, as 1 to
// 31 March does; 1 March to 30 April is not a whole month here. OLE date 0 counts as no date.
bool ErHelMaaned(const CDateTime& start, const CDateTime& slut)
{
    if (!start.IsValid() || start.GetOleDate() == 0.0)
        return false;
    CDateTime first;
    CDateTime last;
    datoer::GetMaanedGraenser(first, last, start.GetMonth(), start.GetYear());
    return start == first && slut == last;
}

// Gives the bounds of the month before nu; in January 2024 month 0 becomes December 2023.
void MaanedFoer(const CDateTime& nu, CDateTime& start, CDateTime& slut)
{
    int maaned = nu.GetMonth() - 1;
    int aar = nu.GetYear();
    if (maaned == 0)
    {
        maaned = 12;
        --aar;
    }
    datoer::GetMaanedGraenser(start, slut, maaned, aar);
}

// Needs ten characters, the nine of the prefix and at least one of a name, so a name that is
// nothing but the prefix does not count. Afmeld cuts the same nine off again.
bool HarPrefix(const std::string& navn)
{
    return text::Length(navn) >= 10 &&
           text::EqualsNoCase(text::Left(navn, 9), CLetRegler::kAfmeldtPrefix);
}
} // namespace

// Leaves the register unread; Init must run before a report is shown. The file folder depends on
// bLet, so the two kinds of report do not mix their files.
CLetRegler::CLetRegler(CLoenDatabase* database, CSettings* settings, bool bLet,
                       std::string currentSeNr, std::function<void()> gemIndstillinger)
    : m_database(database), m_settings(settings), m_bLet(bLet),
      m_currentSeNr(std::move(currentSeNr)), m_gemIndstillinger(std::move(gemIndstillinger)),
      m_mappe(platform::ProgramFolder() / (bLet ? "Let" : "eIndkomst")),
      m_letloendata(database), m_seData(database), m_cprData(database),
      m_builder(database, settings)
{
}

std::string CLetRegler::GetTitle() const
{
    return m_bLet ? "LetLøn - indberetning til Skat" : "eIndkomst - indberetning til Skat";
}

std::string CLetRegler::RapportTekst(const CLetloendataData& row)
{
    const CDateTime& d = row.opretdato;
    if (!d.IsValid() || d.GetMonth() < 1)
        return {};
    return SkaermDato(d) + d.Format(" %H:%M:%S");
}

// Follows the report shown: the name comes from m_vist, so it must be taken before VisRapport
// moves on to another report.
std::filesystem::path CLetRegler::GetFilnavn() const
{
    return m_mappe / (m_vist.hovedident + ".txt");
}

bool CLetRegler::GetDatobasisSynlig() const
{
    return m_settings->bOpgoerPaaEnDato;
}

std::pair<std::string, std::string> CLetRegler::GetDatoTekster() const
{
    if (felter.brugdato == 2)
        return {"Dispositionsdatoen skal ligge i denne måned:", "Dispositionsdato fra og med"};
    if (felter.brugdato == 1)
        return {"Slutdatoen skal ligge i denne måned:", "Slutdato fra og med"};
    return {"Datoen skal ligge i denne måned:", "Datoer fra og med"};
}

std::string CLetRegler::GetFirmaOverskrift() const
{
    if (!HarRapport())
        return "Virksomheder";
    switch (felter.type)
    {
    case 1: return "Virksomheder (dem med grønt V tilbageføres)";
    case 2: return "Virksomheder (dem med grønt V får hentet skattekort)";
    default: return "Virksomheder (dem med grønt V indberettes)";
    }
}

void CLetRegler::Init()
{
    LaesRegister();
    // The newest report is the last in the register; an empty register gives -1, which VisRapport
    // shows as no report.
    m_valgt = static_cast<int>(m_rapporter.size()) - 1;
    VisRapport();
    // eIndkomst without a stored number takes over the current company's number and saves it; a
    // number already chosen is left alone.
    if (!m_bLet && m_settings->sEindkomstSeNr.empty() && !m_currentSeNr.empty())
    {
        m_settings->sEindkomstSeNr = m_currentSeNr;
        if (m_gemIndstillinger)
            m_gemIndstillinger();
    }
}

// Reads the list together with the look NyRapport later writes under. Rows may have moved or gone,
// so the caller must set m_valgt anew and call VisRapport.
void CLetRegler::LaesRegister()
{
    blik::Vist<std::vector<CLetloendataData>> vist =
        blik::Vis(m_database->GetDatabase(), [&] { return m_letloendata.ReadMode(m_bLet); });
    m_rapporter = std::move(vist.data);
    m_registerBlik = std::move(vist.blik);
}

// Loads the chosen report afresh from the database instead of relying on the list, and resets
// felter, the companies and the flags from it. An index out of range and a row that cannot be read
// both end in the empty state, with m_valgt -1.
void CLetRegler::VisRapport()
{
    m_firmaerAendret = false;
    bool fundet = m_valgt >= 0 && m_valgt < static_cast<int>(m_rapporter.size());
    if (fundet)
    {
        // The look, then the row: every change committed after the look counts against it.
        const int id = m_rapporter[m_valgt].id;
        blik::Vist<std::optional<CLetloendataData>> vist = blik::Vis(
            m_database->GetDatabase(), [&]() -> std::optional<CLetloendataData> {
                CLetloendataData raekke;
                if (!m_letloendata.ReadById(id, raekke))
                    return std::nullopt;
                return raekke;
            });
        fundet = vist.data.has_value();
        if (fundet)
        {
            m_vist = std::move(*vist.data);
            m_blik = std::move(vist.blik);
        }
    }
    if (!fundet)
    {
        m_blik = {};
        m_valgt = -1;
        m_nyeste = false;
        m_vist = {};
        m_firmaer.clear();
        m_afmeldte.clear();
        felter = {};
        felter.type = -1;
        felter.brugdato = -1;
        return;
    }
    // The list entry is replaced by the fresh row too, so the list and the report shown agree.
    m_rapporter[m_valgt] = m_vist;
    m_nyeste = m_valgt == static_cast<int>(m_rapporter.size()) - 1;
    felter = {};
    felter.type = m_vist.type;
    felter.gemOgsaa = !m_vist.filnavn.empty();
    felter.ekstraFilnavn = m_vist.filnavn;
    felter.fra = m_vist.start;
    felter.til = m_vist.slut;
    // The month falls back to January, and the year to blank, when there is no start date.
    felter.maanedNr = m_vist.start.IsValid() && m_vist.start.GetOleDate() != 0.0
                          ? m_vist.start.GetMonth()
                          : 1;
    felter.aar = m_vist.start.GetOleDate() != 0.0 ? text::Format("%d", m_vist.start.GetYear())
                                                   : std::string();
    // The stored refid is turned into an index among the reports before this one; -1 stays when
    // none of them has that id.
    felter.tilbagefoert = -1;
    for (int i = 0; i < m_valgt; ++i)
        if (m_rapporter[i].id == m_vist.refid)
            felter.tilbagefoert = i;
    // Must come after fra, til and tilbagefoert are set, as SetType judges the whole month and
    // builds the company list from them. It also marks the companies as changed, which is undone
    // on the next line because loading is no change by the user.
    SetType(m_vist.type);
    m_firmaerAendret = false;
}

bool CLetRegler::Vaelg(int index)
{
    // Leaving the newest report stores it first, and a store that fails stops the move; an older
    // report is left without storing.
    if (m_nyeste && !StoreReport())
        return false;
    m_valgt = index;
    VisRapport();
    return true;
}

void CLetRegler::SetType(int type)
{
    felter.type = type;
    m_afmeldte.clear();
    // Rebuilding the list counts as a change, so the next GemRapport compares the companies even
    // when no field differs.
    m_firmaerAendret = true;
    if (type == 0)
    {
        felter.maaned = ErHelMaaned(felter.fra, felter.til);
        // GemRapport stores -1 for the other types, so a report switched back to type 0 may have
        // no usable basis and then takes the default: 1 when the setting for one date is on,
        // otherwise 0.
        if (m_vist.brugdato >= 0 && m_vist.brugdato <= 2)
            felter.brugdato = m_vist.brugdato;
        else
            felter.brugdato = GetDatobasisSynlig() ? 1 : 0;
        FyldFirmaer();
        // The released companies of the report.
        for (const Firma& firma : m_firmaer)
            if (m_cprData.IsReleased(m_vist.id, firma.seNr))
                m_afmeldte.push_back(firma.seNr);
        return;
    }
    // Only type 0 has a date basis and a period to edit. An empty maaned makes GemRapport skip the
    // period checks and keep the dates the report had.
    felter.brugdato = -1;
    felter.maaned.reset();
    if (type == 2)
        FyldFirmaer();
    else
    {
        // With nothing chosen yet, the report just before this one is proposed; the oldest report
        // has none before it and gets an empty list.
        if (felter.tilbagefoert < 0 && m_valgt > 0)
            felter.tilbagefoert = m_valgt - 1;
        FyldTilbagefoerte();
    }
}

// Goes through SetType so that the company list is rebuilt from the report chosen. A negative
// index does not stay when earlier reports exist: SetType replaces it by the one just before.
void CLetRegler::SetTilbagefoert(int index)
{
    felter.tilbagefoert = index;
    SetType(1);
}

void CLetRegler::FyldFirmaer()
{
    m_firmaer.clear();
    // A list that cannot be read is treated as empty.
    for (const FirmaNavn& firma : LaesFirmaliste(m_database).value_or(std::vector<FirmaNavn>()))
        m_firmaer.push_back({firma.seNr, firma.navn, false});
    // The prefix is put on the displayed name alone; the company is still known by its seNr.
    for (Firma& firma : m_firmaer)
        if (m_cprData.IsReleased(m_vist.id, firma.seNr))
            firma.navn = kAfmeldtPrefix + firma.navn;
    MarkerGemte();
}

void CLetRegler::FyldTilbagefoerte()
{
    m_firmaer.clear();
    // Only a report earlier than the one shown can be reversed, so other indexes leave the list
    // empty.
    if (felter.tilbagefoert >= 0 && felter.tilbagefoert < m_valgt)
    {
        CVirksomhedsdataTabel virksomheder(m_database);
        for (const CLetloenSEdataData& row :
             m_seData.ReadReport(m_rapporter[felter.tilbagefoert].id))
        {
            CFirmaData firma;
            // A company no longer found by its number has no name to show and is left out.
            if (virksomheder.ReadBySeNr(row.senr, &firma))
                m_firmaer.push_back({row.senr, firma.navn, false});
        }
    }
    MarkerGemte();
}

void CLetRegler::MarkerGemte()
{
    // The companies as stored now are what the user's ticks are measured from.
    m_firmaerLaest.clear();
    // The baseline takes in the stored companies missing from the list on screen as well;
    // GemFirmaer needs them when the type has changed.
    for (const CLetloenSEdataData& row : m_seData.ReadReport(m_vist.id))
        m_firmaerLaest.push_back(row.senr);
    for (Firma& firma : m_firmaer)
        firma.inkluderet = std::find(m_firmaerLaest.begin(), m_firmaerLaest.end(), firma.seNr)
                           != m_firmaerLaest.end();
}

// Ignores rows outside the list. The flag is set even when no tick differs; GemFirmaer then finds
// no tick to store.
void CLetRegler::Marker(const std::vector<int>& rows, bool inkluder)
{
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(m_firmaer.size()))
            m_firmaer[r].inkluderet = inkluder;
    m_firmaerAendret = true;
}

// One shared rule for the year, 2000 to 2200: GemRapport uses it for the year text and, through
// its bounds, for typed dates.
const SkaermFelt& CLetRegler::AarFelt()
{
    static const SkaermFelt felt{"År", CFeltArt::Heltal(2000, 2200)};
    return felt;
}

// Checks the fields, merges them with the stored row in one transaction and then shows the result
// again. Afvist means that the input or another workstation stands in the way, Fejlet that the
// database work failed, and Gemt also covers having nothing to store.
lagring::Udfald CLetRegler::GemRapport()
{
    // Under the look the report shown was read under: a row of it another workstation
    // wrote since refuses the store, unless merged here field by field.
    const platform::db::CAendring aendringsnavn("CLetRegler::GemRapport", m_blik);
    using lagring::Udfald;
    if (!HarRapport())
        return Udfald::Gemt;
    // Starts from the row as shown, so that fields without a place in felter keep their values.
    CLetloendataData row = m_vist;
    row.bSlut = false;
    row.bLet = m_bLet;
    row.brugdato = felter.type == 0 ? felter.brugdato : -1;
    row.type = felter.type < 0 ? 0 : felter.type;
    row.refid = 0;
    // The index is turned back into a report id; a report that reverses nothing keeps 0.
    if (row.type == 1 && felter.tilbagefoert >= 0 && felter.tilbagefoert < m_valgt)
        row.refid = m_rapporter[felter.tilbagefoert].id;
    // maaned has three states: true takes month and year, false takes the two dates, and empty
    // leaves the period of m_vist untouched.
    if (felter.maaned && *felter.maaned)
    {
        // The field's own rule: what the field takes is what is stored.
        const std::string aarTekst = text::Trim(felter.aar);
        if (const auto fejl = AarFelt().Kontroller(aarTekst))
        {
            ui::Message(*fejl, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
            return Udfald::Afvist;
        }
        // The text has passed Kontroller above, so Tal has a number to give; month 2 and "2024"
        // become 1 to 29 February 2024.
        datoer::GetMaanedGraenser(row.start, row.slut, felter.maanedNr,
                                  static_cast<int>(*AarFelt().art.Tal(aarTekst)));
    }
    else if (felter.maaned)
    {
        if (!felter.fra.IsValid() || !felter.til.IsValid() || felter.til < felter.fra)
        {
            ui::Message("Perioden er ugyldig: datoerne skal være gyldige, og slutdatoen må "
                        "ikke ligge før startdatoen.",
                        ui::Buttons::Ok, ui::Icon::Error, "Fejl");
            return Udfald::Afvist;
        }
        // The dates keep the year field's rule, so that a period holds what a month does.
        const CFeltArt& aar = AarFelt().art;
        const auto udenfor = [&](const CDateTime& dato) {
            return dato.GetYear() < aar.GetMin() || dato.GetYear() > aar.GetMax();
        };
        if (udenfor(felter.fra) || udenfor(felter.til))
        {
            ui::Message(text::Format("Perioden er ugyldig: datoerne skal ligge i årene %d til "
                                     "%d.",
                                     static_cast<int>(aar.GetMin()),
                                     static_cast<int>(aar.GetMax())),
                        ui::Buttons::Ok, ui::Icon::Error, "Fejl");
            return Udfald::Afvist;
        }
        // The time of day is cut off, so the stored period consists of days alone, as one picked
        // by month does.
        row.start = felter.fra.DateOnly();
        row.slut = felter.til.DateOnly();
    }
    // An empty name means no extra copy, which is how VisRapport and DanFil read it.
    row.filnavn = felter.gemOgsaa ? text::Trim(felter.ekstraFilnavn) : std::string();
    const bool rapportAendret = !row.IsEqual(m_vist);
    // With neither the row nor the companies changed, no transaction is opened.
    if (!rapportAendret && !m_firmaerAendret)
        return Udfald::Gemt;
    // One change: what the user changed in the report and its companies is laid over them
    // as they now stand, together or not at all, and a failure is told once, with its
    // cause. What another workstation stored meanwhile is kept.
    using L = CLetloendataData;
    // Fields that make sense only together share a group: a refid belongs to its type, and an end
    // date to its start date.
    static const std::vector<fletning::Gruppe<L>> kGrupper = {
        {"Indberetningens type, tilbageførte indberetning og datogrundlag",
         {&L::type, &L::refid, &L::brugdato},
         nullptr,
         {"type", "refid", "brugdato"}},
        {"Periodens start- og slutdato", {&L::start, &L::slut}, nullptr, {"start", "slut"}},
        {nullptr, {&L::filnavn}, "Filnavn", {"filnavn"}}};
    skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    std::string fejl;
    std::string modstrid;
    bool borte = false;
    CLetloendataData gemt;
    // Refused at the commit: a row this store writes was written elsewhere after the look.
    bool afvist = false;
    const bool ok = tabelrows::InTransaction(m_database, "Letloendata", [&] {
        const CStilleSkrivefejl stille;
        const laesefejl::CFejlTaeller laesefejl(m_database->GetDatabase());
        // Read again inside the transaction: the merge needs the row as it is now, not as it was
        // shown.
        if (!m_letloendata.ReadById(m_vist.id, gemt))
        {
            // A read that finds nothing and a read that fails both return false; the row is taken
            // as deleted just when no read error was counted.
            borte = !laesefejl.Fejlet();
            return false;
        }
        if (rapportAendret)
        {
            const fletning::Resultat<L> flettet = fletning::Flet<L>(
                m_vist, row, gemt, kGrupper,
                platform::db::AndreFelter(m_database->GetDatabase(), m_blik,
                                          m_letloendata.GetTableName(), m_vist.id));
            if (!flettet.modstrid.empty())
            {
                modstrid = flettet.modstrid;
                return false;
            }
            // When the merge ends in what is already stored, the write is skipped.
            if (!flettet.raekke.IsEqual(gemt) && !m_letloendata.Save(flettet.raekke, false))
            {
                fejl = "Indberetningen kunne ikke gemmes i registret (tabellen Letloendata).";
                return false;
            }
            // The type comparison for the companies below must see the merged row, as another
            // workstation may have changed the type.
            gemt = flettet.raekke;
        }
        if (m_firmaerAendret && !GemFirmaer(gemt.type != m_vist.type))
        {
            fejl = "Virksomhederne i indberetningen kunne ikke gemmes i registret (tabellen "
                   "LetloenSEdata).";
            return false;
        }
        return true;
    }, &afvist);
    if (!ok)
    {
        // A failed begin or commit has been told by the transaction, a failed read by the
        // table.
        if (!modstrid.empty())
            ui::Message(fletning::ModstridTekst(modstrid), ui::Buttons::Ok, ui::Icon::Warning,
                        "Advarsel");
        else if (borte && fejl.empty())
            ui::Message("Indberetningen findes ikke længere i registret (slettet fra en anden "
                        "arbejdsstation). Intet er gemt.",
                        ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
        else if (afvist)
            ui::Message(text::Format("Indberetningen er ændret fra en anden arbejdsstation "
                                     "(%s), efter at den blev vist her. Intet er gemt; den "
                                     "vises nu, som den er gemt.",
                                     AndresAendringerTekst(
                                         m_database->GetDatabase().LastRefusal())
                                         .c_str()),
                        ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
        else if (!fejl.empty())
            ui::Message(skrivning.Tekst(fejl + " Intet er gemt."), ui::Buttons::Ok,
                        ui::Icon::Error, "Fejl");
        // These three outcomes mean that the screen is out of date, so it is reloaded and the
        // user's edits are dropped. Any other failure skips this and leaves the fields as typed
        // for a new try.
        if (!modstrid.empty() || borte || afvist)
        {
            // The screen shows the register as it now stands.
            LaesRegister();
            // The index is held inside the list first, in case the report is gone; the loop then
            // finds the report by id when it still exists, as its place may have changed.
            m_valgt = std::min(m_valgt, static_cast<int>(m_rapporter.size()) - 1);
            for (int i = 0; i < static_cast<int>(m_rapporter.size()); ++i)
                if (m_rapporter[i].id == m_vist.id)
                    m_valgt = i;
            VisRapport();
            return Udfald::Afvist;
        }
        return Udfald::Fejlet;
    }
    // The report as stored, read with a new look: the fields show it, and the next store
    // measures the user's changes from it. The period keeps the form the user gave it (a
    // whole month shown as dates stays dates).
    const bool somMaaned = felter.maaned.value_or(true);
    // Overwrites felter, which is why the user's choice of form was taken out just above.
    VisRapport();
    if (felter.maaned && !somMaaned)
        felter.maaned = false;
    return Udfald::Gemt;
}

// Runs inside GemRapport's transaction, so returning false gives up the change to the report's row
// as well. Example: the list was read with A and B, the user unticks B and ticks C, and another
// workstation has stored D. Then B is deleted, C is added and D is left.
bool CLetRegler::GemFirmaer(bool typeSkiftet)
{
    const platform::db::CAendring aendringsnavn("CLetRegler::GemFirmaer", platform::db::kDel);
    // Only the companies the user ticked or unticked since the list was read are added or
    // removed: a company another workstation ticked meanwhile stays. A company of the
    // report the list no longer offers (its type changed) goes.
    bool laest = true;
    const auto gemte = m_seData.ReadReport(m_vist.id, &laest);
    if (!laest)
        return false;
    const auto har = [](const std::vector<std::string>& liste, const std::string& se) {
        return std::find(liste.begin(), liste.end(), se) != liste.end();
    };
    std::vector<std::string> fjern;
    std::vector<std::string> tilfoej;
    std::vector<std::string> vist;
    for (const Firma& firma : m_firmaer)
    {
        vist.push_back(firma.seNr);
        const bool foer = har(m_firmaerLaest, firma.seNr);
        if (firma.inkluderet && !foer)
            tilfoej.push_back(firma.seNr);
        else if (!firma.inkluderet && foer)
            fjern.push_back(firma.seNr);
    }
    // After a type change, companies read with the report but absent from the new list would
    // otherwise stay, with no row on screen to untick.
    if (typeSkiftet)
        for (const std::string& se : m_firmaerLaest)
            if (!har(vist, se))
                fjern.push_back(se);
    // Goes through the rows stored now, so a company already removed elsewhere is not deleted
    // again and does not count as a failure.
    for (const CLetloenSEdataData& row : gemte)
        if (har(fjern, row.senr)
            && m_seData.ExecuteSql(m_seData.TableSql("delete from %s where refid = ? and senr = ?"),
                                   {m_vist.id, row.senr})
                   != 1)
            return false;
    // A company another workstation has added meanwhile is already there and gets no second row.
    for (const std::string& se : tilfoej)
        if (std::none_of(gemte.begin(), gemte.end(), [&](const auto& r) { return r.senr == se; })
            && !m_seData.Save({m_vist.id, se, ""}, true))
            return false;
    return true;
}

// Starts from the time as twelve digits and counts the last five up until no report has the
// number: if "240305143000" is taken, "240305143001" is tried. After 99999 the five digits go on
// from 00000. A count that cannot be read gives an empty string, which NyRapport treats as a
// failure.
std::string CLetRegler::NyIdent(const CDateTime& nu)
{
    std::string ident = nu.Format("%y%m%d%H%M%S");
    for (;;)
    {
        const long count = m_letloendata.CountHovedident(ident);
        if (count < 0)
            return {};
        if (count == 0)
            return ident;
        int n = std::atoi(ident.substr(ident.size() - 5).c_str()) + 1;
        if (n > 99999)
            n = 0;
        ident = ident.substr(0, ident.size() - 5) + text::Format("%.5d", n);
    }
}

// Adds a report after the newest one, with the next period and the ticked companies carried over,
// and shows it. The newest report is stored first, since the new one starts as a copy of its row.
bool CLetRegler::NyRapport()
{
    // Under the look the register was read under.
    const platform::db::CAendring aendringsnavn("CLetRegler::NyRapport", m_registerBlik);
    if (m_nyeste && !StoreReport())
        return false;
    // One reading of the clock serves the creation time, the number and the fallback month, so
    // they cannot disagree.
    const CDateTime nu = platform::clock::Now();
    // The ticks are copied after the store above, which may have refreshed the list, and before
    // VisRapport replaces it.
    std::vector<std::string> groenne;
    for (const Firma& firma : m_firmaer)
        if (firma.inkluderet)
            groenne.push_back(firma.seNr);
    // The report and its companies are one change, made after the newest report as the
    // register showed it.
    std::string fejl = "Den nye indberetning kunne ikke gemmes i registret.";
    CLetloendataData row;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    const bool gemt = tabelrows::StilleTransaktion(m_database, [&] {
        bool laest = true;
        const std::vector<CLetloendataData> rapporter = m_letloendata.ReadMode(m_bLet, &laest);
        if (!laest)
            return false;
        // The newest report shown, and every report after it: the commit refuses the new
        // report when another workstation changed or deleted the one shown, or made a newer
        // one, after the register's look.
        platform::db::CDaoDatabase& db = m_database->GetDatabase();
        // With an empty register 0 is used, so the condition below covers reports from id 0 and
        // up, and a first report made elsewhere also refuses this one.
        const long long nyesteVist = m_rapporter.empty() ? 0 : m_rapporter.back().id;
        if (nyesteVist != 0)
            platform::db::Afhaenger(db, m_letloendata.GetTableName(), nyesteVist);
        platform::db::Afhaenger(db, m_letloendata.GetTableName(), "bLet = ? and id >= ?",
                                {m_bLet, nyesteVist});
        if (!rapporter.empty())
        {
            const CLetloendataData& forrige = rapporter.back();
            // What is not reset below is inherited, such as the extra file name and the date
            // basis. A basis of -1 from a report of another type is replaced when SetType shows
            // the new one.
            row = forrige;
            row.datosend = CDateTime();
            row.type = 0;
            row.refid = 0;
            row.ClearTotals();
            // After a whole month comes the month that follows: 1 to 31 January 2024 gives 1 to 29
            // February 2024. A period of another shape gives no pattern to follow, so the month
            // before today is used.
            if (ErHelMaaned(forrige.start, forrige.slut)
                && forrige.start.GetMonth() == forrige.slut.GetMonth())
            {
                row.start = forrige.slut.DateOnly() + CDateTimeSpan(1);
                CDateTime first;
                datoer::GetMaanedGraenser(first, row.slut, row.start.GetMonth(),
                                          row.start.GetYear());
            }
            else
                MaanedFoer(nu, row.start, row.slut);
        }
        else
        {
            row.brugdato = GetDatobasisSynlig() ? 1 : 0;
            MaanedFoer(nu, row.start, row.slut);
        }
        row.id = 0;
        row.opretdato = nu;
        row.bSlut = false;
        row.bLet = m_bLet;
        row.hovedident = NyIdent(nu);
        row.indberetHovedIdent.clear();
        if (row.hovedident.empty() || !m_letloendata.Save(row, true))
            return false;
        bool fundet = false;
        // The new row is read back by its hovedident to get the id that the company rows refer to.
        for (const CLetloendataData& r : m_letloendata.ReadMode(m_bLet, &laest))
            if (r.hovedident == row.hovedident)
            {
                row = r;
                fundet = true;
            }
        if (!laest || !fundet)
            return false;
        for (const std::string& se : groenne)
            if (!m_seData.Save({row.id, se, ""}, true))
            {
                fejl = "Den nye indberetnings virksomheder kunne ikke gemmes i registret "
                       "(tabellen LetloenSEdata).";
                return false;
            }
        return true;
    });
    // A refusal because of another workstation has its own message and reloads the register; other
    // failures leave the screen as it was.
    if (!gemt && skrivning.Afvist())
    {
        ui::Warning("Den nyeste indberetning er ændret fra en anden arbejdsstation, efter at "
                    "registret blev vist (en indberetning er oprettet, slettet eller rettet). "
                    "Intet er gemt; indberetningerne er læst igen.");
        LaesRegister();
        m_valgt = static_cast<int>(m_rapporter.size()) - 1;
        VisRapport();
        return false;
    }
    if (!gemt)
    {
        ui::Message(skrivning.Tekst(fejl + " Intet er gemt."), ui::Buttons::Ok, ui::Icon::Error,
                    "Fejl");
        return false;
    }
    LaesRegister();
    m_valgt = -1;
    // Found by id rather than taken as the last, as another workstation may have added a report
    // since the commit.
    for (int i = 0; i < static_cast<int>(m_rapporter.size()); ++i)
        if (m_rapporter[i].id == row.id)
            m_valgt = i;
    if (m_valgt < 0)
        return false;
    VisRapport();
    // Set after VisRapport, which clears it, so that the next GemRapport goes through the new
    // report's companies even if the user touches nothing.
    m_firmaerAendret = true;
    return true;
}

// Deletes the report shown with its rows in the two other tables, and after that its file. The
// user is asked first, with No as the default answer.
bool CLetRegler::SletRapport()
{
    // Under the look of the report shown: a request another workstation typed into it
    // since refuses the delete.
    const platform::db::CAendring aendringsnavn("CLetRegler::SletRapport", m_blik);
    if (!m_nyeste)
        return false;
    if (ui::Message(text::Format("Slet indberetning fra %s ?", RapportTekst(m_vist).c_str()),
                    ui::Buttons::YesNo, ui::Icon::Question,
                    "Slet indberetning", ui::Default::No) != ui::Answer::Yes)
        return false;
    // Only the newest report may go: read again under the write lock, another workstation
    // may have made a newer one, or deleted this one, since the register was read.
    enum class Sletning
    {
        Slettet,
        IkkeNyeste,
        Fejlet
    };
    // Starts as failed, so a path that reaches neither the commit nor the finding that the report
    // is not the newest counts as a failure.
    Sletning udfald = Sletning::Fejlet;
    bool aendret = false;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    {
        const CStilleSkrivefejl stille;
        try
        {
            platform::db::CTransaction transaction(m_database->GetDatabase());
            bool laest = true;
            const std::vector<CLetloendataData> rapporter = m_letloendata.ReadMode(m_bLet, &laest);
            // A failed read must not pass for a report that is no longer the newest, hence the
            // test of laest first.
            if (laest && (rapporter.empty() || rapporter.back().id != m_vist.id))
                udfald = Sletning::IkkeNyeste;
            else if (laest
                     && m_letloendata.ExecuteCount(
                            m_letloendata.TableSql("delete from %s where id = ?"), {m_vist.id})
                            == 1
                     && m_seData.ExecuteSql(m_seData.TableSql("delete from %s where refid = ?"),
                                            {m_vist.id})
                            == 1
                     && m_cprData.ExecuteSql(m_cprData.TableSql("delete from %s where refid = ?"),
                                             {m_vist.id})
                            == 1)
            {
                // Reached only when all three deletes have answered 1, so a report does not go
                // without its companies or the other way round.
                transaction.Commit();
                udfald = Sletning::Slettet;
            }
        }
        catch (const platform::db::CDaoException&)
        {
            udfald = Sletning::Fejlet;
        }
    }
    // Refused at the commit: a row of the report was written elsewhere after the look.
    aendret = udfald == Sletning::Fejlet && skrivning.Afvist();
    // Only the report shown is read again here; the case below reloads the whole list, since there
    // the order of the reports has changed.
    if (aendret)
    {
        ui::Warning("Indberetningen er ændret på en anden arbejdsstation, siden den blev vist. "
                    "Intet er slettet; indberetningen er læst igen.");
        VisRapport();
        return false;
    }
    if (udfald == Sletning::IkkeNyeste)
    {
        ui::Warning("Indberetningen er ikke længere den nyeste: en anden arbejdsstation har "
                    "oprettet eller slettet en indberetning, siden den blev vist. Intet er "
                    "slettet; indberetningerne er læst igen.");
        LaesRegister();
        m_valgt = static_cast<int>(m_rapporter.size()) - 1;
        VisRapport();
        return false;
    }
    if (udfald == Sletning::Fejlet)
    {
        ui::Error(skrivning.Tekst("Indberetningen kunne ikke slettes. Intet er slettet."));
        return false;
    }
    // The file goes after the commit, so a refused delete keeps it, and before VisRapport changes
    // what GetFilnavn returns. A file that was not made is no error for remove.
    std::error_code ec;
    std::filesystem::remove(GetFilnavn(), ec);
    // m_valgt is the last index here, since just the newest report gets this far.
    m_rapporter.erase(m_rapporter.begin() + m_valgt);
    m_valgt = static_cast<int>(m_rapporter.size()) - 1;
    VisRapport();
    return true;
}

// Stores the report if it is the newest, writes its file and an extra copy when one is named, and
// gathers the warnings into one message. False means that the main file was not made.
bool CLetRegler::DanFil()
{
    // The builder is given the report's id and not the fields, so changes on screen must be in the
    // database first.
    if (!HarRapport() || (m_nyeste && !StoreReport()))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(m_mappe, ec);
    // The folder itself is tested rather than ec: what counts is that it exists, whether or not it
    // was made just now.
    if (!std::filesystem::is_directory(m_mappe))
    {
        ui::Error(text::Format("Mappen %s kunne ikke oprettes.", m_mappe.string().c_str()));
        return false;
    }
    m_builder.ClearUdeladte();
    if (!m_builder.GenerateFil(m_blik, m_vist.id, GetFilnavn(), true, m_bLet, true, nullptr,
                               platform::clock::Now()))
        return false;
    if (!m_vist.filnavn.empty())
    {
        CLetloendataData kopi;
        m_builder.GenerateFil(m_blik, m_vist.id, m_vist.filnavn, false, m_bLet, false, &kopi);
    }
    // What the main run left in the builder.
    CIndberetningFil& b = m_builder;
    const std::string udenKort = b.GetUdenSkattekortTekst();
    const int udenAnsat = b.GetAntalUdenAnsatdato();
    const std::string udenAnsatTekst = b.GetUdenAnsatdatoTekst();
    const std::string nulTimer = b.GetNulLoentimerTekst();
    const std::string udaterede = b.GetUdateredeTekst();
    std::vector<std::string> dele;
    // The row as the file stamped it; one that cannot be read again is not shown as unsent
    // without a word.
    if (m_letloendata.ReadById(m_vist.id, m_vist))
        m_rapporter[m_valgt] = m_vist;
    else
        dele.push_back("Indberetningen kunne ikke læses igen fra registret, så vinduet viser "
                       "den, som den var, før filen blev dannet. Luk vinduet, og åbn det igen.");
    if (!udenKort.empty())
        dele.push_back(std::string("Det anbefales at der først hentes og indlæses skattekort for "
                                   "følgende medarbejdere (deres skattekort er ikke hentet via ") +
                       (m_bLet ? "LetLøn" : "eIndkomst") + "):" + udenKort);
    // The wording follows the number: 1 gives "medarbejderen" and "sin", while 3 gives "disse
    // medarbejdere" and "deres".
    if (udenAnsat > 0)
        dele.push_back(text::Format(
            "Der var %s uden ansættelsesdato. LetLøn / eIndkomst kræver "
            "ansættelsesdato for hver medarbejder. Datoen 1. januar 2024 er brugt som "
            "ansættelsesdato for %s. Evt. kan filen dannes igen efter %s "
            "har fået angivet %s ansættelsesdato: %s",
            Antal(udenAnsat, "medarbejder", "medarbejdere").c_str(),
            udenAnsat == 1 ? "medarbejderen" : ("de " + Antal(udenAnsat, "", "medarbejdere")).c_str(),
            udenAnsat == 1 ? "medarbejderen" : "disse medarbejdere",
            udenAnsat == 1 ? "sin" : "deres", udenAnsatTekst.c_str()));
    if (!udaterede.empty())
        dele.push_back("Følgende lønperioder kommer ikke med i filen for nogen måned, da de "
                       "mangler den dato, de indberettes efter. Indberet dem på anden vis, "
                       "eller ret periodens datoer:"
                       + udaterede);
    if (!nulTimer.empty())
        dele.push_back("Løntimer var 0 for nedenstående medarbejdere. Skat godkender "
                       "indberetningen, men løntimer bør udfyldes i Løn-vinduet under "
                       "eIndkomst-fanebladet." +
                       nulTimer);
    std::string advarsel;
    // The first warning gets no separator; later ones are set off by a blank line.
    for (const std::string& del : dele)
        advarsel += (advarsel.empty() ? "" : "\n\n") + del;
    const std::string besked = MedFilensPlacering(
        advarsel.empty() ? std::string("Filen er dannet og kan uploades på Skats hjemmeside!")
                         : "Filen er dannet og kan indsendes. Men med følgende advarsel:\n\n" +
                               advarsel,
        GetFilnavn());
    ui::Message(besked, ui::Buttons::Ok, ui::Icon::Information, "Information");
    return true;
}

// Makes the file as it would be now under a temporary name and compares it with the one made
// earlier, if there is one. Without an earlier file gemt and forskellig keep their initial values.
// Nothing is returned when there is no report, the store fails or the builder fails.
std::optional<CLetRegler::Beloeb> CLetRegler::BeregnBeloeb()
{
    if (!HarRapport())
        return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(m_mappe, ec);
    Beloeb beloeb;
    beloeb.nu = m_vist;
    if (m_nyeste && !StoreReport())
        return std::nullopt;
    // The scratch file holds pay data: readable by the user alone, and removed at once.
    const std::filesystem::path temp = m_mappe / "temp.txt";
    // O_EXCL below refuses a file that already exists, so a leftover from an interrupted run goes
    // first.
    std::filesystem::remove(temp, ec);
    const platform::file::CUniqueFd scratch(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const bool made = m_builder.GenerateFil(m_blik, m_vist.id, temp, false, m_bLet, false, &beloeb.nu);
    if (!made)
    {
        std::filesystem::remove(temp, ec);
        return std::nullopt;
    }
    const std::filesystem::path fil = GetFilnavn();
    if (std::filesystem::exists(fil))
    {
        beloeb.gemt = m_vist;
        // The sizes are compared first; the contents are compared just when the sizes agree.
        beloeb.forskellig = std::filesystem::file_size(temp, ec) !=
                                std::filesystem::file_size(fil, ec) ||
                            filer::FilesDiffer(temp.string(), fil.string());
    }
    std::filesystem::remove(temp, ec);
    return beloeb;
}

// True when every chosen row is a released company. An empty choice must be ruled out first, as
// all_of is true for an empty range; a row outside the list makes the answer false.
bool CLetRegler::ErAfmeldt(const std::vector<int>& rows) const
{
    if (m_afmeldte.empty() || rows.empty())
        return false;
    return std::all_of(rows.begin(), rows.end(), [&](int r) {
        return r >= 0 && r < static_cast<int>(m_firmaer.size()) &&
               std::find(m_afmeldte.begin(), m_afmeldte.end(), m_firmaer[r].seNr) !=
                   m_afmeldte.end();
    });
}

// Releases the chosen companies from the report shown, or registers them again when afmeld is
// false. The database is changed first, then m_afmeldte and the displayed names follow. False
// means that nothing was changed.
bool CLetRegler::Afmeld(const std::vector<int>& rows, bool afmeld)
{
    // Under the look of the report shown, which the release depends on as shown.
    const platform::db::CAendring aendringsnavn("CLetRegler::Afmeld", m_blik);
    // SetType fills m_afmeldte just for type 0, so releases are limited to that type, and to the
    // newest report.
    if (rows.empty() || !m_nyeste || felter.type != 0)
        return false;
    // Only a release is confirmed by the user; registering again goes ahead without a question.
    if (afmeld && ui::Message(rows.size() == 1 ? "Afmeld virksomheden?" : "Afmeld virksomhederne?",
                              ui::Buttons::YesNo, ui::Icon::Warning,
                              "Advarsel") != ui::Answer::Yes)
        return false;
    // These point into m_firmaer: nothing between here and the last loop may add to or refill that
    // vector.
    std::vector<Firma*> valgte;
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(m_firmaer.size()))
            valgte.push_back(&m_firmaer[r]);
    // One change: every chosen company is released (or registered again) or none is, and
    // a failure is told once, with its cause. (The table has no "id" column, which each
    // added row first looks for: a plain transaction, not one that takes that for a
    // failed read.)
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool ok = false;
    bool borte = false;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        const CStilleSkrivefejl stille;
        // The report is read again under the write lock: one another workstation deleted
        // meanwhile gets no rows of a report that is not there.
        const laesefejl::CFejlTaeller laesefejl(m_database->GetDatabase());
        CLetloendataData rapport;
        ok = m_letloendata.ReadById(m_vist.id, rapport);
        // The same split as in GemRapport: no row and no read error means that the report was
        // deleted.
        borte = !ok && !laesefejl.Fejlet();
        if (ok)
            platform::db::Afhaenger(m_database->GetDatabase(), m_letloendata.GetTableName(),
                                    m_vist.id);
        for (std::size_t i = 0; ok && i < valgte.size(); ++i)
        {
            const Firma* firma = valgte[i];
            // Deleting first serves both ways: it is all that registering again needs, and it
            // keeps a repeated release from leaving two rows.
            ok = m_cprData.ExecuteSql(
                     m_cprData.TableSql("delete from %s where refid = ? and senr = ?"),
                     {m_vist.id, firma->seNr})
                 == 1;
            if (ok && afmeld)
            {
                // One row with kAlle in the place of a cpr number stands for the whole company, so
                // no row for each employee is written.
                CLetloenCPRdataData release;
                release.refid = m_vist.id;
                release.senr = firma->seNr;
                release.cpr = CLetloenCPRdataData::kAlle;
                release.skattekort = -1;
                ok = m_cprData.Save(release, true);
            }
        }
        if (ok)
            transaction.Commit();
    }
    catch (const platform::db::CDaoException&)
    {
        ok = false;
    }
    // Tested before ok, which is false in this case too and would lead to the wrong message.
    if (borte)
    {
        ui::Message("Indberetningen findes ikke længere i registret (slettet fra en anden "
                    "arbejdsstation). Intet er ændret.",
                    ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
        return false;
    }
    if (!ok)
    {
        ui::Message(skrivning.Tekst("Afmeldingen kunne ikke gemmes i registret (tabellen "
                                    "LetloenCPRdata). Intet er ændret."),
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    // The screen lists are changed after the commit has succeeded, so a failure above leaves the
    // names and m_afmeldte as they were.
    for (Firma* firma : valgte)
    {
        // Removed first and then added, so a company released twice is listed once.
        std::erase(m_afmeldte, firma->seNr);
        if (afmeld)
        {
            m_afmeldte.push_back(firma->seNr);
            if (!HarPrefix(firma->navn))
                firma->navn = kAfmeldtPrefix + firma->navn;
        }
        else if (HarPrefix(firma->navn))
            firma->navn = text::Mid(firma->navn, 9);
    }
    return true;
}

// Closing stores the newest report and passes on how that went; with an older report, or none,
// there is nothing to store and the answer is Gemt.
lagring::Udfald CLetRegler::Luk()
{
    return m_nyeste ? GemRapport() : lagring::Udfald::Gemt;
}
