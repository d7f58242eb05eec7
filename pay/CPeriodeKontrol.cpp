#include "pay/CPeriodeKontrol.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"
#include "pay/NyPeriodeFerie.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <optional>

using platform::CDateTime;

namespace
{
Loenperiode PeriodeAf(const CMedarbejderData& m)
{
    return {m.startdato, m.slutdato, m.dispdato};
}
} // namespace

CPeriodeKontrol::CPeriodeKontrol(CLoenDatabase* database, const CSettings& settings)
    : m_database(database),
      m_settings(settings),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)),
      m_tfLaes(std::make_unique<CTillaegFradragTabel>(database)),
      m_tfSkriv(std::make_unique<CTillaegFradragTabel>(database)),
      m_beregner(std::make_unique<CLoenBeregner>(m_tfLaes.get(), database, settings))
{
}

CPeriodeKontrol::~CPeriodeKontrol() = default;

CPeriodeKontrol::Lukning CPeriodeKontrol::ClosePeriod(const std::string& cprNr,
                                                      const std::string& seNr,
                                                      const Loenperiode& periode,
                                                      const VistePerioder* vist,
                                                      const std::string& navn,
                                                      const platform::db::Stand* blik)
{
    // A run's close acts under the look of the list the user chose the period from; any
    // other under the look of the change around it, if any.
    const platform::db::CAendring aendringsnavn(
        "CPeriodeKontrol::ClosePeriod",
        blik != nullptr ? *blik : platform::db::Stand(platform::db::AktueltBlik()));
    const std::string fejl =
        platform::text::Format("Perioden for %s kunne ikke afsluttes. Intet er ændret.",
                               numre::FormatCprNr(cprNr).c_str());
    Lukning lukning = Lukning::Fejlet;
    // The last attempt's engine failures, for a cause that does not meet every write.
    std::optional<skrivefejl::CSkrivning> skrivning;
    const skrivefejl::Udfald udfald = skrivefejl::ForsoegIgen(*m_database, fejl, [&] {
        skrivning.emplace(m_database->GetDatabase());
        const unsigned long foer = m_database->GetDatabase().ReadFailureCount();
        try
        {
            platform::db::CTransaction transaktion(m_database->GetDatabase());
            lukning = Close(cprNr, seNr, periode, vist, blik);
            // A read that failed, also one passed over on the way, would book the period
            // from rows that are missing: the employee is left as it was.
            // A lock held by another copy meets every employee: that is asked about once.
            if (m_database->GetDatabase().ReadFailureCount() != foer
                && !laesefejl::Laast(m_database->GetDatabase()))
                lukning = Lukning::IkkeLaest;
            if (lukning == Lukning::Lukket)
                transaktion.Commit();
        }
        catch (const platform::db::CAndenArbejdsstation&)
        {
            // A row the close writes was changed elsewhere after the look: nothing is
            // written, as for a period changed elsewhere.
            lukning = Lukning::AndenPeriode;
        }
        catch (const platform::db::CDaoException&)
        {
            lukning = Lukning::Fejlet;
        }
        // A failed read is not tried again: the run goes on with the next employee.
        return lukning != Lukning::Fejlet;
    });
    m_afbrudt = udfald == skrivefejl::Udfald::Afbrudt;
    if (udfald == skrivefejl::Udfald::Fejlet)
        platform::ui::Warning(skrivning->Tekst(fejl));
    if (lukning == Lukning::IkkeLaest)
        laesefejl::MeldTekst(m_database->GetDatabase(),
                             fejl + "\n\n" + laesefejl::Aarsag(m_database->GetDatabase()));
    if (vist != nullptr && udfald == skrivefejl::Udfald::Gjort)
    {
        const std::string hvem = navn.empty() ? numre::FormatCprNr(cprNr)
                                              : navn + " (" + numre::FormatCprNr(cprNr) + ")";
        if (lukning == Lukning::Borte)
            platform::ui::Message(hvem + " findes ikke længere (slettet fra en anden "
                                         "arbejdsstation). Perioden er ikke afsluttet.",
                                  platform::ui::Buttons::Ok, platform::ui::Icon::Warning,
                                  "Advarsel!");
        else if (lukning == Lukning::AndenPeriode)
            platform::ui::Message(hvem + ": perioden er allerede afsluttet eller ændret fra en "
                                         "anden arbejdsstation og er ikke afsluttet her.\n\nDe "
                                         "aktuelle data vises nu.",
                                  platform::ui::Buttons::Ok, platform::ui::Icon::Warning,
                                  "Advarsel!");
    }
    return udfald == skrivefejl::Udfald::Gjort ? lukning : Lukning::Fejlet;
}

CPeriodeKontrol::Lukning CPeriodeKontrol::Close(const std::string& cprNr,
                                                const std::string& seNr,
                                                const Loenperiode& periode,
                                                const VistePerioder* vist,
                                                const platform::db::Stand* blik)
{
    // Read under the write lock: only the period the user chose is closed, never one that
    // another copy of the program has started since.
    // A read that fails is turned into IkkeLaest by the caller.
    CMedarbejderData r;
    if (!m_medarbejdere->ReadCurrent(seNr, cprNr, r))
        return Lukning::Borte;
    if (r.startdato.GetOleDate() == 0 || !(PeriodeAf(r) == periode))
        return Lukning::AndenPeriode;
    if (vist
        && visteperioder::Tjek(*m_database, seNr, cprNr, *vist) != platform::db::Syn::Som)
        return Lukning::AndenPeriode;
    // A run closes what its list showed, and what this workstation alone made or changed
    // since: never an employee another workstation changed anything under after the look.
    if (blik
        && platform::db::AndreHarAendret(m_database->GetDatabase(), *blik,
                                         {platform::db::Omfang::Ansat(seNr, cprNr)}))
        return Lukning::AndenPeriode;
    if (!nyperiodeferie::GemSaldo(m_database, r))
        return Lukning::Fejlet;
    if (!m_beregner->Compute(r, nullptr, nullptr))
        return Lukning::IkkeLaest;
    r.nyeste = false;
    if (!m_medarbejdere->Save(r, false))
        return Lukning::Fejlet;

    CMedarbejdereExtraData extra;
    if (m_extra->ReadCurrent(seNr, cprNr, extra))
    {
        extra.nyeste = false;
        if (!m_extra->Save(extra, false))
            return Lukning::Fejlet;
    }
    else
        extra.SetFromMedarbejder(r);

    // The fixed lines go on into the coming period, which has no dates yet.
    std::vector<CTillaegFradragData> linjer;
    std::vector<CTillaegFradragData> faste;
    if (!m_tfLaes->ReadPeriod(r.cpr_nr, seNr, r.slutdato, linjer))
        return Lukning::IkkeLaest;
    for (CTillaegFradragData linje : linjer)
    {
        if (!linje.bFast)
            continue;
        linje.startdato = CDateTime(0.0);
        linje.slutdato = CDateTime(0.0);
        if (!m_tfSkriv->WriteRow(linje, true))
            return Lukning::Fejlet;
        faste.push_back(linje);
    }

    r.startdato = r.slutdato = r.dispdato = CDateTime(0.0);
    r.bset = true;
    r.negativ_lqn = r.udbetaling < 0 ? -r.udbetaling : 0.0;
    r.glFeriepes = 0;
    r.glAtp = 0;
    m_medarbejdere->RollTilDato(r);
    r.sh_ubeskat_til_beskat = 0;
    r.sh_beskat_til_udbetaling = 0;
    r.fv_ubeskat_til_beskat = 0;
    r.fv_beskat_til_udbetaling = 0;
    r.kapital_firma = 0;
    r.pens_firma = 0;
    r.amp_firma = 0;
    // The new row is calculated with its own extra record, not the booked one, and with
    // the carried lines (stored as lines of a period without dates).
    extra.startdato = extra.slutdato = extra.dispdato = CDateTime(0.0);
    extra.betalteFerieDage = 0;
    extra.nyeste = true;
    if (!m_beregner->Compute(r, &faste, nullptr, extra))
        return Lukning::IkkeLaest;
    r.nyeste = true;
    return m_medarbejdere->Save(r, true) && m_extra->Save(extra, true) ? Lukning::Lukket
                                                                       : Lukning::Fejlet;
}

bool CPeriodeKontrol::AcceptChanges(const std::string& cprNr, const std::string& seNr,
                                    IPeriodeDialoger& dialoger)
{
    CMedarbejderData current;
    if (!m_medarbejdere->ReadCurrentStored(seNr, cprNr, {"navn", "dispdato"}, current)
        || current.startdato.GetOleDate() == 0)
        return true;
    return AcceptChanges(current, dialoger);
}

bool CPeriodeKontrol::AcceptChanges(const CMedarbejderData& current, IPeriodeDialoger& dialoger)
{
    if (!m_liste)
        m_liste = std::make_unique<CAendringsliste>(m_database, m_settings);
    CAendringsLinjer rows;
    m_liste->CompareWithPrevious(current, rows);
    return !HasPeriodChanges(rows) || dialoger.ShowAendringer(current, rows, false);
}

void CPeriodeKontrol::NewPeriodForEmployees(const std::vector<std::string>& cprNumre,
                                            bool several, const std::string& seNr,
                                            IPeriodeDialoger& dialoger)
{
    if (cprNumre.empty())
        return;
    if (!several)
    {
        CMedarbejderData seneste;
        Loenperiode periode{CDateTime(0.0), CDateTime(0.0), CDateTime(0.0)};
        if (m_medarbejdere->ReadLatest(seNr, cprNumre.front(), seneste))
            periode = PeriodeAf(seneste);
        dialoger.ShowNyLoenperiode(seNr, cprNumre, periode);
        return;
    }

    // One dialog per group with the same latest period and the same pay period type: the
    // dialog proposes the next period by the type, so a 14-day and a monthly employee never
    // share one proposal.
    struct Noegle
    {
        Loenperiode periode;
        int afloenPeriode = 0;
        bool operator==(const Noegle& o) const
        {
            return periode == o.periode && afloenPeriode == o.afloenPeriode;
        }
    };
    std::vector<Noegle> noegler;
    std::vector<Noegle> perioder;
    // Whether the current row has a period whose changes are to be accepted.
    std::vector<bool> dateret;
    // The grouping needs the dates and the pay period type only.
    for (const std::string& cpr : cprNumre)
    {
        CMedarbejderData seneste;
        if (!m_medarbejdere->ReadLatestStored(
                seNr, cpr, {"startdato", "slutdato", "dispdato", "afloen_periode"}, seneste))
            return;
        perioder.push_back({PeriodeAf(seneste), seneste.afloen_periode});
        // ReadLatest gives the current row (nyeste) itself when it is dated.
        dateret.push_back(seneste.nyeste && seneste.startdato.GetOleDate() != 0);
        if (std::find(noegler.begin(), noegler.end(), perioder.back()) == noegler.end())
            noegler.push_back(perioder.back());
    }
    for (const Noegle& noegle : noegler)
    {
        std::vector<std::string> gruppe;
        for (std::size_t i = 0; i < cprNumre.size(); ++i)
        {
            if (!(perioder[i] == noegle))
                continue;
            // The newest row is read again only where its changes are to be accepted: what
            // the change list and its dialog show of it.
            if (dateret[i])
            {
                CMedarbejderData seneste;
                if (!m_medarbejdere->ReadLatestStored(seNr, cprNumre[i], {"navn", "dispdato"},
                                                      seneste)
                    || !AcceptChanges(seneste, dialoger))
                    return;
            }
            gruppe.push_back(cprNumre[i]);
        }
        dialoger.ShowNyLoenperiode(seNr, gruppe, noegle.periode);
    }
}
