#include "companies/CAfdelinger.h"

#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "data/SettingsFletning.h"
#include "data/SkriveFejl.h"
#include "platform/Text.h"
#include "platform/MessageHook.h"

#include "data/CMedarbejdereTabel.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <set>

namespace
{

template <class T>
int LowestFreeNumber(const CSettingsListe<T>& liste, std::set<int> brugt)
{
    for (const auto& entry : liste)
        brugt.insert(entry->id);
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
    m_lager.HentGrupper(m_settings, m_seNr);
}

CFirmaSettings* CAfdelinger::Firma() const
{
    return m_settings.FindFirma(m_seNr);
}

std::size_t CAfdelinger::Count() const
{
    const CFirmaSettings* firma = Firma();
    if (firma == nullptr)
        return 0;
    return m_slags == Slags::Afdeling ? firma->afdelinger.size() : firma->persgrupper.size();
}

const std::string& CAfdelinger::GetNavn(std::size_t pos) const
{
    return m_slags == Slags::Afdeling ? Firma()->afdelinger.at(pos)->navn
                                      : Firma()->persgrupper.at(pos)->navn;
}

int CAfdelinger::GetNummer(std::size_t pos) const
{
    return m_slags == Slags::Afdeling ? Firma()->afdelinger.at(pos)->id
                                      : Firma()->persgrupper.at(pos)->id;
}

std::size_t CAfdelinger::Ny()
{
    // A number deleted since the last store stays unused until then: an entry made under it
    // would count in the file as the deleted one renamed.
    std::set<int> slettede;
    for (const Slettet& s : m_slettede)
        slettede.insert(s.nr);
    CFirmaSettings& firma = *Firma();
    if (m_slags == Slags::Afdeling)
    {
        const int nr = LowestFreeNumber(firma.afdelinger, slettede);
        firma.afdelinger.push_back(std::make_unique<CAfdSettings>(nr, "Ny afdeling"));
        return firma.afdelinger.size() - 1;
    }
    const int nr = LowestFreeNumber(firma.persgrupper, slettede);
    firma.persgrupper.push_back(std::make_unique<CPersGrpSettings>(nr, "Ny personalegruppe"));
    return firma.persgrupper.size() - 1;
}

bool CAfdelinger::Omdoeb(std::size_t pos, const std::string& navn)
{
    std::string& gammel = m_slags == Slags::Afdeling ? Firma()->afdelinger.at(pos)->navn
                                                     : Firma()->persgrupper.at(pos)->navn;
    if (gammel == navn)
        return false;
    gammel = navn;
    return true;
}

void CAfdelinger::Slet(std::size_t pos)
{
    const int nr = GetNummer(pos);
    m_slettede.push_back({nr, GetNavn(pos)});
    CFirmaSettings& firma = *Firma();
    if (m_slags == Slags::Afdeling)
    {
        auto& mappings = firma.bogfafdkntnumre;
        mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                      [nr](const auto& m) { return m->iAfdID == nr; }),
                       mappings.end());
        firma.afdelinger.erase(firma.afdelinger.begin() + static_cast<long>(pos));
    }
    else
    {
        firma.persgrupper.erase(firma.persgrupper.begin() + static_cast<long>(pos));
    }
}

std::string CAfdelinger::Afvisninger(const CSettings& nu, const CSettings& foer) const
{
    const bool afdeling = m_slags == Slags::Afdeling;
    const CFirmaSettings* her = Firma();
    if (her == nullptr)
        return {};
    std::string tekst;
    for (const settingsfletning::Afvisning& a : settingsfletning::Afvisninger(
             nu.FindFirma(m_seNr), foer.FindFirma(m_seNr), *her, afdeling))
    {
        // The name the user saw: for a delete, the name the entry had then.
        std::string vist = a.laest;
        for (const Slettet& s : m_slettede)
            if (s.nr == a.nr)
                vist = s.navn;
        tekst += platform::text::Format(
            afdeling ? "Afdelingen \"%s\" er ændret fra en anden arbejdsstation, efter at den "
                       "blev vist, og hedder nu \"%s\". "
                     : "Personalegruppen \"%s\" er ændret fra en anden arbejdsstation, efter at "
                       "den blev vist, og hedder nu \"%s\". ",
            vist.c_str(), a.andet.c_str());
        tekst += a.her ? platform::text::Format("Den er ikke omdøbt til \"%s\".\n",
                                                a.her->c_str())
                       : std::string("Den er ikke slettet.\n");
    }
    if (tekst.empty())
        return {};
    return tekst + (afdeling ? "Afdelingerne vises nu, som de er gemt."
                             : "Personalegrupperne vises nu, som de er gemt.");
}

lagring::Udfald CAfdelinger::Gem()
{
    const platform::db::CAendring aendringsnavn("CAfdelinger::Gem");
    const bool afdeling = m_slags == Slags::Afdeling;
    std::string afvist;
    // Under the settings file's lock, so that no other workstation stores its entries
    // between the check and the write.
    const bool gemt = m_lager.Save(m_settings, [&](const CSettings* nu, const CSettings* foer) {
        std::vector<int> numre;
        for (const Slettet& s : m_slettede)
        {
            // The rows of a number another workstation has given an entry of its own keep
            // it; without a file to compare with, every deleted number's rows move.
            if (nu != nullptr && settingsfletning::AndetNavn(nu->FindFirma(m_seNr),
                                                             foer->FindFirma(m_seNr), afdeling,
                                                             s.nr))
                continue;
            numre.push_back(s.nr);
        }
        if (nu != nullptr)
            afvist = Afvisninger(*nu, *foer);
        if (numre.empty())
            return true;
        CMedarbejdereTabel tabel(m_database);
        const char* sql = afdeling
                              ? "update %s set afdeling = -1 where afdeling = ? and se_nr = ?"
                              : "update %s set persgrp = -1 where persgrp = ? and se_nr = ?";
        const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
        try
        {
            platform::db::CTransaction transaction(m_database->GetDatabase());
            // Run directly: the failure is told below, with its cause, in place of the
            // statement's text.
            for (int nr : numre)
                m_database->GetDatabase().Execute(tabel.TableSql(sql),
                                                  {static_cast<long>(nr), m_seNr});
            transaction.Commit();
        }
        catch (const platform::db::CDaoException&)
        {
            platform::ui::Message(skrivning.Tekst("Medarbejderne kunne ikke flyttes, og intet er "
                                                  "gemt. Prøv igen, eller tryk Escape for at "
                                                  "fortryde sletningen."),
                                  platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
            return false;
        }
        return true;
    });
    if (!gemt)
        return lagring::Udfald::Fejlet;
    m_slettede.clear();
    if (afvist.empty())
        return lagring::Udfald::Gemt;
    m_lager.HentGrupper(m_settings, m_seNr);
    platform::ui::Warning(afvist);
    return lagring::Udfald::Afvist;
}
