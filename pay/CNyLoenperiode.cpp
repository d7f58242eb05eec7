#include "pay/CNyLoenperiode.h"

#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"

#include "data/CSettings.h"
#include "data/Antal.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "employees/CLoenRegler.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CStoreBededagBeregner.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/Aarsskifte.h"
#include "pay/CLoenBeregner.h"
#include "pay/CTaellerBeregner.h"
#include "pay/NyPeriodeFerie.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{
bool IsZero(const CDateTime& date)
{
    return date.GetOleDate() == 0.0;
}

Loenperiode PeriodeAf(const CMedarbejderData& m)
{
    return {m.startdato, m.slutdato, m.dispdato};
}

void SaetDatoer(CMedarbejderData& m, const Loenperiode& p)
{
    m.startdato = p.start;
    m.slutdato = p.slut;
    m.dispdato = p.disp;
}

void SaetDatoer(CMedarbejdereExtraData& extra, const Loenperiode& p)
{
    extra.startdato = p.start;
    extra.slutdato = p.slut;
    extra.dispdato = p.disp;
}

// Salaried employees' additions before tax in periods ending September 2019 to August 2020
// (the transition to the new holiday act) earn holiday.
void FerieberettigelseIOvergangsaar(CTillaegFradragData& linje, const CMedarbejderData& r,
                                    const CDateTime& nySlut)
{
    const int aar = nySlut.GetYear();
    const int maaned = nySlut.GetMonth();
    if (linje.kode == 1 && r.afloen_form == 0
        && ((aar == 2019 && maaned >= 9) || (aar == 2020 && maaned <= 8)))
        linje.bFerieberettiget = true;
}

std::string Liste(const std::vector<std::string>& cprNumre)
{
    std::string tekst;
    for (const std::string& cpr : cprNumre)
        tekst += "\n" + numre::FormatCprNr(cpr);
    return tekst;
}
} // namespace

CNyLoenperiode::CNyLoenperiode(CLoenDatabase* database, const CSettings& settings)
    : m_database(database),
      m_settings(settings),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_tfLaes(std::make_unique<CTillaegFradragTabel>(database)),
      m_tfSkriv(std::make_unique<CTillaegFradragTabel>(database)),
      m_beregner(std::make_unique<CLoenBeregner>(m_tfLaes.get(), database, settings)),
      m_taeller(std::make_unique<CTaellerBeregner>(m_tfLaes.get(), database)),
      m_skattekort(std::make_unique<CSkattekortTabel>(database)),
      m_storeBededag(std::make_unique<CStoreBededagBeregner>(database))
{
}

CNyLoenperiode::~CNyLoenperiode() = default;

bool CNyLoenperiode::Start(const std::string& seNr, const std::vector<std::string>& cprNumre,
                           const Loenperiode& current, const Loenperiode& ny,
                           const VisteAnsatte* viste)
{
    if (!SlutEfterNuvaerende(current, ny))
        return false;
    m_resultat = Resultat();
    // Failed reads are kept for the summary, which names the cause once.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    bool stop = false;
    for (const std::string& cprNr : cprNumre)
    {
        koersel.NaesteMedarbejder();
        m_udenKort.clear();
        m_navn.clear();
        Udfald udfald = Udfald::Fejlet;
        std::optional<VistePerioder> vist;
        if (viste != nullptr)
        {
            vist = viste->Find(cprNr);
            // An employee the dialog did not read is not started unseen.
            if (!vist)
            {
                m_resultat.flyttet.push_back(cprNr);
                continue;
            }
        }
        if (!stop)
        {
            // A cause that meets every employee is told once, not for each of them.
            const std::string fejl = platform::text::Format(
                "Ny lønperiode kunne ikke startes for %s. Intet er ændret for medarbejderen.",
                numre::FormatCprNr(cprNr).c_str());
            stop = skrivefejl::ForsoegIgen(*m_database, fejl,
                                           [&] {
                                               udfald = StartEn(seNr, cprNr, current, ny, vist ? &*vist : nullptr);
                                               return udfald != Udfald::Fejlet;
                                           })
                   == skrivefejl::Udfald::Afbrudt;
        }
        switch (udfald)
        {
        case Udfald::Startet:
            m_resultat.startet.push_back(cprNr);
            if (!m_udenKort.empty())
                m_resultat.udenSkattekort.push_back(m_udenKort);
            break;
        case Udfald::Flyttet:
            m_resultat.flyttet.push_back(cprNr);
            break;
        case Udfald::Borte:
            m_resultat.borte.push_back(cprNr);
            break;
        case Udfald::Fejlet:
        case Udfald::IkkeLaest:
            m_resultat.fejlet.push_back(cprNr);
            koersel.IkkeGjort(m_navn.empty() ? numre::FormatCprNr(cprNr)
                                             : numre::FormatCprNr(cprNr) + "  " + m_navn);
            break;
        }
    }
    m_rapport = koersel.Rapport("Ikke startet på grund af en fejl (intet er ændret)");
    VisResultat();
    return true;
}

bool CNyLoenperiode::SlutEfterNuvaerende(const Loenperiode& current, const Loenperiode& ny)
{
    if (current.IsEmpty() || ny.slut > current.slut)
        return true;
    ui::Message("Slutdatoen for den nye periode skal ligge senere end slutdatoen for den "
                "gamle periode.",
                ui::Buttons::Ok, ui::Icon::Warning, "Fejl i slutdato");
    return false;
}

void CNyLoenperiode::VisResultat() const
{
    if (!m_resultat.udenSkattekort.empty())
    {
        std::string tekst = platform::text::Format(
            "Følgende medarbejdere har intet skattekort for %d. Lønnen beregnes med det "
            "gamle skattekort, indtil der er hentet et nyt:\n",
            m_resultat.skattekortAar);
        for (const std::string& linje : m_resultat.udenSkattekort)
            tekst += "\n" + linje;
        tekst += "\n\nHent de nye skattekort under eIndkomst med \"Hent skattekort\".";
        ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Warning, "Skattekort mangler");
    }
    if (m_resultat.flyttet.empty() && m_resultat.fejlet.empty() && m_resultat.borte.empty())
        return;
    const int startet = static_cast<int>(m_resultat.startet.size());
    std::string tekst = startet == 0 ? std::string("Ny lønperiode er ikke startet for nogen medarbejder.")
                                     : "Ny lønperiode er startet for " +
                                           Antal(startet, "medarbejder", "medarbejdere") + ".";
    if (!m_resultat.flyttet.empty())
        tekst += "\n\nIkke startet, fordi perioden allerede var ændret:" +
                 Liste(m_resultat.flyttet);
    if (!m_resultat.borte.empty())
        tekst += "\n\nIkke startet, fordi medarbejderen ikke længere findes (slettet fra en "
                 "anden arbejdsstation):"
                 + Liste(m_resultat.borte);
    tekst += m_rapport;
    ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Warning, "Angiv lønperiode");
}

CNyLoenperiode::Udfald CNyLoenperiode::StartEn(const std::string& seNr,
                                               const std::string& cprNr,
                                               const Loenperiode& current,
                                               const Loenperiode& ny, const VistePerioder* vist)
{
    const platform::db::CAendring aendringsnavn("CNyLoenperiode::StartEn", platform::db::kUdenSkaerm);
    const unsigned long foer = m_database->GetDatabase().ReadFailureCount();
    try
    {
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        // Another copy of the program, or an earlier run, may have moved the period on.
        CMedarbejderData seneste;
        CMedarbejderData nuvaerende;
        const platform::db::CDaoDatabase& db = m_database->GetDatabase();
        // A read that failed, also one passed over on the way, leaves the employee as it
        // was; it is not tried again. A lock held by another copy is the retry's to ask
        // about, but nothing read around it is written either.
        const auto ikkeLaest = [&] {
            return db.ReadFailureCount() != foer && !laesefejl::Laast(db);
        };
        if (!m_medarbejdere->ReadLatest(seNr, cprNr, seneste, nuvaerende))
        {
            if (ikkeLaest())
                return Udfald::IkkeLaest;
            // No failure: another workstation deleted the employee since it was chosen.
            return db.ReadFailureCount() != foer ? Udfald::Fejlet : Udfald::Borte;
        }
        m_navn = seneste.navn;
        if (!(PeriodeAf(seneste) == current))
            return Udfald::Flyttet;
        // The very rows the dialog read, by their ids (what another workstation stored in
        // them is read again above and kept), and what goes with the period as it read it:
        // a row now under the number that is not the one read, or a line or extra row added
        // or changed elsewhere, is not carried into the new period unseen.
        if (vist != nullptr
            && visteperioder::Tjek(*m_database, seNr, cprNr, *vist) != platform::db::Syn::Som)
            return Udfald::Flyttet;
        const bool ok = current.IsEmpty()
                            ? DaterFoersteGang(seNr, cprNr, std::move(nuvaerende), ny)
                            : StartNaeste(seNr, cprNr, std::move(nuvaerende), seneste, ny);
        if (ikkeLaest())
            return Udfald::IkkeLaest;
        if (!ok || db.ReadFailureCount() != foer)
            return Udfald::Fejlet;
        transaktion.Commit();
        return Udfald::Startet;
    }
    catch (const platform::db::CDaoException&)
    {
        return Udfald::Fejlet;
    }
}

bool CNyLoenperiode::Beregn(CMedarbejderData& r, const CMedarbejdereExtraData* extra)
{
    return extra != nullptr ? m_beregner->Compute(r, nullptr, nullptr, *extra)
                            : m_beregner->Compute(r, nullptr, nullptr);
}

bool CNyLoenperiode::DaterFoersteGang(const std::string& seNr, const std::string& cprNr,
                                      CMedarbejderData r, const Loenperiode& ny)
{
    SaetDatoer(r, ny);
    // Without an employment date the employment starts with the first pay period: holiday
    // days are earned from then, not from the start of the year.
    if (IsZero(r.ansatdato))
        r.ansatdato = ny.start;
    m_beregner->SetAgeFlags(r);
    // The pay page could not be edited before the first period: its choices are made to
    // fit the pay type now, whatever the pay type was when the employee was made.
    CLoenRegler::ForeslaaVedFoerstePeriode(r);
    if (!r.antal_md_fradrag && !r.antal_14dage_fradrag && !r.antal_uge_fradrag
        && !r.antal_dag_fradrag)
    {
        switch (r.afloen_periode)
        {
        case 0:
            r.antal_md_fradrag = 1;
            break;
        case 1:
            r.antal_14dage_fradrag = 1;
            break;
        case 2:
            r.antal_uge_fradrag = 1;
            break;
        case 3:
            r.antal_dag_fradrag = 1;
            break;
        default:
            break;
        }
    }
    CMedarbejdereExtraData extra;
    const bool harExtra = m_extra->ReadCurrent(seNr, cprNr, extra);
    if (harExtra)
        SaetDatoer(extra, ny);
    else
        extra.SetFromMedarbejder(r);
    if (!Beregn(r, &extra))
        return false;
    r.bset = true;
    return m_medarbejdere->Save(r, false) && m_extra->Save(extra, !harExtra);
}

bool CNyLoenperiode::FlytLinjer(const CMedarbejderData& r, const CDateTime& gammelSlut,
                                bool mellem, const Loenperiode& ny)
{
    // Lines that cannot all be read are not carried: the period is not started.
    std::vector<CTillaegFradragData> linjer;
    if (!m_tfLaes->ReadPeriod(r.cpr_nr, r.se_nr, mellem ? CDateTime(0.0) : gammelSlut, linjer))
        return false;
    for (CTillaegFradragData& linje : linjer)
    {
        if (!mellem && !linje.bFast)
            continue;
        linje.startdato = ny.start;
        linje.slutdato = ny.slut;
        FerieberettigelseIOvergangsaar(linje, r, ny.slut);
        // Carried fixed lines become new lines; the open lines are dated in place.
        if (!m_tfSkriv->WriteRow(linje, !mellem))
            return false;
    }
    return true;
}

bool CNyLoenperiode::StartNaeste(const std::string& seNr, const std::string& cprNr,
                                 CMedarbejderData r, const CMedarbejderData& seneste,
                                 const Loenperiode& ny)
{
    const bool mellem = IsZero(r.startdato);
    CMedarbejdereExtraData extra;
    bool harExtra = false;
    if (mellem)
    {
        SaetDatoer(r, PeriodeAf(seneste));
        harExtra = m_extra->ReadCurrent(seNr, cprNr, extra);
    }
    const Loenperiode gammel = PeriodeAf(r);
    const int gammeltAar = r.GetDispSlutDato().GetYear();

    CSkattekortData kort;
    CDateTime gammelKortDato(0.0);
    if (m_skattekort->FindValidCard(seNr, cprNr, r.GetDispSlutDato(), kort))
        gammelKortDato = kort.dato;

    // Nothing of the employee's rows is written before the booked period's holiday
    // balance is saved: the latest row read at the start serves those steps.
    if (!nyperiodeferie::LukNyLovsAar(m_database, r, gammel.slut, ny.slut, &seneste))
        return false;

    if (!mellem)
    {
        // The present period becomes the booked one.
        if (!nyperiodeferie::GemSaldo(m_database, r, &seneste))
            return false;
        if (!Beregn(r, nullptr))
            return false;
        r.nyeste = false;
        if (!m_medarbejdere->Save(r, false))
            return false;
        harExtra = m_extra->ReadCurrent(seNr, cprNr, extra);
        if (harExtra)
        {
            extra.nyeste = false;
            if (!m_extra->Save(extra, false))
                return false;
        }
        else
            extra.SetFromMedarbejder(r);
        harExtra = true;
        r.nyeste = true;
        extra.nyeste = true;
    }
    if (!FlytLinjer(r, gammel.slut, mellem, ny))
        return false;

    aarsskifte::NulstilAtp(r, gammel, ny);
    if (!nyperiodeferie::LukOptjeningsaar(m_database, r, extra, mellem, gammel.slut, ny.slut))
        return false;
    aarsskifte::NytKalenderaar(*m_medarbejdere, r, gammel, ny);
    const bool nytFerieaar = aarsskifte::NytFerieaar(gammel.slut, ny.slut);

    SaetDatoer(r, ny);
    aarsskifte::SkiftFradragsart(r);
    r.bset = true;
    if (!mellem)
    {
        r.negativ_lqn = r.udbetaling < 0 ? -r.udbetaling : 0.0;
        r.glFeriepes = 0;
        r.glAtp = 0;
        m_medarbejdere->RollTilDato(r);
        r.sh_ubeskat_til_beskat = 0;
        r.sh_beskat_til_udbetaling = 0;
        r.fv_ubeskat_til_beskat = 0;
        r.fv_beskat_til_udbetaling = 0;
        extra.betalteFerieDage = 0;
    }
    // The new period's extra values are in place before the row is calculated.
    SaetDatoer(extra, ny);
    m_storeBededag->ComputeBase(r, extra);
    const CMedarbejdereExtraData* beregnExtra = harExtra ? &extra : nullptr;
    m_beregner->SetAgeFlags(r);
    if (!mellem)
    {
        r.pens_firma = 0;
        r.kapital_firma = 0;
        r.amp_firma = 0;
        if (!Beregn(r, beregnExtra))
            return false;
    }

    // The tax-free amount left carries on the card that stays valid; a card that becomes
    // valid with the new period brings its own. A new year without its own card is told.
    const int nytAar = r.GetDispSlutDato().GetYear();
    const bool harKort = m_skattekort->FindValidCard(seNr, cprNr, r.GetDispSlutDato(), kort);
    if (nytAar > gammeltAar && (!harKort || kort.dato.GetYear() < nytAar))
    {
        m_udenKort = numre::FormatCprNr(cprNr) + "  " + r.navn;
        m_resultat.skattekortAar = nytAar;
    }
    if (harKort)
    {
        if (!(kort.dato == gammelKortDato))
        {
            r.frikort_rest_sidste_periode = kort.frikort;
            if (!Beregn(r, beregnExtra))
                return false;
        }
        else if (!CBeloebFormat().IsEqual(kort.frikort, r.frikort_rest_sidste_periode))
        {
            kort.frikort = r.frikort_rest_sidste_periode;
            if (!m_skattekort->WriteCard(kort, false))
                return false;
        }
    }
    if (nytFerieaar)
        aarsskifte::OverfoerFeriefridage(*m_medarbejdere, m_settings, r, gammel.slut);

    // Counters that could not be brought up to date leave the period unstarted.
    if (!m_medarbejdere->Save(r, !mellem) || !m_taeller->Recompute(r))
        return false;
    return !harExtra || m_extra->Save(extra, !mellem);
}
