/*
 * Turns the choices made in the eFeriekort view into one run: checks them, stores the file name
 * with the company, has the builder for the chosen type write the file, and tells the user the
 * outcome. DanFil is the entry point and hands annual cards on to DanAarskort once the company,
 * MO-code and file name checks have passed. The company row that GemtFilnavn reads is kept in the
 * object, and Filnavn saves against it, so GemtFilnavn has to run before DanFil. The code list and
 * the employee list serve the view and change nothing in the object.
 */
#include "holiday/CEFeriekortKoersel.h"

#include "companies/CFeriefondListe.h"

#include "holiday/CEFeriekortKortFil.h"
#include "holiday/CEFeriekortMaanedXml.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/FeltArt.h"
#include "data/FilBesked.h"
#include "data/Laesefejl.h"

#include "platform/MessageHook.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <cstdlib>

using platform::CDateTime;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace
{

// One choice of holiday handling: tekst is shown in the list, kode goes to the file builders, and
// forklaring is the longer help text.
struct FhValg
{
    const char* tekst;
    const char* kode;
    const char* forklaring;
};

// The position in this table is the index the view hands back, so reordering rows changes what a
// stored or default index means. The index is not the digit in the code: index 2 gives "FH4" and
// index 3 gives "FH9".
const FhValg kFh[] = {
    {"FH1: Totalt digitalt eFeriekort i e-Boks", "FH1",
     "ACF udsteder totalt digitalt eFeriekort, der lægges i e-Boks. Medarbejderen spørger om "
     "ferie via e-Boks. Ikke sikkert at dette understøttes af Mirvandtal!"},
    {"FH2: eFeriekort i e-Boks, underskrift af arbejdsgiver", "FH2",
     "ACF udsteder digitalt eFeriekort, der lægges i e-Boks men som skal underskrives af "
     "nuværende arbejdsgiver og derfor ikke kan besvares via e-Boks."},
    {"FH4: Feriekort udskrives af arbejdsgiver", "FH4",
     "Feriekort og restferiekort udskrives af arbejdsgiveren selv. Feriekortet oprettes ikke i "
     "e-Boks."},
    {"FH9: HORESTA", "FH9", "HORESTA"},
};

constexpr int kFhAntal = static_cast<int>(std::size(kFh));

// The icon defaults to a warning, so a message about a good result has to pass Icon::Information
// itself.
void Besked(const std::string& tekst, const char* titel, Icon icon = Icon::Warning)
{
    platform::ui::Message(tekst, Buttons::Ok, icon, titel);
}

// Ends without a full stop, so that callers can either finish the sentence or add more text after
// it.
std::string Portal()
{
    return std::string("Filen er dannet og kan indsendes til ") + CEFeriekortKoersel::kPortal;
}

// Ends in a line break because the employees' names are appended directly to it.
const char* const kManglerAnsatdato =
    "Inden filen kan dannes skal der angives ansættelsesdato for disse medarbejdere (det gøres "
    "i Løn-vinduet under Stamdata-fanebladet):\n";

/// The integer value of a typed number, as the runtime's conversion reads it.
int Heltal(const std::string& tekst)
{
    // Conversion stops at the first character that is no digit and gives 0 when there is no
    // number: "2024x" becomes 2024, and "" becomes 0. Callers that need a valid year must check
    // the range afterwards.
    return std::atoi(tekst.c_str());
}

} // namespace

CEFeriekortKoersel::CEFeriekortKoersel(CLoenDatabase* database, const CSettings& settings,
                                       std::string seNr, EFeriekortKilder kilder)
    : m_database(database), m_settings(settings), m_seNr(std::move(seNr)),
      m_kilder(std::move(kilder))
{
}

const std::vector<std::string>& CEFeriekortKoersel::FhTekster()
{
    // Built on the first call and kept for the rest of the program, which is why a reference can
    // be returned. The order follows kFh, so a position in this list fits FhKode and FhForklaring.
    static const std::vector<std::string> tekster = [] {
        std::vector<std::string> t;
        for (const FhValg& v : kFh)
            t.push_back(v.tekst);
        return t;
    }();
    return tekster;
}

std::string CEFeriekortKoersel::FhKode(int index)
{
    // The bounds are tested before the table is read, so -1 for no choice, or 4 and above, falls
    // back to "FH4".
    return index >= 0 && index < kFhAntal ? kFh[index].kode : "FH4";
}

std::string CEFeriekortKoersel::FhForklaring(int index)
{
    return index >= 0 && index < kFhAntal ? kFh[index].forklaring : "";
}

std::vector<std::pair<std::string, std::string>> CEFeriekortKoersel::Medarbejdere(int aar)
{
    std::vector<std::pair<std::string, std::string>> liste;
    CMedarbejdereTabel tabel(m_database);
    // Either date may place an employee in the year: with slutdato in December 2023 and dispdato
    // in January 2024, the employee is listed for both 2023 and 2024. The distinct covers number
    // and name together, so two names give two rows. The sort puts those rows next to each other,
    // and the duplicate test below, which looks only at the last entry, depends on that.
    const std::string sql =
        tabel.TableSql("select distinct cpr_nr, navn from %s where se_nr=? and "
                       "(Year(slutdato) = ? or Year(dispdato) = ?) order by cpr_nr");
    const Laeseudfald udfald = tabel.Laes(sql, {m_seNr, aar, aar}).ForHver([&](CTabelRecordset& rs) {
        const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
        // An employee whose name changed during the year is listed once.
        if (!liste.empty() && liste.back().first == cpr)
            return;
        liste.emplace_back(cpr, rs.GetFieldValue("navn").AsText());
    });
    // The list shows who could be read and says that more may be missing.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    return liste;
}

std::string CEFeriekortKoersel::GemtFilnavn()
{
    // A failed read gives the same empty text as a company with no stored name, so the caller
    // cannot tell the two apart from the result.
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &m_laestFirma, &m_vistFirma))
        return {};
    return m_laestFirma.eferiekort_filnavn;
}

// An empty text stays empty instead of becoming ".xml", and is saved like any other name, which
// clears the stored one.
Raekkeudfald CEFeriekortKoersel::Filnavn(const std::string& tekst, std::string& navn,
                                         const std::string& derefter)
{
    const platform::db::CAendring aendringsnavn("CEFeriekortKoersel::Filnavn", m_vistFirma.stand);
    // A name the user gave with an extension of its own is kept as given.
    navn = tekst.empty() ? tekst : platform::file::WithDefaultExtension(tekst, ".xml").string();
    // The change touches only the file name field. Both the row identity and the contents read
    // earlier go along, so that a name stored meanwhile by another workstation is detected instead
    // of overwritten.
    return CVirksomhedsdataTabel::Raekke(CVirksomhedsdataTabel(m_database).GemRettet(
        m_vistFirma, m_laestFirma, [&navn](CFirmaData& firma) { firma.eferiekort_filnavn = navn; },
        {"Filnavnet kunne ikke gemmes i databasen.", derefter, ""}));
}

// The checks run in a fixed order, and each refusal returns before a builder is created. Afvist
// therefore means that no file was touched, though the file name may already have been stored.
CEFeriekortKoersel::Udfald CEFeriekortKoersel::DanFil(EFeriekortValg& valg)
{
    // The company is read afresh here, separately from the row GemtFilnavn keeps for saving the
    // name.
    const std::optional<CFirmaData> firma = eferiekortxml::LaesFirma(m_database, m_seNr);
    if (!firma)
        return Udfald::Afvist;
    if (firma->GetMofoKode().empty())
    {
        Besked("Der mangler en MO-kode for virksomheden. Den angives i hovedmenuen under "
               "knappen \"Firma\" (vinduet \"Firma oplysninger\") i feltet "
               "\"DA medlemsorganisationskode (MO-kode)\". "
               "Angiv evt. også DA foreningskode i samme vindue.",
               "Filen kan ikke dannes!");
        return Udfald::Afvist;
    }
    // The file is made under the name shown and stored, or not at all.
    std::string navn;
    // Anything but Gjort stops the run, so a file is not written under a name that differs from
    // the stored one.
    if (Filnavn(valg.filnavn, navn, "Filen kan ikke dannes!") != Raekkeudfald::Gjort)
        return Udfald::Afvist;
    valg.filnavn = navn;
    valg.filnavnGemt = true;
    // Tested only after saving, so clearing the name in the view also clears it with the company
    // even though the run then stops.
    if (valg.filnavn.empty())
    {
        Besked("Hvilken fil skal indberetning gemmes i? Indtast eller vælg dette i "
               "Filnavn-linien over Dan fil-knappen.",
               "Filnavn mangler");
        return Udfald::Afvist;
    }
    const std::string fhKode = FhKode(valg.fhIndex);
    // Annual cards take a year and a list of employees instead of a period, so they branch off
    // before the dates are worked out.
    if (valg.type == EFeriekortValg::kAars)
        return DanAarskort(valg, fhKode);

    CDateTime first, last;
    if (valg.helMaaned)
        datoer::GetMaanedGraenser(first, last, valg.maaned, Heltal(valg.maanedAar));
    else if (valg.datovaelgere)
    {
        first = valg.fra;
        last = valg.til;
    }
    else
    {
        // Typed dates are read one at a time, and the separate return values tell the view which
        // field to put the focus in. With errors in both, only the first date is reported.
        const auto fra = CFeltArt::LaesDato(valg.fraTekst);
        if (!fra)
        {
            platform::ui::Warning("Fejl i fra-dato");
            return Udfald::FejlFraDato;
        }
        const auto til = CFeltArt::LaesDato(valg.tilTekst);
        if (!til)
        {
            platform::ui::Warning("Fejl i til-dato");
            return Udfald::FejlTilDato;
        }
        first = *fra;
        last = *til;
    }

    std::string mangler;
    bool ingen = false;
    bool ok = false;
    // Employees left out because their rows could not be read, with the cause.
    std::string udeladte;
    if (valg.type == EFeriekortValg::kMaaned)
    {
        CEFeriekortFil fil(m_database, m_kilder);
        ok = fil.CreateMonthlyFile(valg.filnavn, m_seNr, first, last, fhKode,
                                   valg.datoGrundlag, mangler, ingen);
        // Copied because the builder is destroyed at the end of this block, while the text is
        // needed for the messages below.
        udeladte = fil.UdeladteRapport();
    }
    else
    {
        std::vector<std::string> kort;
        CEFeriekortRestFil fil(m_database, m_kilder);
        ok = fil.CreateFile(valg.filnavn, m_seNr, first, last, fhKode, valg.femDage, mangler,
                            ingen, kort);
        udeladte = fil.UdeladteRapport();
        // The list of rest cards is shown before the outcome message, so a successful run can give
        // two messages.
        if (ok && !ingen && !kort.empty())
        {
            std::string tekst = platform::text::Format("Filen indeholder %d rest-feriekort:\n",
                                                       static_cast<int>(kort.size()));
            for (const std::string& linje : kort)
                tekst += linje + "\n";
            Besked(tekst, "Information", Icon::Information);
        }
    }
    // One outcome message at most is shown, and the order decides which: left-out employees come
    // before an empty file, since the file may be empty for that very reason. When the builder
    // fails without naming missing employment dates, nothing is shown here, because it has already
    // told the user why.
    if (ok && !udeladte.empty())
        Besked(MedFilensPlacering(Portal() + ".", valg.filnavn) + udeladte,
               "Filen er ikke komplet");
    else if (ok && ingen)
        Besked(MedFilensPlacering(
                   platform::text::Format(
                       "Filen er dannet men indeholder ingen medarbejdere. Kun medarbejdere "
                       "med '%s' som feriepenge-ordning medtages.\n\nCheck 'Firma "
                       "oplysninger' (knappen 'Firma' i hovedmenuen) - "
                       "'Feriepenge-ordning'.\nSamt 'Løn' (Løn-vinduet) - 'Stamdata' - "
                       "'Feriepenge-ordning'\n\nFeriepenge-ordning skal sættes til '%s' for "
                       "at medarbejderen medtages i den løbende indberetning til "
                       "eFeriekort.\n\nEndvidere indberettes funktionærer ikke. Hvis en "
                       "funktionær ophører, så skal \"Udsted eFeriekort (årligt)\" benyttes.",
                       CFeriefondListe::kAcfTekst, CFeriefondListe::kAcfTekst),
                   valg.filnavn),
               "Advarsel");
    else if (ok)
        Besked(MedFilensPlacering(Portal() + ".\n\nIndholdet af filen kan ses ved at åbne den "
                                             "i Internet Explorer, Mozilla Firefox eller en "
                                             "hvilken som helst browser.",
                                  valg.filnavn),
               "Filen er dannet", Icon::Information);
    else if (!mangler.empty())
        Besked(kManglerAnsatdato + mangler + udeladte, "Der mangler oplysninger");
    // Also returned when the builder wrote no file; Koert says only that the checks were passed.
    return Udfald::Koert;
}

CEFeriekortKoersel::Udfald CEFeriekortKoersel::DanAarskort(const EFeriekortValg& valg,
                                                          const std::string& fhKode)
{
    if (valg.inkluderede.empty())
    {
        Besked("Der er ikke valgt nogen medarbejdere. Markér en eller flere medarbejdere i "
               "listen og tryk Inkludér for at vælge dem.",
               "Ingen medarbejdere valgt");
        return Udfald::Afvist;
    }
    const int aar = Heltal(valg.aarTekst);
    // The limits themselves are accepted, 1900 and 2100 alike. An empty or unreadable year becomes
    // 0 in Heltal and is refused here.
    if (aar < 1900 || aar > 2100)
    {
        Besked("Angiv det år feriekortene gælder", "Fejl i indtastning");
        return Udfald::Afvist;
    }
    std::string forkerte, ikkeMedtaget, mangler;
    CEFeriekortAarsFil fil(m_database, m_settings, m_kilder);
    const bool ok = fil.CreateFile(valg.filnavn, m_seNr, aar, fhKode, valg.femDage,
                                   valg.inkluderede, forkerte, ikkeMedtaget, mangler);
    // A reference is enough here, since the builder lives until the function returns.
    const std::string& udeladte = fil.UdeladteRapport();
    if (ok && !udeladte.empty())
        Besked(MedFilensPlacering(Portal() + ".", valg.filnavn) + udeladte,
               "Filen er ikke komplet");
    // Unlike the monthly and rest files, the messages here can add up: left-out employees,
    // possibly wrong data and employees not included each get their own. The plain success message
    // appears only when all three texts are empty.
    if (ok && forkerte.empty() && ikkeMedtaget.empty() && udeladte.empty())
        Besked(MedFilensPlacering(Portal(), valg.filnavn), "Filen er dannet", Icon::Information);
    else if (ok)
    {
        if (!forkerte.empty())
            Besked(MedFilensPlacering(Portal() + ".", valg.filnavn) + "\n\nMen der indberettes muligvis forkerte data for "
                              "nedenstående medarbejdere. Gå evt. til 'Rediger feriedata' for "
                              "medarbejderne og tryk 'Hent data fra Ferieregnskab og "
                              "lønafregninger' for at opdatere med de korrekte beløb\n\n" +
                       forkerte,
                   "Advarsel");
        if (!ikkeMedtaget.empty())
            Besked(MedFilensPlacering(Portal() + ".", valg.filnavn) + "\n\nMen flg. medarbejdere er ikke medtaget i filen, da de "
                              "mangler feriepenge eller feriedage. Måske er de funktionærer?\n"
                              "Gå evt. til 'Rediger feriedata' for medarbejderne og tryk 'Hent "
                              "data fra Ferieregnskab og lønafregninger' for at opdatere med de "
                              "korrekte beløb\n\n" +
                       ikkeMedtaget,
                   "Advarsel");
    }
    else if (!mangler.empty())
        Besked(kManglerAnsatdato + mangler + udeladte, "Der mangler oplysninger");
    return Udfald::Koert;
}
