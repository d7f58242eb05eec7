#include "pay/CLoenVisning.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/Blik.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderFletning.h"
#include "data/Numre.h"
#include "data/Laesefejl.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/BeregnetLagring.h"
#include "pay/CLoenBeregner.h"
#include "pay/CTaellerBeregner.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <cstdlib>

using platform::CDateTime;

CLoenVisning::CLoenVisning(CLoenDatabase* database, const CSettings& settings)
    : m_database(database),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_tfTabel(std::make_unique<CTillaegFradragTabel>(database)),
      m_beregner(std::make_unique<CLoenBeregner>(m_tfTabel.get(), database, settings)),
      m_taeller(std::make_unique<CTaellerBeregner>(m_tfTabel.get(), database))
{
}

CLoenVisning::~CLoenVisning() = default;

std::vector<std::pair<std::string, std::string>> CLoenVisning::Medarbejdere(
    const std::string& seNr)
{
    std::vector<std::pair<std::string, std::string>> liste;
    CMedarbejdereTabel& t = *m_medarbejdere;
    const Laeseudfald udfald =
        t.Laes(t.TableSql("select cpr_nr, navn from %s where se_nr = ? and nyeste = -1 and "
                          "stoppet = 0"),
               {seNr})
            .ForHver([&](CTabelRecordset& rs) {
                liste.emplace_back(rs.GetFieldValue("cpr_nr").AsText(),
                                   rs.GetFieldValue("navn").AsText());
            });
    // The list shows who could be read and says that more may be missing.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    return liste;
}

std::optional<std::vector<std::string>> CLoenVisning::Perioder(const std::string& seNr,
                                                               const std::string& cprNr,
                                                               VistePerioder* vist)
{
    std::vector<std::string> perioder;
    CMedarbejderData current;
    CMedarbejdereTabel& t = *m_medarbejdere;
    // Without the current row the list cannot say which entry is the current period; a
    // list missing periods would have "Fjern ny lønperiode" take the newest for the only one.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    // The rows and their identity from one snapshot.
    std::optional<platform::db::CReadTransaction> laesning;
    VistePerioder viste;
    try
    {
        laesning.emplace(m_database->GetDatabase());
        viste.stand = platform::db::LaesStand(m_database->GetDatabase());
        visteperioder::LaesRaekker(*m_database, seNr, cprNr, viste.aktuelRaekke,
                                   viste.forrigeRaekke);
    }
    catch (const platform::db::CDaoException&)
    {
        // Counted as a failed read: told below.
    }
    const bool fundet = !koersel.Fejlet()
                        && t.ReadBySql(t.TableSql("select * from %s where se_nr = ? and "
                                                  "cpr_nr = ? and nyeste = -1"),
                                       {seNr, cprNr}, current);
    Laeseudfald udfald = Laeseudfald::Ok;
    std::optional<CDateTime> forrigeSlut;
    if (fundet && !koersel.Fejlet())
        udfald = t.Laes(t.TableSql("select nyeste, slutdato from %s where se_nr = ? and "
                                   "cpr_nr = ? order by slutdato desc"),
                        {seNr, cprNr})
                     .ForHver([&](CTabelRecordset& rs) {
                         const CDateTime slut = rs.GetFieldValue("slutdato").AsDate();
                         if (slut.GetOleDate() != 0)
                             perioder.push_back(SkaermDato(slut));
                         if (!forrigeSlut && rs.GetFieldValue("nyeste").AsLong() == 0)
                             forrigeSlut = slut;
                     });
    if (koersel.Fejlet() || udfald != Laeseudfald::Ok)
    {
        VisLaesefejl(cprNr, koersel);
        return std::nullopt;
    }
    viste.aktuel = {current.startdato, current.slutdato, current.dispdato};
    viste.forrigeSlut = forrigeSlut.value_or(CDateTime(0.0));
    if (vist != nullptr)
        *vist = std::move(viste);
    if (!fundet)
        return std::vector<std::string>{kIngenSlutdato};
    if (current.slutdato.GetOleDate() == 0)
    {
        if (perioder.empty())
            perioder.emplace_back(kIngenSlutdato);
        else
            perioder.insert(perioder.begin(), kMellemPerioder);
    }
    return perioder;
}

CLoenVisning::FlereMedarbejdere CLoenVisning::LaesFlere(const std::string& seNr,
                                                       const std::vector<std::string>& valgte)
{
    FlereMedarbejdere flere;
    CMedarbejderData foerste;
    bool start = true;
    bool slut = true;
    bool disp = true;
    const auto ens = [](const CDateTime& a, const CDateTime& b) {
        return a.IsValid() == b.IsValid() && a.GetOleDate() == b.GetOleDate();
    };
    // Each row and what a command on it knows it by, in one read.
    const platform::db::CReadTransaction laesning(m_database->GetDatabase());
    // The employees not read are known by their numbers alone: a command skips and names
    // them.
    const auto ulaeste = [&](std::size_t fra) {
        for (std::size_t i = fra; i < valgte.size(); ++i)
            flere.viste.push_back({valgte[i], {}, {}});
        return flere;
    };
    for (std::size_t i = 0; i < valgte.size(); ++i)
    {
        const std::string& cpr = valgte[i];
        CMedarbejderData m;
        if (!m_medarbejdere->ReadCurrent(seNr, cpr, m))
            return ulaeste(i);
        std::optional<platform::db::VistRaekke> vist;
        try
        {
            vist = LaesVistAnsat(m_database, seNr, cpr);
        }
        catch (const platform::db::CDaoException&)
        {
        }
        if (!vist)
            return ulaeste(i);
        flere.medarbejdere.emplace_back(cpr, m.navn);
        flere.viste.push_back({cpr, m.navn, *vist});
        if (flere.medarbejdere.size() == 1)
        {
            foerste = m;
            continue;
        }
        start = start && ens(m.startdato, foerste.startdato);
        slut = slut && ens(m.slutdato, foerste.slutdato);
        disp = disp && ens(m.dispdato, foerste.dispdato);
    }
    const auto vis = [](bool shared, const CDateTime& d) {
        return shared && d.IsValid() && d.GetOleDate() > 0 ? SkaermDato(d) : std::string();
    };
    flere.start = vis(start, foerste.startdato);
    flere.slut = vis(slut, foerste.slutdato);
    flere.disp = vis(disp, foerste.dispdato);
    flere.komplet = true;
    return flere;
}

bool CLoenVisning::LaesPeriode(const std::string& seNr, const std::string& cprNr,
                               const std::string& entry, CMedarbejderData& record,
                               CMedarbejdereExtraData& extra)
{
    // "dd/mm yyyy" names a period by its end date; any other entry is the undated
    // current row.
    CDateTime slut(0.0);
    if (entry.size() >= 10)
    {
        const int dag = std::atoi(entry.substr(0, 2).c_str());
        const int maaned = std::atoi(entry.substr(3, 2).c_str());
        const int aar = std::atoi(entry.substr(6, 4).c_str());
        if (dag != 0 && maaned != 0 && aar != 0)
            slut = CDateTime(aar, maaned, dag);
    }
    m_ansatVaek = false;
    m_periodeVaek = false;
    CMedarbejdereTabel& t = *m_medarbejdere;
    const std::string sql = "select * from %s where cpr_nr = ? and se_nr = ? and slutdato = ?";
    bool fundet = false;
    bool extraFundet = false;
    bool aktuelExtra = false;
    platform::db::Stand blikket;
    {
        // A read that fails is told once, with its cause, and is never taken for a missing
        // row: that would show defaults and store them as a second extra row.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        // The current row and its identity from one snapshot.
        std::optional<platform::db::CReadTransaction> laesning;
        std::optional<platform::db::VistRaekke> aktuelRaekke;
        std::optional<platform::db::VistRaekke> forrigeRaekke;
        try
        {
            laesning.emplace(m_database->GetDatabase());
            // The look first: what is read after it can only be newer.
            blikket = blik::Laes(m_database->GetDatabase());
            visteperioder::LaesRaekker(*m_database, seNr, cprNr, aktuelRaekke, forrigeRaekke);
        }
        catch (const platform::db::CDaoException&)
        {
            // Counted as a failed read: told below.
        }
        fundet = !koersel.Fejlet() && t.ReadBySql(t.TableSql(sql), {cprNr, seNr, slut}, record);
        if (fundet && record.nyeste)
        {
            m_aktuelRaekke = aktuelRaekke;
            m_aktuelAnsat = {seNr, cprNr};
            // The row as stored too, for the store to merge with what is stored by then.
            m_laest.reset();
            medarbejderfletning::Laest laest;
            if (aktuelRaekke && aktuelRaekke->id == record.laestId && !koersel.Fejlet()
                && t.ReadStoredById(record.laestId, laest.gemt))
            {
                laest.raekke = *aktuelRaekke;
                m_laest = std::move(laest);
                m_vist = record;
            }
        }
        if (fundet && !koersel.Fejlet())
            extraFundet = m_extra->ReadBySql(m_extra->TableSql(sql), {cprNr, seNr, slut}, extra);
        if (fundet && !extraFundet && record.nyeste && !koersel.Fejlet())
            aktuelExtra = m_extra->ReadCurrent(seNr, cprNr, extra);
        if (koersel.Fejlet())
        {
            VisLaesefejl(cprNr, koersel);
            return false;
        }
    }
    if (!fundet)
    {
        // Without a current row the employee is gone, not only the period.
        CMedarbejderData aktuel;
        const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
        m_ansatVaek = !t.ReadCurrentStored(seNr, cprNr, {"navn"}, aktuel) && !fejl.Fejlet();
        m_periodeVaek = !m_ansatVaek && !fejl.Fejlet();
        platform::ui::Warning(
            platform::text::Format(kFindesIkke, numre::FormatCprNr(cprNr).c_str()));
        return false;
    }
    if (extraFundet || aktuelExtra)
        return true;
    if (!record.nyeste)
    {
        extra.Clear();
        return true;
    }
    // The current row has no extra row yet: one is made from the row and stored.
    OpretExtra(record, extra, blikket);
    return true;
}

void CLoenVisning::OpretExtra(const CMedarbejderData& record, CMedarbejdereExtraData& extra,
                              const platform::db::Stand& blik)
{
    const platform::db::CAendring aendringsnavn("CLoenVisning::OpretExtra", blik);
    extra.SetFromMedarbejder(record);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    {
        const CStilleSkrivefejl stille;
        try
        {
            platform::db::CTransaction transaktion(m_database->GetDatabase());
            // One made by another workstation since the read is the one shown; never a
            // second.
            CMedarbejdereExtraData der;
            const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
            if (m_extra->ReadCurrent(record.se_nr, record.cpr_nr, der))
            {
                extra = std::move(der);
                return;
            }
            // A row that could not be read is not missing: a second one is not made.
            if (!fejl.Fejlet() && m_extra->Save(extra, true))
            {
                transaktion.Commit();
                return;
            }
        }
        catch (const platform::db::CDaoException&)
        {
            // Told just below.
        }
    }
    // The period is shown all the same; the row is made again at the next read.
    platform::ui::Warning(skrivning.Tekst(platform::text::Format(
        "Lønperiodens øvrige oplysninger for %s kunne ikke gemmes. De dannes igen, næste gang "
        "perioden vises.",
        numre::FormatCprNr(record.cpr_nr).c_str())));
}

bool CLoenVisning::Beregn(CMedarbejderData& record)
{
    return m_beregner->Compute(record, nullptr, nullptr);
}

const platform::db::Stand& CLoenVisning::VistBlik() const
{
    // Before the first read nothing was shown: the store then checks against everything.
    static const platform::db::Stand ingen;
    return m_aktuelRaekke ? m_aktuelRaekke->stand : ingen;
}

bool CLoenVisning::Gem(CMedarbejderData& edited, CMedarbejdereExtraData& extra,
                       const CMedarbejdereExtraData& storedExtra, bool printed,
                       const std::function<bool()>& sidernesSkrivning, bool lukkes)
{
    const platform::db::CAendring aendringsnavn("CLoenVisning::Gem", VistBlik());
    const char* ikkeGemt = lukkes ? kIkkeGemtLukkes : kIkkeGemt;
    std::string fejl = ikkeGemt;
    const CMedarbejderData givet = edited;
    const CMedarbejdereExtraData givetExtra = extra;
    m_konflikt = false;
    m_bevaret = false;
    // A refusal for another copy's change keeps the edit unless the row it was made on is
    // no longer the employee's current one.
    bool erstattet = false;
    std::vector<fletning::Modstrid> modstrider;
    m_flettet = false;
    m_extraFlettet = false;
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        // The lines, the counters, the statistics, the row and its extra row are stored
        // as one: a failure anywhere leaves the period as it was.
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        if (!AktuelSomVist(edited))
        {
            // Another row is the employee's current one now (the period removed and made
            // again, or the number given to another employee): nothing is laid over it.
            m_konflikt = true;
            erstattet = true;
            fejl = CMedarbejdereTabel::ConflictMessage(edited) + "\nDe aktuelle data vises nu.";
        }
        else if (!sidernesSkrivning || sidernesSkrivning())
        {
            // Calculated with the lines just written, the current row the view read laid
            // over what is stored by now.
            medarbejderfletning::Resultat gemt = GemBeregnet(
                *m_medarbejdere, *m_database, *m_beregner, m_laest, m_vist, edited, &extra, printed);
            if (gemt.udfald != medarbejderfletning::Udfald::Gemt)
            {
                fejl = BeregnetLagringTekst(gemt, *m_medarbejdere, "De aktuelle data vises nu.",
                                            m_konflikt);
                modstrider = std::move(gemt.modstrider);
                if (!m_konflikt)
                    fejl += "\n" + std::string(ikkeGemt);
            }
            else if (!m_taeller->Recompute(edited))
            {
                // A counter row not written: told below, with the cause.
            }
            else if (std::string modstrid;
                     !extra.IsEqual(storedExtra) && !GemExtra(storedExtra, extra, modstrid))
            {
                if (!modstrid.empty())
                {
                    m_konflikt = true;
                    fejl = fletning::ModstridTekst(modstrid, "De aktuelle data vises nu.");
                }
            }
            else
            {
                // The row as stored here is what the view shows from now on.
                std::optional<platform::db::VistRaekke> aktuel;
                std::optional<platform::db::VistRaekke> forrige;
                visteperioder::LaesRaekker(*m_database, edited.se_nr, edited.cpr_nr, aktuel,
                                           forrige);
                transaktion.Commit();
                m_aktuelRaekke = aktuel;
                m_aktuelAnsat = {edited.se_nr, edited.cpr_nr};
                m_laest = std::move(gemt.skrevet);
                m_vist = edited;
                m_flettet = gemt.flettet || m_extraFlettet;
                return true;
            }
        }
    }
    catch (const platform::db::CDaoException&)
    {
        // Told just below: the transaction is rolled back and nothing is stored.
    }
    // Nothing was stored: the record stands for the row as it was read, as it was edited.
    edited = givet;
    extra = givetExtra;
    // Refused for another copy's change: the edit stays, laid over what is stored now, and
    // the user is shown both values of every field both changed. A view that closes keeps
    // nothing.
    if (m_konflikt && !erstattet && !lukkes
        && BeholdRettelser(edited, extra, storedExtra, modstrider))
    {
        m_konflikt = false;
        m_bevaret = true;
        fejl = medarbejderfletning::BevaretTekst(modstrider, givet);
    }
    // A row no longer there was deleted elsewhere: told as gone, not as changed. A read
    // that fails keeps the message of the conflict.
    if (m_konflikt)
    {
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        CMedarbejderData nu;
        if (!m_medarbejdere->ReadCurrentStored(edited.se_nr, edited.cpr_nr, {"navn"}, nu)
            && !koersel.Fejlet())
            fejl = platform::text::Format(kSlettet, edited.navn.c_str(),
                                          numre::FormatCprNr(edited.cpr_nr).c_str());
    }
    VisFejl(fejl, skrivning);
    return false;
}

bool CLoenVisning::BeholdRettelser(CMedarbejderData& edited, CMedarbejdereExtraData& extra,
                                   const CMedarbejdereExtraData& storedExtra,
                                   std::vector<fletning::Modstrid>& modstrider)
{
    // The edit is judged against the row the view read; without it there is nothing to lay
    // it over.
    if (!m_laest || m_laest->raekke.id != edited.laestId || !edited.nyeste)
        return false;
    CMedarbejdereExtraData extraNu;
    CMedarbejdereExtraData rettetExtra = extra;
    std::optional<platform::db::VistRaekke> aktuel;
    std::optional<BevaretRaekke> bevaret;
    CMedarbejderData rettet = edited;
    try
    {
        // The row, its extra row and its identity from one snapshot.
        const platform::db::CReadTransaction laesning(m_database->GetDatabase());
        const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
        const bool extraFundet = m_extra->ReadCurrent(edited.se_nr, edited.cpr_nr, extraNu);
        if (fejl.Fejlet())
            return false;
        if (extraFundet)
            rettetExtra = CMedarbejdereExtraTabel::LagtOver(storedExtra, extra, extraNu);
        else
            extraNu = storedExtra;
        bevaret = BevarRettelser(*m_medarbejdere, *m_database, *m_beregner, m_vist, rettet,
                                 &rettetExtra);
        if (!bevaret)
            return false;
        std::optional<platform::db::VistRaekke> forrige;
        visteperioder::LaesRaekker(*m_database, edited.se_nr, edited.cpr_nr, aktuel, forrige);
    }
    catch (const platform::db::CDaoException&)
    {
        return false;
    }
    if (!aktuel || aktuel->id != bevaret->laest.raekke.id)
        return false;
    const std::vector<fletning::Modstrid> extraModstrider =
        CMedarbejdereExtraTabel::Modstrider(storedExtra, extra, extraNu);
    modstrider.insert(modstrider.end(), extraModstrider.begin(), extraModstrider.end());
    edited = std::move(rettet);
    extra = std::move(rettetExtra);
    m_laest = std::move(bevaret->laest);
    m_vist = std::move(bevaret->vist);
    m_gemtExtraNu = std::move(extraNu);
    m_aktuelRaekke = aktuel;
    m_aktuelAnsat = {edited.se_nr, edited.cpr_nr};
    return true;
}

bool CLoenVisning::GemExtra(const CMedarbejdereExtraData& laest, CMedarbejdereExtraData& extra,
                            std::string& modstrid)
{
    const CMedarbejdereExtraData rettet = extra;
    if (!m_extra->GemRettet(laest, extra, modstrid))
        return false;
    m_extraFlettet = !extra.IsEqual(rettet);
    return true;
}

bool CLoenVisning::AktuelSomVist(const CMedarbejderData& edited)
{
    // The view reads one employee at a time: a row known is only ever that employee's.
    if (!edited.nyeste || !m_aktuelRaekke
        || m_aktuelAnsat != std::pair{edited.se_nr, edited.cpr_nr})
        return true;
    std::optional<platform::db::VistRaekke> aktuel;
    std::optional<platform::db::VistRaekke> forrige;
    visteperioder::LaesRaekker(*m_database, edited.se_nr, edited.cpr_nr, aktuel, forrige);
    return aktuel && aktuel->id == m_aktuelRaekke->id;
}

bool CLoenVisning::GemSider(const std::function<bool()>& sidernesSkrivning, bool lukkes)
{
    const platform::db::CAendring aendringsnavn("CLoenVisning::GemSider", VistBlik());
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        if (sidernesSkrivning())
        {
            transaktion.Commit();
            return true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        // Told just below: the transaction is rolled back and nothing is stored.
    }
    VisFejl(lukkes ? kIkkeGemtLukkes : kIkkeGemt, skrivning);
    return false;
}

void CLoenVisning::VisLaesefejl(const std::string& cprNr, laesefejl::CKoersel& koersel) const
{
    platform::ui::Warning(laesefejl::KoerselTekst(
        platform::text::Format(kIkkeLaest, numre::FormatCprNr(cprNr).c_str()), koersel,
        m_database->GetDatabase(), {}));
}

void CLoenVisning::VisFejl(const std::string& fejl, const skrivefejl::CSkrivning& skrivning) const
{
    // The engine's cause, whatever it was (the lock of another workstation, a full disk, a
    // damaged page), once and at the end: the table's own message may have named it already.
    const std::string aarsag = skrivning.Aarsag();
    if (aarsag.empty())
    {
        platform::ui::Warning(fejl);
        return;
    }
    std::string tekst = fejl;
    if (const auto at = tekst.find("\n\n" + aarsag); at != std::string::npos)
        tekst.erase(at, aarsag.size() + 2);
    platform::ui::Warning(tekst + "\n\n" + aarsag);
}

bool CLoenVisning::AendretAndetSted() const
{
    return m_konflikt;
}

bool CLoenVisning::ErEfterDispositionsdato(const CMedarbejderData& record)
{
    return record.nyeste && record.dispdato.IsValid() && record.dispdato.GetOleDate() > 0
           && platform::clock::Today() > record.dispdato.DateOnly();
}

std::string CLoenVisning::Titel(const std::string& seNr, const CMedarbejderData& shown,
                                bool several)
{
    const std::string firma = CVirksomhedsdataTabel(m_database).GetVisningsnavn(seNr);
    if (!several && ErEfterDispositionsdato(shown))
        return "ADVARSEL: Evt. ændringer foretages efter dispositionsdatoen! - " + firma;
    return "Løn - " + firma;
}
