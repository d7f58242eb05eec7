/*
 * Holds the XML building blocks shared by the holiday card files and writes the monthly file of
 * accruals and write-downs. Element is the one place where values are escaped, and Header opens
 * the document down to the employee list, which the caller must close. Write runs FirmaKomplet
 * before Document, because Header itself accepts a missing company and merely leaves its fields
 * empty. For each employee the movements are grouped by accrual year, and each group is reduced to
 * one "Bevaegelse" with its payouts, balances and totals.
 */
#include "holiday/CEFeriekortMaanedXml.h"

#include "data/SkriveFejl.h"
#include "data/Maker.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"

#include "data/CBeloebFormat.h"
#include "data/CUtf8Fil.h"
#include "data/Laesefejl.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>

using platform::CDateTime;

namespace eferiekortxml
{

// Values must be passed unescaped, since an ampersand in an already escaped value would be escaped
// again. Quotes are left as they are, which is valid in element text but would not be in an
// attribute. The name is written unchecked and has to be a valid element name.
std::string Element(const char* name, const std::string& value)
{
    std::string out = std::string("<") + name + ">";
    // XML 1.0 allows no control character but tab and line ends, and a line end would
    // split the one-line document: every one of them becomes a blank.
    for (char c : platform::text::ControlToBlank(value))
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out + "</" + name + ">";
}

// Formats day counts as well as money, so both get the same number format in the file.
std::string Beloeb(double value)
{
    return CBeloebFormat().FormatPlain(value);
}

// OLE date 0.0 is 1899-12-30 and is taken to mean no date, which gives an empty element instead of
// that day.
std::string Dato(const CDateTime& date)
{
    return date.GetOleDate() == 0.0 ? std::string() : date.Format("%Y-%m-%d");
}

// Leaves Indberetninger, Data, Indberetning and Loenmodtagere open for the caller to fill and
// close.
std::string Header(CLoenDatabase* database, const EFeriekortKilder& kilder,
                   const std::string& transaktion, const std::string& seNr,
                   const CDateTime* first, const CDateTime* last)
{
    // Read once, so that the date, the time and the run id below agree even if the clock passes a
    // second or midnight meanwhile.
    const CDateTime now = kilder.now();
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(database).ReadBySeNr(seNr, &firma))
        firma = CFirmaData();
    // An empty SE number means no company was found; its fields, the MOFO code included, then
    // become empty elements so that the structure stays the same.
    const bool found = !firma.se_nr.empty();
    const std::string navn = found ? firma.navn : std::string();
    const std::string cvr = found ? firma.cvr_nr : std::string();
    const std::string se = found ? firma.se_nr : std::string();
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Indberetninger><Hoved>"
                      "<Identifikation>";
    // The run id is the timestamp followed directly by the random number: 14:15:30 on 5 March 2018
    // with 42 gives 2018030514153042. The number is not padded, so the length can vary. Calling
    // Document again draws a new number and so may give a different id.
    out += Element("Transaktion", transaktion) + Element("Modtager", "ACF") +
           Element("ACF_Version", "1.5") + Element("Indberetningstype", "Prod") +
           Element("Dannet_dato", now.Format("%Y-%m-%d")) +
           Element("Dannet_klokken", now.Format("%H:%M:%S")) +
           Element("Koersels_ID",
                   platform::text::Format("%s%d", now.Format("%Y%m%d%H%M%S").c_str(),
                                          kilder.random())) +
           Element("Reference1", "") + "<Indberetter>" +
           Element("Indberetter_Type", "Medlemsvirksomhed") + Element("Indberetter_Navn", navn) +
           Element("Indberetter_CVRnr", cvr) + Element("Indberetter_SEnr", se) +
           Element("Indberetter_Kontaktperson", "") + Element("Reference2", "") +
           "</Indberetter><System>" + Element("Genereret_Af", "Mirvandtal") +
           Element("Version", "2018") + Element("UDBID", maker::kEFeriekortUdbId) +
           Element("SYSID", "0001") + Element("OPDATO", "2018-01-01") + "</System>";
    out += "</Identifikation></Hoved><Data><Indberetning><Ident>";
    out += Element("Virksomheds_Navn", navn) + Element("Virksomheds_CVRnr", cvr) +
           Element("Virksomheds_SEnr", se) + Element("Reference3", "") +
           Element("MOFO_kode", found ? firma.GetMofoKode() : std::string());
    // The period needs both dates; with one of them null, neither element is written.
    if (first != nullptr && last != nullptr)
        out += Element("Loenperiode_Fra", Dato(*first)) + Element("Loenperiode_Til", Dato(*last));
    out += "</Ident><Loenmodtagere>";
    return out;
}

// Writes the opening fields of an employee in both the monthly and the card files, so a change
// here affects both. An invalid end date gives an empty element.
std::string LoenmodtagerHoved(const CEFeriekortLoenmodtager& l)
{
    return Element("Navn", l.navn) + Element("Medarbejdernummer", l.medarbejdernummer) +
           Element("CPR_nummer", l.cpr_nr) + Element("Tiltraadt_dato", Dato(l.ansatdato)) +
           Element("Fratraadt_dato", l.ophoerdato.IsValid() ? Dato(l.ophoerdato) : "") +
           Element("MOFO_kode", "") + Element("Reference4", "");
}

// Keeps three outcomes apart: a filled record, an empty one when there is no SE number or no such
// company, and nullopt when the read failed. With nullopt the user has already been told, so the
// caller should not show another message.
std::optional<CFirmaData> LaesFirma(CLoenDatabase* database, const std::string& seNr)
{
    CFirmaData firma;
    if (seNr.empty())
        return firma;
    // The cause is kept, not shown by the table: the user gets one message that says
    // what could not be done.
    laesefejl::CKoersel laesning(database->GetDatabase());
    // The read has to happen while laesning is alive, as that object is asked afterwards whether a
    // false result was an error or just a missing row.
    if (CVirksomhedsdataTabel(database).ReadBySeNr(seNr, &firma))
        return firma;
    if (!laesning.Fejlet())
        return CFirmaData();
    platform::ui::Message(
        laesefejl::KoerselTekst("Virksomhedens oplysninger kunne ikke læses fra databasen.",
                                laesning, database->GetDatabase(), {}),
        platform::ui::Buttons::Ok, platform::ui::Icon::Warning, "Filen kan ikke dannes!");
    return std::nullopt;
}

bool FirmaKomplet(CLoenDatabase* database, const std::string& seNr)
{
    // A failed read stops here without the list of missing fields, which would wrongly tell the
    // user to fill in details that may well exist.
    const std::optional<CFirmaData> laest = LaesFirma(database, seNr);
    if (!laest)
        return false;
    const CFirmaData& firma = *laest;
    std::vector<std::string> mangler;
    if (firma.navn.empty())
        mangler.push_back("navn");
    if (firma.cvr_nr.empty())
        mangler.push_back("CVR-nr.");
    if (firma.se_nr.empty())
        mangler.push_back("SE-nr.");
    if (mangler.empty())
        return true;
    // Joins the names as a Danish sentence: three missing give "navn, CVR-nr. og SE-nr.", two give
    // "navn og SE-nr.", and a single one stands alone.
    std::string liste = mangler.front();
    for (std::size_t i = 1; i < mangler.size(); ++i)
        liste += (i + 1 == mangler.size() ? " og " : ", ") + mangler[i];
    platform::ui::Message("Virksomheden mangler " + liste +
                              ". Det angives i hovedmenuen under knappen \"Firma\" (vinduet "
                              "\"Firma oplysninger\").",
                          platform::ui::Buttons::Ok, platform::ui::Icon::Warning,
                          "Filen kan ikke dannes!");
    return false;
}

bool WriteFile(const std::string& filnavn, const std::string& document)
{
    CUtf8Fil fil;
    // The chain stops at the first step that fails. Close is part of the result because buffered
    // data may fail to reach the disk until then.
    const bool ok = fil.Create(filnavn) && fil.WriteBom() && fil.WriteString(document) &&
                    fil.Close();
    if (!ok)
        platform::ui::Warning(skrivefejl::MedFilAarsag(
            "Der opstod en fejl ved dannelse af filen!", filnavn, document.size()));
    return ok;
}

} // namespace eferiekortxml

using namespace eferiekortxml;

// Keeps a reference to the caller's list, which must live until the document has been built; the
// dates and strings are held as members.
CEFeriekortMaanedXml::CEFeriekortMaanedXml(CLoenDatabase* database, EFeriekortKilder kilder,
                                           std::string filnavn,
                                           const std::vector<CEFeriekortLoenmodtager>& liste,
                                           std::string seNr, const CDateTime& first,
                                           const CDateTime& last, std::string fhKode)
    : m_database(database), m_kilder(std::move(kilder)), m_filnavn(std::move(filnavn)),
      m_liste(liste), m_seNr(std::move(seNr)), m_first(first), m_last(last),
      m_fhKode(std::move(fhKode))
{
}

std::string CEFeriekortMaanedXml::Document()
{
    std::string out =
        Header(m_database, m_kilder, "Optjening/Nedskrivning", m_seNr, &m_first, &m_last);
    for (const CEFeriekortLoenmodtager& l : m_liste)
        WriteLoenmodtager(out, l);
    out += "</Loenmodtagere></Indberetning></Data></Indberetninger>";
    return out;
}

bool CEFeriekortMaanedXml::Write()
{
    return FirmaKomplet(m_database, m_seNr) && WriteFile(m_filnavn, Document());
}

void CEFeriekortMaanedXml::WriteLoenmodtager(std::string& out, const CEFeriekortLoenmodtager& l)
{
    out += "<Loenmodtager>" + LoenmodtagerHoved(l) + "<Bevaegelser>";
    // Collects the distinct years in order of first appearance, which becomes their order in the
    // file. Movements of 2016, 2017 and 2016 give two groups, 2016 first.
    std::vector<int> aar;
    for (const CEFeriekortBevaegelse& b : l.bevaegelser)
        if (std::find(aar.begin(), aar.end(), b.aar) == aar.end())
            aar.push_back(b.aar);
    for (int a : aar)
        WriteBevaegelse(out, l, a);
    out += "</Bevaegelser></Loenmodtager>";
}

// Requires at least one movement of the given year, as lowest and latest are dereferenced without
// a null check. WriteLoenmodtager ensures this by taking the years from the movements themselves.
void CEFeriekortMaanedXml::WriteBevaegelse(std::string& out, const CEFeriekortLoenmodtager& l,
                                           int aar)
{
    const CEFeriekortBevaegelse* lowest = nullptr;
    const CEFeriekortBevaegelse* latest = nullptr;
    int count = 0;
    // Payouts are gathered in list order during the same pass, since their element comes before
    // the balances, which are not known until the loop ends.
    std::string udbetalinger;
    for (const CEFeriekortBevaegelse& b : l.bevaegelser)
    {
        if (b.aar != aar)
            continue;
        ++count;
        if (lowest == nullptr || b.ledgerId < lowest->ledgerId)
            lowest = &b;
        if (latest == nullptr || b.ledgerId > latest->ledgerId)
            latest = &b;
        if (b.type == "Nedskrivning")
            WriteUdbetaling(udbetalinger, b);
    }
    // Ledger id 0 marks an accrual, which has no ledger row of its own; write-downs carry the id
    // of theirs. The lowest id therefore tells whether the year has an accrual, and the highest
    // picks the latest write-down.
    const bool optjening = lowest->ledgerId == 0;
    const bool kunOptjening = optjening && count == 1;
    // With an accrual and write-downs of one year the latest write-down gives the totals,
    // whose balances are the balance after it.
    const double nettoDage = !optjening ? latest->startDage : latest->saldoDage;
    // With write-downs alone the total is the balance the year started from: a start of 25 days
    // written down to 20 by row 7 and to 15 by row 9 gives a total of 25 and a balance of 15.
    const double nettoBeloeb = !optjening ? latest->startBeloeb : latest->saldoBeloeb;
    const CEFeriekortBevaegelse none;
    // The SH and free-choice balances are taken from a lone accrual; once the year also has a
    // write-down, the values of a default movement are written instead.
    const CEFeriekortBevaegelse& saldi = kunOptjening ? *lowest : none;
    out += "<Bevaegelse>" + Element("Optjeningsaar", std::to_string(aar)) +
           Element("Valuta", "DKK") + "<Udbetalinger>" + udbetalinger + "</Udbetalinger>" +
           Element("Saldo_overfoert_Dage", Beloeb(0)) +
           Element("Saldo_overfoert_Beloeb", Beloeb(0)) +
           Element("Feriesaldo_Dage", Beloeb(latest->saldoDage)) +
           Element("Feriesaldo_Beloeb", Beloeb(latest->saldoBeloeb)) +
           Element("Netto_til_ferie_ialt_Dage", Beloeb(nettoDage)) +
           Element("Netto_til_ferie_ialt_Beloeb", Beloeb(nettoBeloeb)) +
           Element("Netto_til_ferie_ialt_overfoert_Dage", Beloeb(0)) +
           Element("Netto_til_ferie_ialt_overfoert_Beloeb", Beloeb(0)) +
           Element("FH_kode", optjening ? "FH0" : m_fhKode) +
           Element("SHsaldo_Netto_Beloeb", Beloeb(saldi.shNetto)) +
           Element("SHsaldo_Brutto_Beloeb", Beloeb(saldi.shBrutto)) +
           Element("Feriefridagssaldo_Netto_Beloeb", Beloeb(0)) +
           Element("Feriefridagssaldo_Brutto_Beloeb", Beloeb(0)) +
           Element("Fritvalgssaldo_Netto_Beloeb", Beloeb(saldi.fritvalgNetto)) +
           Element("Fritvalgssaldo_Brutto_Beloeb", Beloeb(saldi.fritvalgBrutto)) +
           "</Bevaegelse>";
}

// The holiday's first day is the start of the file's period, whatever the movement. The nedskriv
// fields are written as the amount this row paid out, whereas CEFeriekortRestXml reads them as the
// balance before the row, so a list collected for the rest cards cannot be used here.
void CEFeriekortMaanedXml::WriteUdbetaling(std::string& out, const CEFeriekortBevaegelse& b)
{
    out += "<Udbetaling>" + Element("Udbetalingsformaal", "UDB1") +
           Element("Foerste_Feriedag", Dato(m_first)) +
           Element("Perioden_udbetalt_Dage", Beloeb(b.nedskrivDage)) +
           Element("Perioden_udbetalt_Beloeb", Beloeb(b.nedskrivBeloeb)) + "</Udbetaling>";
}
