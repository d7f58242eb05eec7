/*
 * Fills and stores the choice of reporting company, kept in one pair of settings for LetLøn and
 * another for eIndkomst, with m_bLet choosing the pair. The constructor builds the company list
 * once, GetStartTekst finds the stored number in it, and Ok checks the input, writes the settings
 * and calls the save callback.
 */
#include "taxreport/CLetOpsaetning.h"

#include "data/CSettings.h"
#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "data/Tekster.h"

#include "platform/MessageHook.h"

#include <algorithm>

CLetOpsaetning::CLetOpsaetning(CLoenDatabase* database, CSettings* settings, bool bLet,
                               std::function<void()> gemIndstillinger)
    : m_settings(settings), m_bLet(bLet), m_gemIndstillinger(std::move(gemIndstillinger))
{
    const auto firmaer = LaesFirmaliste(database);
    // An unreadable list leaves the choices empty; Ok still takes a typed number.
    if (!firmaer)
        return;
    for (const FirmaNavn& firma : *firmaer)
        m_firmaer.push_back(numre::FormatSeNr(firma.seNr) + "  " + firma.navn);
    std::sort(m_firmaer.begin(), m_firmaer.end());
}

std::string CLetOpsaetning::GetStartTekst() const
{
    const std::string& seNr = m_bLet ? m_settings->sLetSeNr : m_settings->sEindkomstSeNr;
    const std::string vis = numre::FormatSeNr(seNr);
    // An empty prefix would match the first company, so it is ruled out first.
    if (!vis.empty())
        for (const std::string& firma : m_firmaer)
            if (firma.compare(0, vis.size(), vis) == 0)
                return firma;
    return seNr;
}

bool CLetOpsaetning::GetFlereFirmaer() const
{
    return m_bLet ? m_settings->bLetFlereFirmaer : m_settings->bEindkomstFlereFirmaer;
}

bool CLetOpsaetning::Ok(const std::string& tekst, bool flereFirmaer)
{
    std::string seNr = tekst;
    tekster::RemoveNonDigits(seNr);
    if (seNr.size() > 8)
        seNr.resize(8);
    if (seNr.size() != 8)
    {
        platform::ui::Message("SE-nummeret skal bestå af otte cifre!", platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error, "Fejl");
        return false;
    }
    std::string& gemtSe = m_bLet ? m_settings->sLetSeNr : m_settings->sEindkomstSeNr;
    bool& gemtFlag = m_bLet ? m_settings->bLetFlereFirmaer : m_settings->bEindkomstFlereFirmaer;
    // Unchanged values count as success without calling the save callback.
    if (gemtSe == seNr && gemtFlag == flereFirmaer)
        return true;
    gemtSe = seNr;
    gemtFlag = flereFirmaer;
    if (m_gemIndstillinger)
        m_gemIndstillinger();
    return true;
}
