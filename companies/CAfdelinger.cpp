#include "companies/CAfdelinger.h"

#include "data/Blik.h"
#include "data/CIndstillingsJournal.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "data/SkriveFejl.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <set>

namespace
{

using Stykke = CIndstillingsJournal::Stykke;

int LowestFreeNumber(const std::set<int>& brugt)
{
    int nr = 0;
    while (brugt.count(nr) != 0)
        ++nr;
    return nr;
}

} // namespace

CAfdelinger::CAfdelinger(CLoenDatabase* database, CSettings& settings, CSettingsStore& lager,
                         std::string seNr, Slags slags)
    : m_database(database), m_settings(settings), m_lager(lager), m_seNr(std::move(seNr)),
      m_slags(slags)
{
    if (m_lager.GetDatabase() == nullptr)
        m_lager.UseDatabase(m_database);
    Laes();
}

void CAfdelinger::Laes()
{
    m_slettede.clear();
    // This workstation's settings take in what other workstations stored meanwhile.
    (void)m_lager.Opdater(m_settings);
    // The look first, then the file with the rows not yet in it, as they stand now: a
    // change of an employee's number committed after the look refuses the store.
    m_vist = blik::Vis(m_database->GetDatabase(), [this] {
        std::vector<Post> poster;
        CIndstillingsAendring aendring(m_database, &m_settings, m_lager.FilePath());
        const CSettings* nu = aendring.Nu();
        const CFirmaSettings* firma = (nu != nullptr ? *nu : m_settings).FindFirma(m_seNr);
        if (firma == nullptr)
            return poster;
        const auto tag = [&poster](const auto& liste) {
            for (const auto& entry : liste)
                poster.push_back({entry->id, entry->navn, entry->navn});
        };
        if (m_slags == Slags::Afdeling)
            tag(firma->afdelinger);
        else
            tag(firma->persgrupper);
        return poster;
    });
}

std::size_t CAfdelinger::Ny()
{
    // A number deleted since the last store stays unused until then: the employees still
    // carry it until the store moves them.
    std::set<int> brugt;
    for (const Post& p : m_vist.data)
        brugt.insert(p.nr);
    for (const Slettet& s : m_slettede)
        brugt.insert(s.nr);
    m_vist.data.push_back({LowestFreeNumber(brugt),
                        m_slags == Slags::Afdeling ? "Ny afdeling" : "Ny personalegruppe",
                        std::nullopt});
    return m_vist.data.size() - 1;
}

bool CAfdelinger::Omdoeb(std::size_t pos, const std::string& navn)
{
    std::string& gammel = m_vist.data.at(pos).navn;
    if (gammel == navn)
        return false;
    gammel = navn;
    return true;
}

void CAfdelinger::Slet(std::size_t pos)
{
    const Post post = m_vist.data.at(pos);
    // A new entry never stored leaves nothing behind.
    if (post.laest)
        m_slettede.push_back({post.nr, post.navn, *post.laest});
    m_vist.data.erase(m_vist.data.begin() + static_cast<long>(pos));
}

std::string CAfdelinger::Afvisning(const std::string& vist, const std::string& nu,
                                   const std::optional<std::string>& nyt) const
{
    const bool afdeling = m_slags == Slags::Afdeling;
    std::string tekst = afdeling ? "Afdelingen" : "Personalegruppen";
    tekst += " \"" + vist + "\" ";
    if (nu.empty())
        tekst += "er slettet fra en anden arbejdsstation, efter at den blev vist. ";
    else
        tekst += platform::text::Format(
            "er ændret fra en anden arbejdsstation, efter at den blev vist, og hedder nu "
            "\"%s\". ",
            nu.substr(1).c_str());
    return tekst + (nyt ? platform::text::Format("Den er ikke omdøbt til \"%s\".\n", nyt->c_str())
                        : std::string(nu.empty() ? "\n" : "Den er ikke slettet.\n"));
}

lagring::Udfald CAfdelinger::Gem()
{
    const platform::db::CAendring aendringsnavn("CAfdelinger::Gem", m_vist.blik);
    const bool afdeling = m_slags == Slags::Afdeling;
    const Stykke art = afdeling ? Stykke::Afdeling : Stykke::Personalegruppe;
    bool aendret = !m_slettede.empty();
    for (const Post& p : m_vist.data)
        aendret = aendret || !p.laest || p.navn != *p.laest;
    if (!aendret)
        return lagring::Udfald::Gemt;

    std::string afvist;
    bool skrevet = false;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    const auto gem = [&]() -> bool {
        // The employees and the settings' entries change in one transaction; under its
        // write lock no other workstation's change of them commits between the check
        // against the settings as they are now and the write.
        platform::db::CTransaction transaction(m_database->GetDatabase());
        CIndstillingsAendring aendring(m_database, &m_settings, m_lager.FilePath());
        const CSettings* nu = aendring.Nu();
        if (nu == nullptr)
            return false;
        const auto vaerdi = [&](int nr) {
            return CIndstillingsJournal::Vaerdi(*nu, {0, m_seNr, static_cast<int>(art), nr, {},
                                                      {}});
        };
        std::set<int> brugt;
        if (const CFirmaSettings* firma = nu->FindFirma(m_seNr))
        {
            if (afdeling)
                for (const auto& entry : firma->afdelinger)
                    brugt.insert(entry->id);
            else
                for (const auto& entry : firma->persgrupper)
                    brugt.insert(entry->id);
        }
        CMedarbejdereTabel tabel(m_database);
        const char* sql = afdeling
                              ? "update %s set afdeling = -1 where afdeling = ? and se_nr = ?"
                              : "update %s set persgrp = -1 where persgrp = ? and se_nr = ?";
        for (const Slettet& s : m_slettede)
        {
            brugt.insert(s.nr);
            // Another workstation's entry under the number keeps it, and its rows.
            const std::string nr = vaerdi(s.nr);
            if (nr != CIndstillingsJournal::Navn(s.laest))
            {
                afvist += Afvisning(s.navn, nr, std::nullopt);
                continue;
            }
            m_database->GetDatabase().Execute(tabel.TableSql(sql),
                                              {static_cast<long>(s.nr), m_seNr});
            if (!aendring.SaetNavn(art, m_seNr, s.nr, std::nullopt))
                return false;
            skrevet = true;
        }
        for (const Post& p : m_vist.data)
        {
            if (!p.laest || p.navn == *p.laest)
                continue;
            const std::string nr = vaerdi(p.nr);
            if (nr != CIndstillingsJournal::Navn(*p.laest))
            {
                afvist += Afvisning(*p.laest, nr, p.navn);
                continue;
            }
            if (!aendring.SaetNavn(art, m_seNr, p.nr, p.navn))
                return false;
            skrevet = true;
        }
        for (const Post& p : m_vist.data)
        {
            if (p.laest)
                continue;
            // Two workstations' new entries stay two: a number another has taken meanwhile
            // gives this one the lowest free.
            const int nr = brugt.count(p.nr) == 0 ? p.nr : LowestFreeNumber(brugt);
            brugt.insert(nr);
            if (!aendring.SaetNavn(art, m_seNr, nr, p.navn))
                return false;
            skrevet = true;
        }
        transaction.Commit();
        return true;
    };
    bool gjort = false;
    try
    {
        gjort = gem();
    }
    catch (const platform::db::CDaoException&)
    {
        gjort = false;
    }
    const char* vises = afdeling ? "Afdelingerne vises nu, som de er gemt."
                                 : "Personalegrupperne vises nu, som de er gemt.";
    if (!gjort && skrivning.Afvist())
    {
        // An employee it moves was changed elsewhere after the dialog read the entries:
        // nothing is stored, and the dialog shows what is stored now.
        Laes();
        platform::ui::Warning(skrivning.Tekst("Ændringerne er ikke gemt.") + "\n" + vises);
        return lagring::Udfald::Afvist;
    }
    if (!gjort)
    {
        platform::ui::Message(skrivning.Tekst("Ændringerne kunne ikke gemmes, og intet er "
                                              "gemt. Prøv igen, eller tryk Escape for at "
                                              "fortryde dem."),
                              platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
        return lagring::Udfald::Fejlet;
    }
    // The change is made: a file that cannot be written now is told by the store, and the
    // next save, at the latest the next start's, writes it.
    if (skrevet)
        (void)m_lager.Save(m_settings);
    Laes();
    if (afvist.empty())
        return lagring::Udfald::Gemt;
    platform::ui::Warning(afvist + vises);
    return lagring::Udfald::Afvist;
}
