/*
 * Collects one company's settings, master data, employees, pay lines, tax cards and holiday
 * accounts into a single XML string and saves it as a file. Run asks Build for the text and
 * touches the disk only when Build succeeded. Build points m_out at the caller's string, and the
 * Write methods append to it through Start, End and the typed element helpers, so they work only
 * while Build is running. Section hands table rows one at a time to a lambda that writes them.
 * Read failures travel as CDaoException up to Build, which then discards the text.
 */
#include "bookkeeping/CWebEksport.h"

#include "data/SkriveFejl.h"
#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBase64.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereColumns.h"
#include "employees/CSkattekortData.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieregnskabData.h"
#include "holiday/CFerieregnskabTabel.h"
#include "platform/FileIo.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"
#include "statistics/CStatTabeller.h"
#include "statistics/CStatistikTabel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <variant>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{

// Both arrays are indexed directly by the stored code, 0 to 3. WriteEgen checks that range with
// literal bounds, so adding an entry means changing the bounds there too.
const char* const kPerioder[] = {"maaned", "_14dage", "uge", "loesarbejder"};
const char* const kFormer[] = {"fast", "_time", "akkord", "direktoer"};

// The length is tested first, so a number that is too short or too long fails even if it is all
// digits. The lambda takes unsigned char because isdigit is undefined for negative char values,
// which letters such as æ can give.
bool Digits(const std::string& s, std::size_t n)
{
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

// Only the pointer and the reference are kept, so the database and the settings must both outlive
// this object.
CWebEksport::CWebEksport(CLoenDatabase* db, const CSettings& settings)
    : m_db(db), m_settings(settings)
{
}

// The Base64 alphabet has no angle brackets or ampersands, so the result can stand between tags
// without XML escaping.
std::string CWebEksport::Encode(const std::string& text)
{
    return CBase64().Encode(platform::text::ToCp1252(text).bytes);
}

// Rounds to two decimals and uses a decimal comma without thousands separators: 1234.5 becomes
// "1234,50".
std::string CWebEksport::AmountText(double value)
{
    std::string s = platform::text::Format("%.2f", value);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Day first, without separators: 5 March 2018 at 14:07:09 becomes "05032018140709". Text in this
// form does not sort by time.
std::string CWebEksport::DateText(const CDateTime& date)
{
    return date.Format("%d%m%Y%H%M%S");
}

// The name is written as it is, so it must already be a valid XML name. Nothing tracks nesting;
// each caller has to close with End under the same name.
void CWebEksport::Start(const char* name)
{
    *m_out += "<";
    *m_out += name;
    *m_out += ">";
}

void CWebEksport::End(const char* name)
{
    *m_out += "</";
    *m_out += name;
    *m_out += ">";
}

void CWebEksport::Element(const std::string& name, const std::string& text)
{
    // Values are encoded whole, whatever their length.
    *m_out += "<" + name + ">" + Encode(text) + "</" + name + ">";
}

void CWebEksport::Int(const char* name, long value)
{
    Element(name, std::to_string(value));
}

void CWebEksport::Amount(const char* name, double value)
{
    Element(name, AmountText(value));
}

// The digit is encoded like other values, so true appears in the file as MQ== and false as MA==.
void CWebEksport::Bool(const char* name, bool value)
{
    Element(name, value ? "1" : "0");
}

void CWebEksport::Date(const char* name, const CDateTime& value)
{
    Element(name, DateText(value));
}

bool CWebEksport::Run(const std::string& seNr, const std::filesystem::path& path)
{
    // The whole document is held in memory until it is complete, so a database failure is reported
    // before the target path is touched.
    std::string document;
    if (!Build(seNr, document))
    {
        ui::Message("Der opstod en fejl under læsningen af databasen. Der er ikke dannet nogen "
                    "fil.",
                    ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
        return false;
    }
    // SkrivFil returns an error text on failure and nothing on success, so entering this branch
    // means the file was not written.
    if (const auto fejl =
            skrivefejl::SkrivFil(path, document, "Der opstod en fejl ved dannelse af filen!"))
    {
        ui::Message(*fejl, ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
        return false;
    }
    std::string text = "Eksporten er foretaget, og filen kan nu indlæses i web-versionen!";
    // Omitted lines and withheld passwords do not make the export fail. They are listed in the
    // success message, because the user has to enter them by hand in the web version.
    if (!m_udeladte.empty())
    {
        text += "\n\nDisse tillæg/fradrag er udeladt, da deres SE- eller CPR-nummer ikke er "
                "gyldigt:";
        for (const std::string& l : m_udeladte)
            text += "\n" + l;
    }
    if (m_skjulteKodeord > 0)
        text += platform::text::Format(
            "\n\n%d medarbejderes selvvalgte kodeord til lønsedler på mail er ikke medtaget og "
            "skal angives igen i web-versionen.",
            m_skjulteKodeord);
    ui::Message(text);
    return true;
}

bool CWebEksport::Build(const std::string& seNr, std::string& out)
{
    // The results of an earlier run are reset first, so the same object can build again without
    // carrying over old omissions or counts.
    out.clear();
    m_out = &out;
    m_udeladte.clear();
    m_skjulteKodeord = 0;
    // The count is remembered rather than expected to be zero, so failures from before this export
    // do not block it.
    m_fejlStart = m_db->GetDatabase().FailureCount();
    try
    {
        // The root element is opened here as literal text but closed by End below, so the two
        // names must be kept alike.
        out += "<?xml version=\"1.0\" encoding=\"utf-8\"?><mirvEksport><mirvEksportVersion>1.0"
               "</mirvEksportVersion>";
        Start("firmaer");
        WriteFirmaSettings(seNr);
        End("firmaer");
        End("mirvEksport");
        // Catches failures that a table handled itself without throwing. It has to stay inside the
        // try block, since it reports by throwing.
        StopVedFejl();
    }
    catch (const platform::db::CDaoException&)
    {
        // When the exception came from within WriteMedarbejder, m_out still points at that
        // method's local string, which no longer exists. It must be cleared before anything else
        // can use it.
        m_out = nullptr;
        out.clear();
        return false;
    }
    m_out = nullptr;
    return true;
}

// Compares the present count with the one taken by Build: 3 at the start and 4 now throws. It
// cannot tell which read failed, so the exception carries the database's last message.
void CWebEksport::StopVedFejl() const
{
    const platform::db::CDaoDatabase& database = m_db->GetDatabase();
    if (database.FailureCount() != m_fejlStart)
        throw platform::db::CDaoException(platform::db::jet::kGeneral,
                                          database.LastFailureMessage());
}

// Writes the entire firma element, not only its settings: after firmaSettings it calls the other
// Write methods in the order their sections appear in the file.
void CWebEksport::WriteFirmaSettings(const std::string& seNr)
{
    Start("firma");
    // The pointer is null when the settings have no entry for this number. The four lists are then
    // still written, but empty, so the structure stays the same.
    const CFirmaSettings* firma = m_settings.FindFirma(seNr);
    Start("firmaSettings");
    Start("afdelinger");
    if (firma)
        for (const auto& a : firma->afdelinger)
        {
            Start("afdeling");
            Int("id", a->id);
            Text("navn", a->navn);
            End("afdeling");
        }
    End("afdelinger");
    Start("persgrupper");
    if (firma)
        for (const auto& p : firma->persgrupper)
        {
            Start("persgruppe");
            Int("id", p->id);
            Text("navn", p->navn);
            End("persgruppe");
        }
    End("persgrupper");
    // Shared by the two account lists, which differ only in their tag names. The entries parameter
    // is generic, so the lists may have different types as long as their items point to the same
    // five members.
    auto konti = [&](const char* list, const char* item, const auto& entries) {
        Start(list);
        for (const auto& e : entries)
        {
            Start(item);
            Int("iType", e->iType);
            Text("sNavn", e->sNavn);
            Text("sFeltNavn", e->sFeltNavn);
            Text("sKnt", e->sKnt);
            Int("iAfdID", e->iAfdID);
            End(item);
        }
        End(list);
    };
    if (firma)
    {
        konti("bogfkntnumre", "bogfkntnr", firma->bogfkntnumre);
        konti("bogfafdkntnumre", "bogfafdkntnr", firma->bogfafdkntnumre);
    }
    else
    {
        *m_out += "<bogfkntnumre></bogfkntnumre><bogfafdkntnumre></bogfafdkntnumre>";
    }
    End("firmaSettings");
    WriteGenerelSettings();
    WriteFirmadata(seNr);
    WriteMedarbejdere(seNr);
    WriteTillaegFradrag(seNr);
    WriteTfStock(seNr);
    WriteSkattekort(seNr);
    WriteFerieregnskab(seNr);
    End("firma");
}

// Takes no company number: these values come from the settings object itself and are the same
// whichever company is exported.
void CWebEksport::WriteGenerelSettings()
{
    const CSettings& s = m_settings;
    Start("generelSettings");
    Amount("sats_f_20", s.sats_f_20);
    Amount("sats_e_20", s.sats_e_20);
    Amount("sats_EU", s.sats_EU);
    Amount("feriepenge_pct", s.feriepenge_pct);
    Amount("sh_pct", s.sh_pct);
    Int("iXRude", s.iXRude);
    Int("iYRude", s.iYRude);
    Int("iTopMargin", s.iTopMargin);
    Int("iBottomMargin", s.iBottomMargin);
    Int("iLeftMargin", s.iLeftMargin);
    Int("iRightMargin", s.iRightMargin);
    Int("iBrevhoved", s.iBrevhoved);
    // Pairs each element name with its value; the array order is the order in the file.
    const std::pair<const char*, int> bund[] = {
        {"iBundPkt_atp", s.iBundPkt_atp},
        {"iBundPkt_ferie", s.iBundPkt_ferie},
        {"iBundPkt_feriepes", s.iBundPkt_feriepes},
        {"iBundPkt_sh", s.iBundPkt_sh},
        {"iBundPkt_shbeskat", s.iBundPkt_shbeskat},
        {"iBundPkt_koersel", s.iBundPkt_koersel},
        {"iBundPkt_km", s.iBundPkt_km},
        {"iBundPkt_timer", s.iBundPkt_timer},
        {"iBundPkt_kapital", s.iBundPkt_kapital},
        {"iBundPkt_amp", s.iBundPkt_amp},
        {"iBundPkt_pens", s.iBundPkt_pens},
        {"iBundPkt_bindkomst", s.iBundPkt_bindkomst},
        {"iBundPkt_saerlig", s.iBundPkt_saerlig},
        {"iBundPkt_ejambi", s.iBundPkt_ejambi},
        {"iBundPkt_kostlogi", s.iBundPkt_kostlogi},
        {"iBundPkt_fribil", s.iBundPkt_fribil},
        {"iBundPkt_fritlf_multimedie", s.iBundPkt_fritlf_multimedie},
    };
    for (const auto& [name, value] : bund)
        Int(name, value);
    Text("sFontName", s.sFontName);
    Int("iFontPointSize", s.iFontPointSize);
    Bool("bPensAfFritvalg", s.bPensAfFritvalg);
    End("generelSettings");
}

void CWebEksport::WriteFirmadata(const std::string& seNr)
{
    CFirmaData f;
    // Without a row the firmadata element is left out altogether instead of being written empty,
    // and the export goes on with the next section.
    if (!CVirksomhedsdataTabel(m_db).ReadBySeNr(seNr, &f))
        return;
    Start("firmadata");
    Text("navn", f.navn);
    Text("adresse1", f.adresse1);
    Text("adresse2", f.adresse2);
    Text("postnr_by", f.postnr_by);
    Text("telefon", f.telefon);
    Text("regnr", f.regnr);
    Text("konto", f.konto);
    Text("sHTSKundenr", f.hts_kundenr);
    Text("sHTSOvKode", f.hts_ovkode);
    Text("ds_kode", f.ds_kode);
    Text("da_kode", f.da_kode);
    Text("cvr_nr", f.cvr_nr);
    Text("MO_kode", f.mo_kode);
    Text("feriepengeUdbetaler", f.feriepengeUdbetaler);
    Bool("bBankPens", f.bankpens);
    Bool("bFeriekort", f.feriekort);
    Bool("bOphoert", f.ophoert);
    End("firmadata");
}

// Tries three sources in turn: the row's own date, the employee's earliest start date in this
// company, and finally 1 January of the current year. An OLE date of 0 counts as not set.
CDateTime CWebEksport::AnsatDato(const CMedarbejderData& m)
{
    if (m.ansatdato.GetOleDate() != 0.0)
        return m.ansatdato;
    // A read error goes to Build, which stops the export: a guessed date is not exported.
    platform::db::CDaoRecordset rs(&m_db->GetDatabase());
    // An aggregate without grouping returns exactly one row, so the value can be read without an
    // end-of-file test. When no row matches, that value is null, which is checked below.
    rs.OpenSql("select min(startdato) from Medarbejdere where startdato > 0 and se_nr = ? "
               "and cpr_nr = ?",
               {m.se_nr, m.cpr_nr});
    const platform::db::CVariant v = rs.GetFieldValue(0);
    if (!v.IsNull() && v.AsDate().GetOleDate() != 0.0)
        return v.AsDate();
    return CDateTime(platform::clock::Today().GetYear(), 1, 1);
}

// Uses the given row if it has an end date, otherwise the employee's latest row. If neither has
// one, both years stay 0 and are exported as 0.
CWebEksport::LoenAar CWebEksport::FindLoenAar(const CMedarbejderData& m)
{
    CMedarbejderData kilde = m;
    if (!(m.slutdato.GetOleDate() > 0.0))
    {
        CMedarbejderData seneste;
        if (CMedarbejdereTabel(m_db).ReadLatest(m.se_nr, m.cpr_nr, seneste))
            kilde = seneste;
    }
    if (!(kilde.slutdato.GetOleDate() > 0.0))
        return {};
    // The two years may rest on different dates. With an end date of 31 December 2018, brugdisp
    // set and dispdato 2 January 2019, lonsumAar is 2019, while the holiday year is still worked
    // out from 31 December 2018.
    return {(kilde.brugdisp ? kilde.dispdato : kilde.slutdato).GetYear(),
            CFerieAar::GetOptjeningsaar(kilde.slutdato)};
}

double CWebEksport::TidligereDagpenge(const CMedarbejderData& m, int aar)
{
    // Without a positive running count there is nothing to look up, which saves a query for such
    // employees.
    if (m.ndagp_til_dato <= 0)
        return 0.0;
    try
    {
        platform::db::CDaoRecordset rs(&m_db->GetDatabase());
        // A row belongs to the year of its start date, or of dispdato when brugdisp is set, stored
        // as -1 for true. The parameters are positional, so the year is passed twice.
        rs.OpenSql("select dagpenge from Medarbejdere where se_nr = ? and cpr_nr = ? and "
                   "((brugdisp = 0 and Year(startdato) = ?) or (brugdisp = -1 and "
                   "Year(dispdato) = ?))",
                   {m.se_nr, m.cpr_nr, static_cast<long>(aar), static_cast<long>(aar)});
        if (rs.IsEOF())
            return 0.0;
        const platform::db::CVariant v = rs.GetFieldValue(0);
        return v.IsNull() ? 0.0 : v.AsDouble();
    }
    catch (const platform::db::CDaoException&)
    {
        // The failure ends only this lookup here. If the database counted it, StopVedFejl still
        // refuses the document at the end of Build.
        return 0.0;
    }
}

// The setting is either a keyword or the password itself. For the number 1234567890, CPRNR gives
// all ten digits, CPRNR6 gives 123456 and CPRNR4 gives 7890. A number too short for the chosen
// part gets no mailKodeord element at all.
void CWebEksport::MailKodeord(const std::string& cpr, const std::string& setting)
{
    if (setting == "CPRNR")
        Text("mailKodeord", cpr);
    else if (setting == "CPRNR6")
    {
        if (platform::text::Length(cpr) >= 6)
            Text("mailKodeord", cpr.substr(0, 6));
    }
    else if (setting == "CPRNR4")
    {
        if (platform::text::Length(cpr) >= 4)
            Text("mailKodeord", cpr.substr(cpr.size() - 4));
    }
    else
    {
        // A password the user chose is a secret: it does not leave the program.
        Text("mailKodeord", "");
        // An empty setting hides nothing, so it is not counted; Run would otherwise tell the user
        // to re-enter passwords that were never chosen.
        if (!setting.empty())
            ++m_skjulteKodeord;
    }
}

void CWebEksport::WriteStatistik(const CMedarbejderData& m)
{
    // The newest attributes of the employee, if any.
    CStatistikData stat;
    // Returning here also skips the spell below, so an employee without attributes gets none of
    // the stat elements. With attributes but no spell, only the last two are missing.
    if (!CStatistikTabel(m_db).FindValidAt(m.se_nr, m.cpr_nr, CDateTime(2099, 1, 1), stat))
        return;
    Date("stat_dato", stat.dato);
    Int("stat_vilkaar", stat.vilkaar);
    Int("stat_jobstatus", stat.jobstatus);
    Amount("stat_normaluge", stat.normaluge);
    Amount("stat_feriedagePrAar", stat.feriedageaar);
    Amount("stat_saerligPct", stat.saerligfpct);
    Text("stat_disco08", stat.disco08);
    // The newest spell of this company's runs, not of any company's.
    CStatcprData spell;
    if (!CStatcprTabel(m_db).FindLatestInCompany(m.se_nr, m.cpr_nr, spell))
        return;
    Bool("stat_paaTid", spell.ansatpaatid);
    Int("stat_aflform", spell.aflform);
}

// Runs one statement and lets the row callable write each record between the section's tags.
// TableSql receives the statement with %s in place of the table name, and params supplies the
// question marks in order.
template <class TTabel, class TRow>
void CWebEksport::Section(const char* name, TTabel& tabel, const std::string& sql,
                          const platform::db::Params& params, TRow row)
{
    Start(name);
    CLaesning laesning = tabel.Laes(tabel.TableSql(sql), params);
    // A section that could not be read whole stops the export in Build: a file without
    // some of its rows would be taken for the whole.
    if (laesning.ForHver([&](CTabelRecordset& rs) { row(rs); }) != Laeseudfald::Ok)
        throw platform::db::CDaoException(platform::db::jet::kGeneral, laesning.Fejltekst());
    End(name);
}

void CWebEksport::WriteMedarbejdere(const std::string& seNr)
{
    CMedarbejdereTabel tabel(m_db);
    auto row = [&](platform::db::CDaoRecordset&) {
        CMedarbejderData m;
        // ReadRow gets no recordset and reads the table object's current row. The lambda therefore
        // has to use the same tabel that is passed to Section.
        tabel.ReadRow(m, nullptr);
        WriteMedarbejder(m);
    };
    // Only rows flagged as newest are read, with -1 as true, so earlier pay periods do not become
    // employees of their own.
    Section("medarbejdere", tabel,
            "select * from %s where se_nr = ? and nyeste=-1 order by cpr_nr", {seNr}, row);
}

// The ending is assumed, not checked: the last 15 characters are removed whatever they are. A name
// shorter than that comes back whole, because the unsigned subtraction wraps to a huge length.
std::string CWebEksport::TilDatoNavn(const std::string& navn)
{
    // "x_til_dato_sidste_periode" follows the running sum "x_til_dato".
    const std::string hale = "_sidste_periode";
    return navn.substr(0, navn.size() - hale.size());
}

void CWebEksport::WriteKolonne(const char* navn,
                               const tabelkolonner::Kolonne<CMedarbejderData>& column,
                               const CMedarbejderData& m)
{
    // The member pointer's type selects the element kind at compile time. Int is the fallback for
    // the remaining types, so double must be handled before it or amounts would lose their
    // decimals. A column holding monostate has no member and writes nothing.
    std::visit(
        [&](auto member) {
            using P = decltype(member);
            if constexpr (std::is_same_v<P, std::string CMedarbejderData::*>)
                Text(navn, m.*member);
            else if constexpr (std::is_same_v<P, CDateTime CMedarbejderData::*>)
                Date(navn, m.*member);
            else if constexpr (std::is_same_v<P, bool CMedarbejderData::*>)
                Bool(navn, m.*member);
            else if constexpr (std::is_same_v<P, double CMedarbejderData::*>)
                Amount(navn, m.*member);
            else if constexpr (!std::is_same_v<P, std::monostate>)
                Int(navn, m.*member);
        },
        column.member);
}

// The columns whose elements the export makes itself: values that are more than the
// member, or elements that go with the column.
void CWebEksport::WriteEgen(std::string_view name, const CMedarbejderData& m, const LoenAar& aar)
{
    // Columns are recognised by field name. One marked Egen that matches no branch writes nothing
    // and raises no error, so a new such column needs its own branch here.
    if (name == "ansatdato")
    {
        Date("ansatdato", AnsatDato(m));
        Int("lonsum_aar", aar.lonsumAar);
        Int("lonsum_ferieoptjaar", aar.ferieoptjaar);
    }
    else if (name == "afloen_periode")
    {
        // A code outside the table writes no element, which also keeps the array access within
        // bounds. Code 2 gives "uge".
        if (m.afloen_periode >= 0 && m.afloen_periode <= 3)
            Text("afloen_periode", kPerioder[m.afloen_periode]);
    }
    else if (name == "afloen_form")
    {
        if (m.afloen_form >= 0 && m.afloen_form <= 3)
            Text("afloen_form", kFormer[m.afloen_form]);
    }
    else if (name == "atp_til_dato_sidste_periode")
    {
        // This one column produces three elements: the running sum, the last period's share and a
        // quarter amount that is always zero.
        Amount("atp_til_dato", m.atp_til_dato);
        Amount("atp_til_dato_sidste_periode", m.atp_til_dato_sidste_periode);
        Amount("atp_kvartal", 0.0);
    }
    else if (name == "ndagp")
    {
        Int("ndagp", m.ndagp);
        Amount("tidlDagpenge", TidligereDagpenge(m, aar.lonsumAar));
    }
    else if (name == "fritlf_sundhed_beregn")
    {
        // Eight separate flags are exported at the position of this single column; the next branch
        // does the same for board and car.
        Bool("ferie_af_fritelefon", m.ferie_af_fritelefon);
        Bool("sh_af_fritelefon", m.sh_af_fritelefon);
        Bool("fv_af_fritelefon", m.fv_af_fritelefon);
        Bool("pension_af_fritelefon", m.pension_af_fritelefon);
        Bool("ferie_af_sundhed", m.ferie_af_sundhed);
        Bool("sh_af_sundhed", m.sh_af_sundhed);
        Bool("fv_af_sundhed", m.fv_af_sundhed);
        Bool("pension_af_sundhed", m.pension_af_sundhed);
    }
    else if (name == "kostlogi_fribil_beregn")
    {
        Bool("ferie_af_kostlogi", m.ferie_af_kostlogi);
        Bool("sh_af_kostlogi", m.sh_af_kostlogi);
        Bool("fv_af_kostlogi", m.fv_af_kostlogi);
        Bool("pension_af_kostlogi", m.pension_af_kostlogi);
        Bool("ferie_af_fribil", m.ferie_af_fribil);
        Bool("sh_af_fribil", m.sh_af_fribil);
        Bool("fv_af_fribil", m.fv_af_fribil);
        Bool("pension_af_fribil", m.pension_af_fribil);
    }
    else if (name == "fv_til_pens")
    {
        Amount("fv_til_pens_pct", m.fv_til_pens_pct);
        Amount("fv_saldo_til_pens_beloeb", m.fv_saldo_til_pens_beloeb);
        Int("fv_til_pens_ordning", m.fv_til_pens_ordning);
        Amount("fv_til_pens_periode", m.fv_til_pens_periode);
    }
    else if (name == "sh_til_pens")
    {
        Amount("sh_til_pens_pct", m.sh_til_pens_pct);
        Amount("sh_saldo_til_pens_beloeb", m.sh_saldo_til_pens_beloeb);
        Int("sh_til_pens_ordning", m.sh_til_pens_ordning);
        Amount("sh_til_pens_periode", m.sh_til_pens_periode);
    }
    else if (name == "sammensat_felt1")
    {
        // The pension companies' report formats are written here, after the composite
        // column, as the web version reads them.
        Int("kapital_indberet_format", m.kapital_indberet_format);
        Int("amp_indberet_format", m.amp_indberet_format);
        Int("pens_indberet_format", m.pens_indberet_format);
        // Type 0 sets both flags, type 1 only am_pligtig, type 2 only skatte_pligtig, and other
        // values neither.
        Bool("am_pligtig", m.indkomsttype == 0 || m.indkomsttype == 1);
        Bool("skatte_pligtig", m.indkomsttype == 0 || m.indkomsttype == 2);
        Amount("feriefridageOpsparPct", m.feriefridageOpsparPct);
        Amount("feriefridagePrAar", m.feriefridagePrAar);
        Amount("feriefridageSaldoDage", m.feriefridageSaldoDage);
        Amount("feriefridageSaldoBeloeb", m.feriefridageSaldoBeloeb);
        Amount("feriefridageOpskrivDage", m.feriefridageOpskrivDage);
        Amount("feriefridageOpskrivBeloeb", m.feriefridageOpskrivBeloeb);
        Amount("feriefridageAfholdDage", m.feriefridageAfholdDage);
        Amount("feriefridageAfholdSats", m.feriefridageAfholdSats);
        Amount("feriefridageUdbetalDage", m.feriefridageUdbetalDage);
        Amount("feriefridageUdbetalSats", m.feriefridageUdbetalSats);
        Bool("feriefridageBeregnFerieShFv", m.feriefridageBeregnFerieShFv);
    }
}

void CWebEksport::WriteMedarbejder(const CMedarbejderData& m)
{
    // Built apart and added only when complete.
    std::string element;
    // While m_out points at the local string, the helpers called below fill that string without
    // knowing it. The document pointer is kept so that it can be put back.
    std::string* document = m_out;
    m_out = &element;
    const LoenAar aar = FindLoenAar(m);
    // Without an extra row its defaults are written; one that could not be read stops
    // the export.
    CMedarbejdereExtraData extra;
    // A false result can mean either no row or a failed read. The failure count tells them apart:
    // unchanged, the defaults are used; changed, StopVedFejl throws.
    if (!CMedarbejdereExtraTabel(m_db).ReadCurrent(m.se_nr, m.cpr_nr, extra))
        StopVedFejl();
    Start("medarbejder");
    // The order of kColumns decides the order of the elements, so moving a column there also moves
    // it in the file. Columns whose role is neither Egen nor Med are skipped.
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        const tabelkolonner::WebRolle<CMedarbejderData>& rolle = column.roller.web;
        if (rolle.optagelse == tabelkolonner::Optagelse::Egen)
            WriteEgen(column.field.name, m, aar);
        else if (rolle.optagelse == tabelkolonner::Optagelse::Med)
        {
            // A column with a tilDato member gets its running sum written just ahead of it, under
            // the name without the ending.
            if (rolle.tilDato != nullptr)
                Amount(TilDatoNavn(rolle.navn).c_str(), m.*rolle.tilDato);
            WriteKolonne(rolle.navn, column, m);
        }
    }
    Text("feriepengeUdbetaler", extra.feriepengeUdbetaler);
    MailKodeord(m.cpr_nr, extra.mailKodeord);
    WriteStatistik(m);
    End("medarbejder");
    // The pointer must be restored before appending; otherwise the string would be added to itself
    // and the employee would never reach the document.
    m_out = document;
    *m_out += element;
}

// Serves both pay lines and predefined lines, so the two row types must share these member names
// and their elements come in the same order.
template <class TLine>
void CWebEksport::LineValues(const TLine& l)
{
    Text("text", l.text);
    Amount("antal", l.antal);
    Amount("sats", l.sats);
    Amount("total", l.total);
    Bool("bKunTotal", l.bKunTotal);
    Bool("bFerie", l.bFerie);
    Bool("bSH", l.bSH);
    Bool("bPens", l.bPens);
    Bool("bAmbi", l.bAmbi);
    // Only a pay line has the fixed-pay flag; a predefined line has none.
    if constexpr (requires { l.bFast; })
        Bool("bFast", l.bFast);
    Bool("bSygedagp", l.bSygedagp);
    Bool("bATP", l.bATP);
    Bool("bFritvalg", l.bFritvalg);
}

void CWebEksport::WriteTillaegFradrag(const std::string& seNr)
{
    // OLE dates count days, so this is 500 days ago. If now is 45000 the limit is 44500: a line
    // that ended at 44600 is kept and one at 44400 is dropped.
    const double cutoff = platform::clock::Now().GetOleDate() - 500.0;
    std::string cpr;
    std::string text;
    int kode = -1;
    // Needed because the remembered keys start with values a real row could hold; without it such
    // a first row would be taken for a repeat.
    bool first = true;
    CTillaegFradragTabel tabel(m_db);
    auto row = [&](platform::db::CDaoRecordset& rs) {
        CTillaegFradragData l;
        tabel.ReadRow(l);
        // The end date as stored (the open period's 1 January 1950 stays).
        l.slutdato = rs.GetFieldValue("slutdato").AsDate();
        // Rows arrive newest first within each combination of employee, text and code, so only the
        // first one counts. The keys are stored before the date test: if the newest ended too long
        // ago, its older rows are skipped as well rather than taking its place.
        if (!first && l.cpr_nr == cpr && l.text == text && l.kode == kode)
            return;
        first = false;
        cpr = l.cpr_nr;
        text = l.text;
        kode = l.kode;
        // The year test lets open lines through, since their stored end date in 1950 would
        // otherwise fall far below the limit.
        if (!(l.slutdato.GetOleDate() > cutoff || l.slutdato.GetYear() < 1951))
            return;
        // Both numbers become part of the element name, so they must be pure digits of fixed
        // length. The test follows the date test, so only lines that would have been exported are
        // reported as omitted.
        if (!Digits(seNr, 8) || !Digits(l.cpr_nr, 10))
        {
            m_udeladte.push_back(l.cpr_nr + " " + l.text);
            return;
        }
        // For 12345678 and 1234567890 the name is tf12345678_1234567890. The letters in front are
        // required, as an XML name cannot begin with a digit.
        const std::string name = "tf" + seNr + "_" + l.cpr_nr;
        Start(name.c_str());
        Int("kode", l.kode);
        LineValues(l);
        Date("slutdato", l.slutdato);
        End(name.c_str());
    };
    // The sort order is part of the logic: the repeat test compares only with the previous row, so
    // equal keys must be adjacent and the highest id first.
    Section("tf", tabel,
            "select * from %s where se_nr = ? order by cpr_nr, text, kode, id desc", {seNr}, row);
}

void CWebEksport::WriteTfStock(const std::string& seNr)
{
    CTfStockTabel tabel(m_db);
    auto row = [&](platform::db::CDaoRecordset& rs) {
        CTfStockData l;
        // ReadRow is static here and takes the recordset, so the row comes from rs and not from
        // the table object.
        CTfStockTabel::ReadRow(l, rs);
        Start("tfstockRec");
        Int("kode", l.kode);
        Int("iPersGrp", l.persgrp);
        LineValues(l);
        End("tfstockRec");
    };
    Section("tfstock", tabel, "select * from %s where se_nr = ?", {seNr}, row);
}

void CWebEksport::WriteSkattekort(const std::string& seNr)
{
    CSkattekortTabel tabel(m_db);
    auto row = [&](platform::db::CDaoRecordset& rs) {
        CSkattekortData k;
        CSkattekortTabel::ReadRow(k, rs);
        Start("skattekort");
        Text("cpr_nr", k.cpr_nr);
        Text("se_nr", k.se_nr);
        Date("dato", k.dato);
        Int("iType", k.type);
        Amount("traekpct", k.traekpct);
        Amount("frikort", k.frikort);
        Amount("dag", k.dag);
        Amount("uge", k.uge);
        // The leading underscore is needed, because an XML name may not start with a digit.
        Amount("_14dag", k._14dag);
        Amount("md", k.md);
        Amount("lbnr", k.lbnr);
        End("skattekort");
    };
    // No date filter is applied, so all of the company's cards are exported, oldest first for each
    // employee.
    Section("skattekortData", tabel,
            "select * from %s where se_nr = ? order by cpr_nr, dato", {seNr}, row);
}

void CWebEksport::WriteFerieregnskab(const std::string& seNr)
{
    CFerieregnskabTabel tabel(m_db);
    auto row = [&](platform::db::CDaoRecordset& rs) {
        CFerieregnskabData f;
        CFerieregnskabTabel::ReadRow(f, rs);
        Start("ferieregnskab");
        Text("cpr_nr", f.cpr_nr);
        Text("se_nr", f.se_nr);
        Int("aar", f.aar);
        Int("id", f.id);
        Amount("godtg", f.godtg);
        Amount("dage", f.dage);
        Text("memo", f.memo);
        Date("tid", f.tid);
        End("ferieregnskab");
    };
    // Sorting by id within the year gives entries of the same employee and year a fixed order.
    Section("ferieregnskabData", tabel,
            "select * from %s where se_nr = ? order by cpr_nr, aar, id", {seNr}, row);
}
