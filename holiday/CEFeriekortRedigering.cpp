#include "holiday/CEFeriekortRedigering.h"

#include "data/Blik.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoDatabase.h"

CEFeriekortRedigering::CEFeriekortRedigering(CLoenDatabase* database, const CSettings& settings,
                                             std::string cprNr, std::string seNr, int aar)
    : m_database(database), m_cprNr(std::move(cprNr)), m_seNr(std::move(seNr)), m_aar(aar),
      m_beregner(database, settings)
{
    m_laest.raekke.cpr_nr = m_cprNr;
    m_laest.raekke.se_nr = m_seNr;
    m_laest.raekke.aar = m_aar;
}

void CEFeriekortRedigering::Aabn()
{
    m_beregner.SetKey(m_cprNr, m_seNr, m_aar);
    m_laest.blik = blik::Laes(m_database->GetDatabase());
    if (m_beregner.Load(m_laest.raekke))
        return;
    // A stored card that could not be read (told by the table) is not replaced by a new one.
    if (m_beregner.Laesefejl())
        return;
    m_beregner.Compute(m_laest.raekke);
    // A card computed from some of the rows is shown, said to be short, and not stored.
    if (m_beregner.Laesefejl())
    {
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
        return;
    }
    // A card that could not be stored is shown, said to be not stored.
    if (!m_beregner.Save(m_laest.raekke, true))
    {
        platform::ui::Warning("Feriekortet kunne ikke gemmes i databasen. Det viste feriekort er "
                              "ikke gemt.");
        return;
    }
    // Read back, so that the card has the id of its new row; without it a change cannot be
    // stored over the row.
    m_laest.blik = blik::Laes(m_database->GetDatabase());
    if (!m_beregner.Load(m_laest.raekke))
        platform::ui::Warning("Feriekortet er gemt, men kunne ikke læses igen. Luk vinduet og "
                              "åbn feriekortet igen, før det ændres.");
}

std::string CEFeriekortRedigering::Titel()
{
    // Without the current row (none, or told by the table) the title has no name.
    CMedarbejderData m;
    if (!CMedarbejdereTabel(m_database).ReadCurrent(m_seNr, m_cprNr, m))
        m.navn.clear();
    return "eFeriekort for " + numre::FormatCprNr(m_cprNr) + " " + m.navn;
}

bool CEFeriekortRedigering::Redigerbar()
{
    CMedarbejdereExtraData extra;
    return CMedarbejdereExtraTabel(m_database).ReadCurrent(m_seNr, m_cprNr, extra) &&
           extra.feriepengeUdbetaler == "acf";
}

bool CEFeriekortRedigering::HentData()
{
    if (platform::ui::Message("Overskriv data i dette feriekort?",
                              platform::ui::Buttons::YesNoCancel, platform::ui::Icon::Warning,
                              "Advarsel", platform::ui::Default::No) != platform::ui::Answer::Yes)
        return false;
    CEFeriekortData frisk = m_laest.raekke;
    m_beregner.Compute(frisk);
    if (m_beregner.Laesefejl())
    {
        // The stored card stays, on screen too.
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
        return false;
    }
    // A card that cannot be stored is not fetched: the dialog keeps what it showed.
    if (!GemOver(frisk))
        return false;
    m_laest.raekke = frisk;
    return true;
}

bool CEFeriekortRedigering::Gem(double feriedage, double netto)
{
    CEFeriekortData kort = m_laest.raekke;
    kort.Feriedage_ialt = feriedage;
    kort.Netto_feriepenge_beloeb = netto;
    // Every amount is stored as the field shows it: with two decimals.
    for (double* beloeb :
         {&kort.Ferieberettiget_loen_beloeb, &kort.Feriedage_ialt, &kort.Feriegodtgoerelse_procent,
          &kort.Sygeferiegodtgoerelse_beloeb, &kort.Feriepenge_pr_dag_beloeb,
          &kort.Feriegodtgoerelse_ialt_beloeb, &kort.Afregnet_AMbidrag_beloeb,
          &kort.Skattegrundlag_Feriegodtgoerelse_beloeb, &kort.Afregnet_Askat_beloeb,
          &kort.Netto_feriepenge_beloeb, &kort.SH_Fritvalgoverskud_beloeb, &kort.AMbidrag_beloeb,
          &kort.Skattegrundlag_SH_Fritvalg_beloeb, &kort.Askat_beloeb,
          &kort.SH_Fritvalgoverskud_netto_beloeb})
        *beloeb = Laes(Vis(*beloeb));
    kort.Netto_til_ferie_ialt_beloeb =
        Laes(Vis(kort.Netto_feriepenge_beloeb + kort.SH_Fritvalgoverskud_netto_beloeb));
    if (!GemOver(kort))
        return false;
    m_laest.raekke = kort;
    return true;
}

bool CEFeriekortRedigering::GemOver(const CEFeriekortData& kort)
{
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool aendret = false;
    if (m_beregner.Save(kort, false, &m_laest, &aendret))
        return true;
    platform::ui::Warning(
        aendret ? "Feriekortet er blevet ændret fra en anden arbejdsstation, efter at det blev "
                  "vist. Det er ikke gemt herfra; luk vinduet og åbn feriekortet igen."
                : skrivning.Tekst("Feriekortet kunne ikke gemmes. Det er måske slettet af en "
                                  "anden bruger; luk vinduet og åbn feriekortet igen."));
    return false;
}

std::string CEFeriekortRedigering::Omformater(const std::string& tekst)
{
    return Vis(Laes(tekst));
}

std::string CEFeriekortRedigering::Vis(double beloeb)
{
    return CBeloebFormat().Format(beloeb);
}

double CEFeriekortRedigering::Laes(const std::string& tekst)
{
    return CBeloebFormat().Parse(tekst);
}
