#include "holiday/CEFeriekortKortFil.h"

#include "holiday/CEFeriekortBeregner.h"
#include "holiday/CEFeriekortKortXml.h"
#include "holiday/CEFeriekortTabel.h"
#include "holiday/CFerieregnskabTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/Numre.h"
#include "holiday/CFerieVaerktoej.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

using platform::CDateTime;

namespace
{

constexpr const char* kLedgerRowsByYear =
    "select * from %s where se_nr = ? and tid >= ? and tid < ? order by cpr_nr, aar, id";

/// "CPR-nr. navn" as the warnings list an employee.
std::string Linje(const CMedarbejderData& r)
{
    return numre::FormatCprNr(r.cpr_nr) + " " + r.navn + "\n";
}

} // namespace

CEFeriekortRestFil::CEFeriekortRestFil(CLoenDatabase* database, EFeriekortKilder kilder)
    : CEFeriekortFil(database, std::move(kilder)),
      m_kort(std::make_unique<CEFeriekortTabel>(database))
{
}

CEFeriekortRestFil::~CEFeriekortRestFil() = default;

bool CEFeriekortRestFil::CreateFile(const std::string& filnavn, const std::string& seNr,
                                    const CDateTime& first, const CDateTime& last,
                                    const std::string& fhKode, bool femDage,
                                    std::string& missing, bool& ingenMedarbejdere,
                                    std::vector<std::string>& kortListe)
{
    m_seNr = seNr;
    m_first = first.DateOnly();
    m_last = last.DateOnly();
    m_liste.clear();
    m_laesefejl = false;
    const bool samlet = Saml(
        [this] {
            CollectCards();
            return true;
        },
        missing, ingenMedarbejdere);
    if (!samlet)
        return false;
    kortListe.clear();
    for (const CEFeriekortLoenmodtager& l : m_liste)
    {
        std::string linje = !l.medarbejdernummer.empty() && l.medarbejdernummer != l.cpr_nr
                                ? l.medarbejdernummer + " " + l.cpr_nr + " " + l.navn + ". "
                                : l.cpr_nr + " " + l.navn + ". ";
        if (!l.bevaegelser.empty())
            linje += CFerieVaerktoej::FormatOptjeningsaar(l.bevaegelser.front().aar);
        kortListe.push_back(linje);
    }
    CEFeriekortRestXml xml(m_database, m_kilder, filnavn, m_liste, m_seNr, fhKode, femDage);
    return xml.Write();
}

void CEFeriekortRestFil::CollectCards()
{
    ForEachReportedWriteDown(kLedgerRowsByYear, [this](const CFerieregnskabData& f,
                                                       const CFerieregnskabData& previous,
                                                       const CFerieregnskabData& first) {
        // Without a stored card there is no surplus; one that could not be read leaves the
        // employee out.
        CEFeriekortData kort;
        const double shOverskud = m_kort->Find(f.cpr_nr, m_seNr, f.aar, kort)
                                      ? kort.SH_Fritvalgoverskud_netto_beloeb
                                      : 0.0;
        if (Udeladt(f.cpr_nr, {}))
            return;
        auto entry = std::find_if(m_liste.rbegin(), m_liste.rend(), [&](const auto& l) {
            return l.cpr_nr == f.cpr_nr && !l.bevaegelser.empty() &&
                   l.bevaegelser.front().aar == f.aar;
        });
        CEFeriekortLoenmodtager* l = entry != m_liste.rend() ? &*entry : nullptr;
        if (l == nullptr)
        {
            // Without a current row the card has the CPR number only; a read that failed
            // leaves the employee out.
            CMedarbejderData m;
            if (!m_medarbejdere->ReadCurrent(m_seNr, f.cpr_nr, m))
                m = CMedarbejderData();
            m.cpr_nr = f.cpr_nr;
            m_liste.push_back(KortEntry(m));
            l = &m_liste.back();
            CEFeriekortData& k = l->oplysninger.kort;
            k.Feriedage_ialt = first.dage;
            k.Netto_feriepenge_beloeb = first.godtg;
            k.SH_Fritvalgoverskud_netto_beloeb = shOverskud;
            k.Netto_til_ferie_ialt_beloeb = shOverskud + first.godtg;
        }
        CEFeriekortBevaegelse b;
        b.type = "Nedskrivning";
        b.aar = f.aar;
        b.ledgerId = f.id;
        b.saldoDage = f.dage;
        b.saldoBeloeb = f.godtg;
        // The balance before this row, not the difference.
        b.nedskrivDage = previous.dage;
        b.nedskrivBeloeb = previous.godtg;
        b.startDage = first.dage;
        b.startBeloeb = first.godtg;
        l->bevaegelser.push_back(b);
    });
}

CEFeriekortAarsFil::CEFeriekortAarsFil(CLoenDatabase* database, const CSettings& settings,
                                       EFeriekortKilder kilder)
    : CEFeriekortFil(database, std::move(kilder)), m_settings(settings)
{
}

CEFeriekortAarsFil::~CEFeriekortAarsFil() = default;

bool CEFeriekortAarsFil::CreateFile(const std::string& filnavn, const std::string& seNr, int aar,
                                    const std::string& fhKode, bool femDage,
                                    const std::vector<std::string>& cprNumre,
                                    std::string& forkerte, std::string& ikkeMedtaget,
                                    std::string& missing)
{
    m_seNr = seNr;
    m_aar = aar;
    m_liste.clear();
    m_laesefejl = false;
    bool ingen = false;
    if (!Saml([&] { return CollectCards(cprNumre, forkerte, ikkeMedtaget); }, missing, ingen))
        return false;
    // Only employees under ACF with holiday pay and days get a card.
    if (!FandtNoget(m_liste.size(),
                    ikkeMedtaget.empty()
                        ? std::string("Ingen af de valgte medarbejdere har ACF som "
                                      "feriepenge-ordning.")
                        : "Ingen af de valgte medarbejdere har et eFeriekort at indberette. "
                          "Disse mangler feriepenge eller feriedage:\n\n"
                              + ikkeMedtaget))
        return false;
    CEFeriekortAarsXml xml(m_database, m_kilder, filnavn, m_liste, m_seNr, m_aar, fhKode,
                           femDage);
    return xml.Write();
}

bool CEFeriekortAarsFil::CollectCards(const std::vector<std::string>& cprNumre,
                                      std::string& forkerte, std::string& ikkeMedtaget)
{
    // A card computed from some of the year's rows is not sent: the employee is left out
    // and named with the cause, the others are sent.
    CEFeriekortBeregner beregner(m_database, m_settings);
    for (const std::string& cprNr : cprNumre)
    {
        NaesteMedarbejder();
        const bool acf = IsAcfEmployee(cprNr);
        if (Udeladt(cprNr, {}) || !acf)
            continue;
        beregner.SetKey(cprNr, m_seNr, m_aar);
        CEFeriekortData gemt;
        gemt.cpr_nr = cprNr;
        gemt.se_nr = m_seNr;
        gemt.aar = m_aar;
        if (!beregner.Load(gemt))
        {
            // A stored card that could not be read is not replaced by a new one.
            if (beregner.Laesefejl())
            {
                Udeladt(cprNr, {}, true);
                continue;
            }
            beregner.Compute(gemt);
            if (beregner.Laesefejl())
            {
                Udeladt(cprNr, {}, true);
                continue;
            }
            // A card that cannot be stored is not sent either: the run stops and says so.
            if (!beregner.Save(gemt, true))
            {
                platform::ui::Warning("Feriekortet kunne ikke gemmes i databasen. Der er ikke "
                                      "dannet nogen fil.");
                return false;
            }
            // Read back for the id of its new row; the stored card is what is sent.
            if (!beregner.Load(gemt))
            {
                Udeladt(cprNr, {}, true);
                continue;
            }
        }
        // Without a current row the lists name the CPR number only.
        CMedarbejderData r;
        if (!m_medarbejdere->ReadCurrent(m_seNr, cprNr, r))
            r = CMedarbejderData();
        r.cpr_nr = cprNr;
        if (Udeladt(cprNr, r.navn))
            continue;
        if (!(gemt.Netto_feriepenge_beloeb > 0.0) || !(gemt.Feriedage_ialt > 0.0))
        {
            ikkeMedtaget += Linje(r);
            continue;
        }
        CEFeriekortData frisk = gemt;
        beregner.Compute(frisk);
        if (beregner.Laesefejl())
        {
            Udeladt(cprNr, r.navn, true);
            continue;
        }
        if (frisk.Netto_til_ferie_ialt_beloeb != gemt.Netto_til_ferie_ialt_beloeb)
            forkerte += Linje(r);
        m_liste.push_back(KortEntry(r));
        m_liste.back().oplysninger.kort = gemt;
        // A read of the card's terms that failed leaves the employee out as well.
        Udeladt(cprNr, r.navn);
    }
    return true;
}
