#include "companies/CAfdelinger.h"

#include "data/SkriveFejl.h"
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
int LowestFreeNumber(const CSettingsListe<T>& liste)
{
    std::set<int> brugt;
    for (const auto& entry : liste)
        brugt.insert(entry->id);
    int nr = 0;
    while (brugt.count(nr) != 0)
        ++nr;
    return nr;
}

} // namespace

CAfdelinger::CAfdelinger(CLoenDatabase* database, CFirmaSettings* firma, std::string seNr,
                         Slags slags)
    : m_database(database), m_firma(firma), m_seNr(std::move(seNr)), m_slags(slags)
{
}

std::size_t CAfdelinger::Count() const
{
    if (m_firma == nullptr)
        return 0;
    return m_slags == Slags::Afdeling ? m_firma->afdelinger.size() : m_firma->persgrupper.size();
}

const std::string& CAfdelinger::GetNavn(std::size_t pos) const
{
    return m_slags == Slags::Afdeling ? m_firma->afdelinger.at(pos)->navn
                                      : m_firma->persgrupper.at(pos)->navn;
}

int CAfdelinger::GetNummer(std::size_t pos) const
{
    return m_slags == Slags::Afdeling ? m_firma->afdelinger.at(pos)->id
                                      : m_firma->persgrupper.at(pos)->id;
}

std::size_t CAfdelinger::Ny()
{
    if (m_slags == Slags::Afdeling)
    {
        const int nr = LowestFreeNumber(m_firma->afdelinger);
        m_firma->afdelinger.push_back(std::make_unique<CAfdSettings>(nr, "Ny afdeling"));
        return m_firma->afdelinger.size() - 1;
    }
    const int nr = LowestFreeNumber(m_firma->persgrupper);
    m_firma->persgrupper.push_back(std::make_unique<CPersGrpSettings>(nr, "Ny personalegruppe"));
    return m_firma->persgrupper.size() - 1;
}

bool CAfdelinger::Omdoeb(std::size_t pos, const std::string& navn)
{
    std::string& gammel = m_slags == Slags::Afdeling ? m_firma->afdelinger.at(pos)->navn
                                                     : m_firma->persgrupper.at(pos)->navn;
    if (gammel == navn)
        return false;
    gammel = navn;
    return true;
}

void CAfdelinger::Slet(std::size_t pos)
{
    const int nr = GetNummer(pos);
    m_slettede.push_back(nr);
    if (m_slags == Slags::Afdeling)
    {
        auto& mappings = m_firma->bogfafdkntnumre;
        mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                      [nr](const auto& m) { return m->iAfdID == nr; }),
                       mappings.end());
        m_firma->afdelinger.erase(m_firma->afdelinger.begin() + static_cast<long>(pos));
    }
    else
    {
        m_firma->persgrupper.erase(m_firma->persgrupper.begin() + static_cast<long>(pos));
    }
}

bool CAfdelinger::FlytRaekker()
{
    const platform::db::CAendring aendringsnavn("CAfdelinger::FlytRaekker");
    if (m_slettede.empty())
        return true;
    CMedarbejdereTabel tabel(m_database);
    const char* sql = m_slags == Slags::Afdeling
                          ? "update %s set afdeling = -1 where afdeling = ? and se_nr = ?"
                          : "update %s set persgrp = -1 where persgrp = ? and se_nr = ?";
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        // Run directly: the failure is told below, with its cause, in place of the
        // statement's text.
        for (int nr : m_slettede)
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
    m_slettede.clear();
    return true;
}
