/*
 * Turns a finished list of holiday cards into one XML document and writes it to a file. Write
 * first checks the company's details, then Document opens the XML through Header, adds a card per
 * accepted entry and closes the elements. The shared layout sits in the base class, which asks its
 * subclass for the card year, the payout and the remainder through virtual methods. Rest cards
 * derive these from the entry's movements, so the movements must be in ledger order; annual cards
 * take them from the given year and the stored card.
 */
#include "holiday/CEFeriekortKortXml.h"

#include "holiday/CEFeriekortMaanedXml.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"

using namespace eferiekortxml;

namespace
{

constexpr const char* kIngenAdresse = "adresse mangler";

/// Name and six address lines: line 2 holds the second address line when there is one,
/// else the postcode and town, which then moves to line 3.
std::string Adresse(const std::string& navn, const std::string& linje1,
                    const std::string& linje2, const std::string& postnrBy)
{
    return Element("Navn", navn) + Element("Adresse_Linie1", linje1) +
           Element("Adresse_Linie2", linje2.empty() ? postnrBy : linje2) +
           Element("Adresse_Linie3", linje2.empty() ? std::string() : postnrBy) +
           Element("Adresse_Linie4", "") + Element("Adresse_Linie5", "") +
           Element("Adresse_Linie6", "");
}

std::string Bool(bool value)
{
    return value ? "TRUE" : "FALSE";
}

} // namespace

// Decides between "SH1" and the caller's FH code. The SH surplus and the stored total are not
// among the tested fields, so a card with a surplus of 500 and zero in the rest still counts as
// empty. The test is against exactly 0.0: a negative amount makes the card non-empty.
bool CEFeriekortOplysninger::IsEmpty() const
{
    for (double beloeb :
         {kort.Ferieberettiget_loen_beloeb, kort.Feriedage_ialt, kort.Feriegodtgoerelse_procent,
          kort.Feriepenge_pr_dag_beloeb, kort.Feriegodtgoerelse_ialt_beloeb,
          kort.Afregnet_AMbidrag_beloeb, kort.Skattegrundlag_Feriegodtgoerelse_beloeb,
          kort.Afregnet_Askat_beloeb, kort.Netto_feriepenge_beloeb})
        if (beloeb != 0.0)
            return false;
    return true;
}

// The list is held by reference, not copied, so the caller's vector must outlive this object and
// stay unchanged until Write or Document has returned.
CEFeriekortKortXml::CEFeriekortKortXml(CLoenDatabase* database, EFeriekortKilder kilder,
                                       std::string filnavn,
                                       const std::vector<CEFeriekortLoenmodtager>& liste,
                                       std::string seNr, std::string fhKode, bool femDage)
    : m_database(database), m_kilder(std::move(kilder)), m_filnavn(std::move(filnavn)),
      m_liste(liste), m_seNr(std::move(seNr)), m_fhKode(std::move(fhKode)), m_femDage(femDage)
{
}

// The company check comes first because its failure has already shown a message; the document is
// then neither built nor written.
bool CEFeriekortKortXml::Write()
{
    return FirmaKomplet(m_database, m_seNr) && WriteFile(m_filnavn, Document());
}

std::string CEFeriekortKortXml::Document()
{
    // Document can be called without Write, so a company that cannot be read is tolerated here and
    // gives empty fields rather than a failure.
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
        firma = CFirmaData();
    // Built once, before the loop, since the issuing company is the same on each card.
    const std::string firmaAdresse =
        Adresse(firma.navn, firma.adresse1.empty() ? kIngenAdresse : firma.adresse1,
                firma.adresse2, firma.postnr_by);
    // The two null pointers leave out the pay period elements: a card covers an accrual year, not
    // a pay period.
    std::string out =
        Header(m_database, m_kilder, "Udstedelse af eFeriekort", m_seNr, nullptr, nullptr);
    for (const CEFeriekortLoenmodtager& l : m_liste)
        if (Skrives(l))
            WriteLoenmodtager(out, l, firmaAdresse);
    // Closes the four elements that Header leaves open, innermost first; a change to the nesting
    // there must be matched here.
    out += "</Loenmodtagere></Indberetning></Data></Indberetninger>";
    return out;
}

void CEFeriekortKortXml::WriteLoenmodtager(std::string& out, const CEFeriekortLoenmodtager& l,
                                           const std::string& firmaAdresse)
{
    const CEFeriekortOplysninger& o = l.oplysninger;
    const CEFeriekortData& k = o.kort;
    const std::string aar = std::to_string(KortAar(l));
    // The total is computed here; the stored total is not used.
    const double ialt = k.Netto_feriepenge_beloeb + k.SH_Fritvalgoverskud_netto_beloeb;
    // Both pairs come from the subclass. The payout is written twice below, for the year and for
    // the period, with the same figures.
    const Udbetalt udbetalt = Nedskrevet(l);
    const Udbetalt rest = Rest(l);
    // The daily rate divides the computed total by the days: 10000 net plus 500 surplus over 25
    // days gives 420. With no days the rate is written as 0, which avoids a division by zero.
    out += "<Loenmodtager>" + LoenmodtagerHoved(l) + "<eFeriekortoplysninger>" +
           Element("Optjeningsaar", aar) + Element("Optjeningsperiode_Fra", aar + "-01-01") +
           Element("Optjeningsperiode_Til", aar + "-12-31") +
           Element("FH_kode", o.IsEmpty() ? "SH1" : m_fhKode) +
           Element("Betalingsinfo", o.betalingsinfo) + Element("Funktionaer", Bool(o.funktionaer)) +
           Element("Arbejder", Bool(!o.funktionaer)) +
           Element("Optjent_5_dages_uge", Bool(m_femDage)) +
           Element("Optjent_6_dages_uge", Bool(!m_femDage)) + "<Loenmodtagers_Adresse>" +
           Adresse(l.navn, o.adresse1, o.adresse2, o.postnr_by) + "</Loenmodtagers_Adresse>" +
           "<Udstedende_Virksomheds_Adresse>" + firmaAdresse +
           "</Udstedende_Virksomheds_Adresse>" + "<Beloeb>" + Element("Valuta", "DKK") +
           "<Overfoert_Ferie>" + Element("Netto_til_ferie_ialt_overfoert_Dage", Beloeb(0)) +
           Element("Netto_til_ferie_ialt_overfoert_Beloeb", Beloeb(0)) +
           Element("Saldo_overfoert_Dage", Beloeb(0)) +
           Element("Saldo_overfoert_Beloeb", Beloeb(0)) + "</Overfoert_Ferie>" +
           Element("Feriedage_ialt", Beloeb(k.Feriedage_ialt)) +
           Element("Netto_feriepenge_Beloeb", Beloeb(k.Netto_feriepenge_beloeb)) +
           Element("SH_Fritvalgoverskud_netto_Beloeb", Beloeb(k.SH_Fritvalgoverskud_netto_beloeb)) +
           Element("Netto_til_ferie_ialt_Beloeb", Beloeb(ialt)) +
           Element("Feriepenge_pr_dag_Beloeb",
                   Beloeb(k.Feriedage_ialt > 0.0 ? ialt / k.Feriedage_ialt : 0.0)) +
           "<Nedskrivning>" + Element("Udbetalt_feriedage_indev_aar", Beloeb(udbetalt.dage)) +
           Element("Udbetalt_feriepenge_indev_aar_Beloeb", Beloeb(udbetalt.beloeb)) +
           Element("Udbetalt_overfoert_ialt_Dage", Beloeb(0)) +
           Element("Udbetalt_overfoert_ialt_Beloeb", Beloeb(0)) +
           Element("Perioden_udbetalt_Dage", Beloeb(udbetalt.dage)) +
           Element("Perioden_udbetalt_Beloeb", Beloeb(udbetalt.beloeb)) + "</Nedskrivning>" +
           Element("Rest_netto_feriepenge_Beloeb", Beloeb(rest.beloeb)) +
           Element("Rest_feriedage", Beloeb(rest.dage)) + Element("Fritekstfelt", "") +
           Element("Udskriv_Fritekstfelt", "FALSE") + "</Beloeb>" +
           "</eFeriekortoplysninger></Loenmodtager>";
}

// An entry's movements share one accrual year, so the first one decides; 0 means there are none.
int CEFeriekortRestXml::KortAar(const CEFeriekortLoenmodtager& l) const
{
    return l.bevaegelser.empty() ? 0 : l.bevaegelser.front().aar;
}

// An entry without movements has year 0 and is dropped by the same test; 1990 itself is included.
bool CEFeriekortRestXml::Skrives(const CEFeriekortLoenmodtager& l) const
{
    return KortAar(l) >= 1990;
}

// The first movement holds the balance before the period's first write-down, the last the
// balance after its last one: the difference is what the period paid out of the year.
CEFeriekortKortXml::Udbetalt CEFeriekortRestXml::Nedskrevet(const CEFeriekortLoenmodtager& l) const
{
    if (l.bevaegelser.empty())
        return {};
    // Two write-downs, from 25 to 20 days and from 20 to 15, give 25 - 15 = 10 days paid out. This
    // works because nedskrivDage holds the balance before the row here, not the days taken.
    const CEFeriekortBevaegelse& first = l.bevaegelser.front();
    const CEFeriekortBevaegelse& last = l.bevaegelser.back();
    return {first.nedskrivDage - last.saldoDage, first.nedskrivBeloeb - last.saldoBeloeb};
}

CEFeriekortKortXml::Udbetalt CEFeriekortRestXml::Rest(const CEFeriekortLoenmodtager& l) const
{
    if (l.bevaegelser.empty())
        return {};
    return {l.bevaegelser.back().saldoDage, l.bevaegelser.back().saldoBeloeb};
}

// The year is passed in because annual entries carry no movements to read it from.
CEFeriekortAarsXml::CEFeriekortAarsXml(CLoenDatabase* database, EFeriekortKilder kilder,
                                       std::string filnavn,
                                       const std::vector<CEFeriekortLoenmodtager>& liste,
                                       std::string seNr, int aar, std::string fhKode,
                                       bool femDage)
    : CEFeriekortKortXml(database, std::move(kilder), std::move(filnavn), liste,
                         std::move(seNr), std::move(fhKode), femDage),
      m_aar(aar)
{
}

// Since nothing counts as paid out on an annual card, the remainder is the card's full days and
// net holiday pay.
CEFeriekortKortXml::Udbetalt CEFeriekortAarsXml::Rest(const CEFeriekortLoenmodtager& l) const
{
    return {l.oplysninger.kort.Feriedage_ialt, l.oplysninger.kort.Netto_feriepenge_beloeb};
}
