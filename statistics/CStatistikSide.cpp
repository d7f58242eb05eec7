/*
 * Moves one employee's statistics fields between the page and the database row in force at the
 * start of the shown period. Load keeps both the row, with the look it was read under, and the
 * fields as they were shown; changes are found by turning the fields back into a row and
 * comparing. Planlaeg decides what should happen, and SkrivRaekker carries it out, planning again
 * if the stored row has changed meanwhile. Save does this in a transaction of its own, while Skriv
 * leaves the transaction to its caller and Gemt then brings the page up to date.
 */
#include "statistics/CStatistikSide.h"

#include "data/Blik.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Fletning.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/db/CDaoDatabase.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace text = platform::text;

namespace
{

// OLE date 0 (30 December 1899) counts as no date, although it is a valid one.
bool IsSet(const platform::CDateTime& date)
{
    return date.IsValid() && date.GetOleDate() != 0.0;
}

std::string Digits(const std::string& s)
{
    std::string digits;
    for (char c : s)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

} // namespace

CStatistikSide::CStatistikSide(CLoenDatabase* database)
    : m_database(database), m_statistik(database), m_disco(database), m_disco08(database),
      m_konv(database)
{
}

// Reading the warning clears it, so each Load can cause it to be given once at most.
bool CStatistikSide::TakeWarning()
{
    const bool due = m_warning;
    m_warning = false;
    return due;
}

// Stored values run from 1 to 3 and the texts from index 0; anything else gives an empty text.
std::string CStatistikSide::VilkaarTekst(int vilkaar)
{
    return vilkaar >= 1 && vilkaar <= 3 ? kVilkaarTekster[vilkaar - 1] : "";
}

// kJobstatus and kJobstatusTekster run in parallel: the position of the code in the one is the
// position of its text in the other.
std::string CStatistikSide::JobstatusTekst(int jobstatus)
{
    for (std::size_t i = 0; i < std::size(kJobstatus); ++i)
        if (kJobstatus[i] == jobstatus)
            return kJobstatusTekster[i];
    return {};
}

// The code stands first because Byg takes it back from the first six characters of the field. The
// two spaces keep the description out of those six for a code of four digits.
std::string CStatistikSide::DiscoTekst(bool gammel, const std::string& code)
{
    if (code.empty())
        return {};
    return code + "  " + (gammel ? m_disco.GetText(code) : m_disco08.GetText(code));
}

std::string CStatistikSide::ForeslaaDisco08(const std::string& gammelKode)
{
    // Only the first six characters are looked up, so the field's whole text can be passed for a
    // six-digit code.
    const std::string code = m_konv.FindDisco08(text::Left(text::Trim(gammelKode), 6));
    return code.empty() ? std::string() : DiscoTekst(false, code);
}

bool CStatistikSide::HarIngenKonvertering()
{
    bool empty = true;
    // A table that cannot be counted is not called empty: its pairs may be there.
    if (!tabelrows::ReadFirst(m_konv, m_konv.TableSql("select count(*) as n from %s"), {},
                              [&] { empty = m_konv.Recordset().GetFieldValue("n").AsLong() == 0; },
                              false))
        return false;
    return empty;
}

void CStatistikSide::ReadLoaded(const CMedarbejderData& record)
{
    // The look first, then the row from the same snapshot: a change committed after the
    // look counts against the row shown.
    m_laest = blik::Vis(m_database->GetDatabase(), [&] {
        CStatistikData row;
        // An empty row stands for "none in force"; the rest of the class recognises it by id -1.
        if (!m_statistik.FindValidAt(record.se_nr, record.cpr_nr, record.startdato, row))
            row = CStatistikData();
        return row;
    });
}

// Gives 0 also without a database or when the count fails. Load warns only from two periods up, so
// a failed count passed to it raises no warning.
int CStatistikSide::CountPeriods(const CMedarbejderData& record)
{
    if (m_database == nullptr)
        return 0;
    int periods = 0;
    CMedarbejdereTabel tabel(m_database);
    if (!tabelrows::ReadFirst(
            tabel, tabel.TableSql("select count(*) as n from %s where se_nr = ? and cpr_nr = ?"),
            {record.se_nr, record.cpr_nr},
            [&] { periods = static_cast<int>(tabel.Recordset().GetFieldValue("n").AsLong()); },
            false))
        return 0;
    return periods;
}

void CStatistikSide::Load(const CMedarbejderData& record, bool hasPeriod, int periodCount,
                          CStatistikSideFelter& felter)
{
    felter = CStatistikSideFelter();
    m_hasPeriod = hasPeriod;
    m_warning = false;
    if (!IsSet(record.startdato))
    {
        m_arbejdssted = m_gammelDisco = m_storeBededag = false;
        m_info = "Vælg først en periode under \"Periodens slutdato\" nederst til venstre, for at "
                 "angive, hvilken periode statistik-oplysningerne skal gælde fra. Vælg helst den "
                 "allerførste lønperiode.";
    }
    else
    {
        // Two dates set the mode. dispdato chooses between workplace code and production-unit
        // number; the year of GetDispSlutDato chooses the DISCO code that is required and whether
        // Store Bededag applies. With both in 2009 the page uses the production-unit number and
        // the old DISCO code, without Store Bededag.
        const int aar = record.GetDispSlutDato().GetYear();
        m_arbejdssted = record.dispdato.GetYear() < 2008;
        m_gammelDisco = aar < 2010;
        m_storeBededag = aar >= 2024;
        m_info = "Udfyldes hvis der indberettes til Danmarks Statistik eller Dansk "
                 "Arbejdsgiverforening.";
    }
    // Until this is set, Planlaeg finds nothing to do, so an unopened page cannot write empty
    // fields over a row.
    m_loaded = true;
    m_vist = felter;
    if (!hasPeriod)
    {
        // Without a period there is no row to read, but the look is still taken, so that later
        // changes are measured from this moment.
        m_laest = {m_database != nullptr ? blik::Laes(m_database->GetDatabase())
                                         : platform::db::Stand(),
                   CStatistikData()};
        return;
    }
    ReadLoaded(record);
    if (m_laest.data.id != -1)
        Show(m_laest.data, felter);
    else if (periodCount > 1 && record.nyeste)
        m_warning = true;
    // Must hold exactly what the fields now show, as it is the base from which the user's changes
    // are measured.
    m_vist = felter;
}

// Expects freshly made fields: a special allowance that matches no choice leaves saerligf
// untouched, and the typed text is filled in only when it is still -1.
void CStatistikSide::Show(const CStatistikData& row, CStatistikSideFelter& felter)
{
    CBeloebFormat format;
    felter.arbejdssted = m_arbejdssted ? row.ds_kode : row.pnummer;
    felter.vilkaar = row.vilkaar >= 1 && row.vilkaar <= 3 ? row.vilkaar - 1 : -1;
    felter.disco = DiscoTekst(true, row.disco);
    felter.disco08 = DiscoTekst(false, row.disco08);
    felter.jobstatus = -1;
    for (int i = 0; i < 4; ++i)
        if (kJobstatus[i] == row.jobstatus)
            felter.jobstatus = i;
    felter.normaluge = format.FormatNoZeroDecimals(row.normaluge);
    felter.feriedageaar = format.FormatNoZeroDecimals(row.feriedageaar);
    const double pct[] = {1.0, 1.5, 2.0};
    // The margin absorbs small deviations: 1.505 is shown as the choice 1.5, while 1.52 matches
    // none and becomes text.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(row.saerligfpct - pct[i]) < 0.0099)
            felter.saerligf = i;
    if (felter.saerligf == -1)
        felter.saerligfTekst = format.Format(row.saerligfpct) + " %";
    if (m_storeBededag)
        felter.stbededag = row.stbededag == 1 ? 0 : row.stbededag == 2 ? 1 : row.stbededag == 4 ? 3 : 2;
}

// The reverse of Show. Planlaeg runs both the current and the shown fields through it, so whatever
// formatting loses is lost on both sides and does not look like an edit.
CStatistikData CStatistikSide::Byg(const CStatistikSideFelter& felter) const
{
    CStatistikData ny;
    // A text that does not fit its kind was refused where it was typed: the row keeps the
    // value it had.
    const std::string sted = text::Trim(felter.arbejdssted);
    const bool stedPasser = !ArbejdsstedArt().Kontroller({}, sted);
    if (m_arbejdssted)
        ny.ds_kode = stedPasser ? sted : m_laest.data.ds_kode;
    else
        ny.pnummer = stedPasser ? sted : m_laest.data.pnummer;
    ny.vilkaar = felter.vilkaar >= 0 ? felter.vilkaar + 1 : 0;
    // Cuts the code out of the text made by DiscoTekst: "1234  Tekst" gives "1234  " and then
    // "1234".
    ny.disco = Digits(text::Left(text::Trim(felter.disco), 6));
    ny.disco08 = Digits(text::Left(text::Trim(felter.disco08), 6));
    // 0 stands for no choice, which Mangler reports as a missing field.
    ny.jobstatus = felter.jobstatus >= 0 && felter.jobstatus < 4 ? kJobstatus[felter.jobstatus] : 0;
    ny.normaluge = NormalugeArt().Tal(felter.normaluge).value_or(m_laest.data.normaluge);
    ny.feriedageaar = FeriedageArt().Tal(felter.feriedageaar).value_or(m_laest.data.feriedageaar);
    ny.saerligfpct = SaerligfArt().Tal(SaerligfTal(felter)).value_or(m_laest.data.saerligfpct);
    // Before 2024, or with nothing chosen, the row gets 3, the value that Show puts at index 2.
    ny.stbededag = m_storeBededag && felter.stbededag >= 0 ? felter.stbededag + 1 : 3;
    return ny;
}

// A choice from the list goes before typed text. The percent sign that Show adds is removed, so
// chosen and typed values can be compared and converted in one form.
std::string CStatistikSide::SaerligfTal(const CStatistikSideFelter& felter)
{
    std::string pct = felter.saerligf >= 0 && felter.saerligf < 3 ? kSaerligf[felter.saerligf]
                                                                   : felter.saerligfTekst;
    pct.erase(std::remove(pct.begin(), pct.end(), '%'), pct.end());
    return text::Trim(pct);
}

std::optional<std::string> CStatistikSide::SaerligfFejl(const CStatistikSideFelter& felter)
{
    // Checks the same stripped text that Byg converts, so a typed "%" is not an error.
    return SaerligfArt().Kontroller("Særlig feriegodtgørelse (%)", SaerligfTal(felter));
}

std::vector<std::string> CStatistikSide::Mangler(const CStatistikData& row) const
{
    std::vector<std::string> mangler;
    // A missing production-unit number is not reported; only the workplace code is required, and
    // only in its own mode.
    if (m_arbejdssted && row.ds_kode.empty())
        mangler.emplace_back("Danmarks Statistiks arbejdsstedskode");
    if (row.vilkaar < 1)
        mangler.emplace_back("Ansættelsesvilkår");
    // Just one of the two codes is required: the old one for 2009 and before, the DISCO-08 code
    // from 2010.
    if (m_gammelDisco ? row.disco.empty() : row.disco08.empty())
        mangler.emplace_back(m_gammelDisco ? "Arbejdsfunktion (DISCO-kode). Indtil 2009"
                                           : "Arbejdsfunktion (DISCO-kode)");
    if (row.jobstatus == 0)
        mangler.emplace_back("Jobstatus");
    return mangler;
}

// Decides what a save would do without writing anything. Without nu it compares with the row the
// page read, which answers the page's own questions; with nu it first merges the user's edits into
// the row as it stands now. The merge must come before the test for missing fields, since the
// merged row is the one to be stored.
CStatistikSide::Plan CStatistikSide::Planlaeg(const CMedarbejderData& record,
                                               const CStatistikSideFelter& felter,
                                               const CStatistikData* nu) const
{
    Plan plan;
    if (!m_loaded || record.cpr_nr.empty() || !IsSet(record.slutdato))
        return plan;
    plan.raekke = Byg(felter);
    CStatistikData& ny = plan.raekke;
    CStatistikData vist = Byg(m_vist);
    if (nu != nullptr)
    {
        // Read again under the write lock (nu): a field is another workstation's only when
        // it changed that column after the page's look.
        const long long id = nu->id != -1 ? nu->id : m_laest.data.id;
        if (id != -1)
            plan.andre = platform::db::AndreFelter(m_database->GetDatabase(), m_laest.blik,
                                                   m_statistik.GetTableName(), id);
        // Three versions meet here: what was shown, what the user has now and what is stored.
        ny = CStatistikData::Flet(vist, ny, *nu, plan.modstrid, plan.andre);
        if (!plan.modstrid.empty())
            return plan;
    }
    const std::vector<std::string> mangler = Mangler(ny);
    const CStatistikData& old = nu != nullptr ? *nu : m_laest.data;
    if (!mangler.empty())
    {
        // Only the row made for this very period goes. Other edits cannot be stored, yet
        // they are the user's: they count as a change that lacks fields. The production-unit
        // number outside workplace-code mode is left out, as the eIndkomst page fills it.
        if (old.id != -1 && old.dato == record.startdato)
            plan.handling = Handling::Slet;
        else
        {
            if (!m_arbejdssted)
                vist.pnummer = ny.pnummer;
            if (!vist.IsEqual(ny))
            {
                plan.handling = Handling::Mangler;
                plan.mangler = mangler;
            }
        }
        return plan;
    }
    ny.id = old.id;
    ny.se_nr = record.se_nr;
    ny.cpr_nr = record.cpr_nr;
    // A change applies from the start of the shown period, so the row in force before it keeps its
    // values for earlier periods.
    ny.dato = record.startdato;
    if (old.id != -1)
    {
        // Only the number that the page shows in this mode counts as a change.
        const bool nytSted = m_arbejdssted ? ny.ds_kode != old.ds_kode : ny.pnummer != old.pnummer;
        const bool andet = nytSted || ny.vilkaar != old.vilkaar || ny.jobstatus != old.jobstatus
                           || ny.normaluge != old.normaluge || ny.feriedageaar != old.feriedageaar
                           || ny.saerligfpct != old.saerligfpct
                           || (m_storeBededag && ny.stbededag != old.stbededag);
        const bool disco = ny.disco != old.disco || ny.disco08 != old.disco08;
        if (!andet && !disco)
            return plan;
        // A DISCO-08 code added to a row that had none belongs to that row.
        if (!andet && old.disco08.empty() && !ny.disco08.empty() && m_storeBededag)
            ny.dato = old.dato;
    }
    // With a row from 1 January and a period starting 1 March 2024, new weekly hours give a second
    // row dated 1 March. If the period starts 1 January, the row itself is updated. Adding only a
    // missing DISCO-08 code has set the date back to January above, so that is an update too.
    plan.handling = old.id != -1 && ny.dato == old.dato ? Handling::Opdater : Handling::Tilfoej;
    return plan;
}

// Edits that lack required fields count as changes here, although SkrivRaekker does not write
// them.
bool CStatistikSide::HarAendringer(const CMedarbejderData& record,
                                   const CStatistikSideFelter& felter) const
{
    return Planlaeg(record, felter).handling != Handling::Intet;
}

std::string CStatistikSide::Mangler(const CMedarbejderData& record,
                                    const CStatistikSideFelter& felter) const
{
    const std::vector<std::string> mangler = Planlaeg(record, felter).mangler;
    std::string tekst;
    // One name stands alone, two give "A og B" and three "A, B og C". The test for the first comes
    // first, so a single name gets no "og".
    for (std::size_t i = 0; i < mangler.size(); ++i)
        tekst += (i == 0 ? "" : i + 1 == mangler.size() ? " og " : ", ") + mangler[i];
    return tekst;
}

// Must run inside a transaction opened by the caller, which commits only on Gjort. Gjort also
// covers having nothing to write. Afvist means that the user has been told here; Fejlet leaves the
// message to the caller.
CStatistikSide::Skrivning CStatistikSide::SkrivRaekker(const CMedarbejderData& record,
                                                       CStatistikSideFelter& felter)
{
    Plan plan = Planlaeg(record, felter);
    if (plan.handling == Handling::Intet || plan.handling == Handling::Mangler)
        return Skrivning::Gjort;
    // The row in force as it stands now, under the write lock: another workstation may
    // have changed it, or added a row of its own, since the page read it.
    CStatistikData nu;
    bool fejlet = false;
    if (!m_statistik.FindValidAt(record.se_nr, record.cpr_nr, record.startdato, nu, &fejlet))
    {
        // A failed read must not pass for "no row", or a second row could be added beside the one
        // that exists.
        if (fejlet)
            return Skrivning::Fejlet;
        nu = CStatistikData();
    }
    // Another row is in force than the one shown. It is looked up by its id to learn whether it
    // was deleted or moved to another employee; if it still belongs to this one, the merge below
    // deals with the difference.
    if (m_laest.data.id != -1 && nu.id != m_laest.data.id)
    {
        bool komplet = false;
        const std::vector<CStatistikData> vist = m_statistik.ReadAll(
            "select * from %s where id = ?", {m_laest.data.id}, &komplet);
        if (!komplet)
            return Skrivning::Fejlet;
        if (vist.empty())
        {
            platform::ui::Warning(kFindesIkke);
            return Skrivning::Afvist;
        }
        // The row shown now stands under another employee or company: the row under the
        // number now is one the page never showed, and the user's fields are not laid
        // over it.
        if (vist.front().se_nr != record.se_nr || vist.front().cpr_nr != record.cpr_nr)
        {
            platform::ui::Warning(kAendret);
            return Skrivning::Afvist;
        }
    }
    // If the row is unchanged, the first plan still holds and no merge is needed.
    if (!nu.IsEqual(m_laest.data))
    {
        plan = Planlaeg(record, felter, &nu);
        if (!plan.modstrid.empty())
        {
            CStatistikSideFelter gemt;
            // The stored row is put in the page's own form, so the message can quote both values
            // as the user sees them.
            if (nu.id != -1)
                Show(nu, gemt);
            const std::vector<fletning::Modstrid> modstrider = Modstrider(felter, gemt, plan.andre);
            // Modstrider compares shown texts and can come out empty although the merge found a
            // conflict; the message then rests on the merge's own text.
            platform::ui::Warning(modstrider.empty()
                                      ? fletning::ModstridTekst(plan.modstrid, fletning::kBevaret)
                                      : fletning::BevaretTekst(modstrider));
            // Read under the write lock, nu is the newest row: the look taken now goes with
            // it. The page shows it in the fields its user left; the typing stays, and
            // storing it again is the user's choice over what was told.
            VisIgen({blik::Laes(m_database->GetDatabase()), nu}, felter);
            return Skrivning::Afvist;
        }
        // After the merge nothing may be left to write, for instance when the other workstation
        // stored the same values.
        if (plan.handling == Handling::Intet || plan.handling == Handling::Mangler)
            return Skrivning::Gjort;
    }
    bool ok = true;
    switch (plan.handling)
    {
    case Handling::Intet:
    case Handling::Mangler:
        return Skrivning::Gjort;
    case Handling::Slet:
        ok = m_statistik.DeleteById(nu.id);
        break;
    case Handling::Opdater:
    case Handling::Tilfoej:
        // An update writes only the fields that differ from the row as read now: a value
        // another workstation stored that reads the same as the page's is left as stored.
        ok = m_statistik.Save(plan.raekke, plan.handling == Handling::Tilfoej,
                              nu.id == plan.raekke.id ? &nu : nullptr)
             != -1;
        break;
    }
    // Runs after a delete as well as after a save, and its failure fails the whole write, so that
    // Save commits neither.
    return ok && m_statistik.RemoveRepeatedRows(record.se_nr, record.cpr_nr) ? Skrivning::Gjort
                                                                              : Skrivning::Fejlet;
}

// Opens no transaction and does not refresh the page after success. On a conflict felter may still
// change, as untouched fields take the stored values.
bool CStatistikSide::Skriv(const CMedarbejderData& record, CStatistikSideFelter& felter)
{
    return SkrivRaekker(record, felter) == Skrivning::Gjort;
}

void CStatistikSide::Gemt(const CMedarbejderData& record, CStatistikSideFelter& felter)
{
    // Rereading would wipe out edits that could not be stored for lack of required fields, so they
    // stay on the page. The test needs the old m_laest and m_vist and must therefore come before
    // ReadLoaded.
    if (!m_loaded || !m_hasPeriod || Planlaeg(record, felter).handling == Handling::Mangler)
        return;
    ReadLoaded(record);
    felter = CStatistikSideFelter();
    if (m_laest.data.id != -1)
        Show(m_laest.data, felter);
    m_vist = felter;
}

// Finds the fields to name in the conflict message by comparing the texts the user sees: those
// typed, those first shown and those stored now.
std::vector<fletning::Modstrid> CStatistikSide::Modstrider(const CStatistikSideFelter& felter,
                                                           const CStatistikSideFelter& gemt,
                                                           std::span<const std::string> andre) const
{
    using Vis = std::function<std::string(const CStatistikSideFelter&)>;
    const auto valg = [](std::span<const char* const> tekster, int CStatistikSideFelter::*felt) {
        return Vis([tekster, felt](const CStatistikSideFelter& f) {
            const int i = f.*felt;
            // An index outside the list, such as -1, reads as nothing chosen.
            return i >= 0 && i < static_cast<int>(tekster.size()) ? std::string(tekster[i])
                                                                   : std::string("intet valgt");
        });
    };
    const auto tekst = [](std::string CStatistikSideFelter::*felt) {
        return Vis([felt](const CStatistikSideFelter& f) {
            const std::string t = text::Trim(f.*felt);
            return t.empty() ? std::string("intet") : t;
        });
    };
    struct Felt
    {
        const char* kolonne;
        const char* etiket;
        Vis vis;
    };
    // The column names are matched with those in andre, so they must follow the table; a field
    // whose name does not match is left out of the message.
    std::vector<Felt> sidensFelter = {
        {m_arbejdssted ? "ds_kode" : "pnummer",
         m_arbejdssted ? "Danmarks Statistiks arbejdsstedskode"
                       : "P-nummer (produktionsenhedsnummer)",
         tekst(&CStatistikSideFelter::arbejdssted)},
        {"vilkaar", "Ansættelsesvilkår", valg(kVilkaarTekster, &CStatistikSideFelter::vilkaar)},
        {"disco", "Arbejdsfunktion (DISCO-kode). Indtil 2009", tekst(&CStatistikSideFelter::disco)},
        {"disco08", "Arbejdsfunktion (DISCO-kode)", tekst(&CStatistikSideFelter::disco08)},
        {"jobstatus", "Jobstatus", valg(kJobstatusTekster, &CStatistikSideFelter::jobstatus)},
        {"normaluge", "Antal normaltimer pr. uge", tekst(&CStatistikSideFelter::normaluge)},
        {"feriedageaar", "Antal feriedage pr. år", tekst(&CStatistikSideFelter::feriedageaar)},
        {"saerligfpct", "Særlig feriegodtgørelse (%)",
         [](const CStatistikSideFelter& f) { return SaerligfTal(f) + " %"; }},
    };
    if (m_storeBededag)
        sidensFelter.push_back({"stbededag", "Løntillæg for Store Bededag",
                                valg(kStoreBededagTekster, &CStatistikSideFelter::stbededag)});
    std::vector<fletning::Modstrid> modstrider;
    for (const Felt& felt : sidensFelter)
    {
        const std::string skrevet = felt.vis(felter);
        const std::string vist = felt.vis(m_vist);
        const std::string nu = felt.vis(gemt);
        const bool andres = std::any_of(andre.begin(), andre.end(), [&](const std::string& k) {
            return text::EqualsNoCase(k, felt.kolonne);
        });
        // With 37 shown, 35 typed and 32 stored by another workstation, the field is listed. If 35
        // was stored there too, both agree and it is not.
        if (skrevet != vist && nu != vist && skrevet != nu && andres)
            modstrider.push_back({std::string(fletning::kFeltet) + "«" + felt.etiket + "»",
                                  felt.etiket, skrevet, nu});
    }
    return modstrider;
}

// Moves the page on to a newer row without losing what was typed. With 37 shown, 35 typed and 32
// stored, the field keeps 35 while the base becomes 32, so the next save sees 35 as a change from
// 32 and no longer as a conflict.
void CStatistikSide::VisIgen(blik::Vist<CStatistikData> laest, CStatistikSideFelter& felter)
{
    CStatistikSideFelter vises;
    if (laest.data.id != -1)
        Show(laest.data, vises);
    const auto ladt = [&](auto felt) {
        // Equal to what was shown means that the user left it alone, so it follows the stored row.
        if (felter.*felt == m_vist.*felt)
            felter.*felt = vises.*felt;
    };
    ladt(&CStatistikSideFelter::arbejdssted);
    ladt(&CStatistikSideFelter::vilkaar);
    ladt(&CStatistikSideFelter::disco);
    ladt(&CStatistikSideFelter::disco08);
    ladt(&CStatistikSideFelter::jobstatus);
    ladt(&CStatistikSideFelter::normaluge);
    ladt(&CStatistikSideFelter::feriedageaar);
    ladt(&CStatistikSideFelter::stbededag);
    // The allowance is one value, chosen or typed.
    if (SaerligfTal(felter) == SaerligfTal(m_vist))
    {
        felter.saerligf = vises.saerligf;
        felter.saerligfTekst = vises.saerligfTekst;
    }
    // Comes last, as the comparisons above need the old m_vist. Row, look and shown fields must
    // change together, or the next plan would measure from a mixture.
    m_laest = std::move(laest);
    m_vist = vises;
}

bool CStatistikSide::Save(const CMedarbejderData& record, CStatistikSideFelter& felter)
{
    // Under the look the page read its row under.
    const platform::db::CAendring aendringsnavn("CStatistikSide::Save", m_laest.blik);
    // With nothing to store, no transaction is opened.
    if (!HarAendringer(record, felter))
        return true;
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    Skrivning udfald = Skrivning::Fejlet;
    try
    {
        // One message, with the cause, for a failure anywhere in the change.
        const CStilleSkrivefejl stille;
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        udfald = SkrivRaekker(record, felter);
        // After Afvist or Fejlet the transaction goes out of scope without a commit.
        if (udfald == Skrivning::Gjort)
            transaktion.Commit();
    }
    catch (const platform::db::CDaoException&)
    {
        // Needed even though the value starts as Fejlet: Commit itself may throw when udfald is
        // already Gjort.
        udfald = Skrivning::Fejlet;
    }
    // Afvist has already been explained in SkrivRaekker; a second message would contradict "told
    // once".
    if (udfald == Skrivning::Fejlet)
        platform::ui::Warning(skrivning.Tekst(kIkkeGemt));
    if (udfald != Skrivning::Gjort)
        return false;
    // Only after the commit, so that the page shows what was really stored.
    Gemt(record, felter);
    return true;
}
