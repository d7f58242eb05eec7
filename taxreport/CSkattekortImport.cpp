#include "taxreport/CSkattekortImport.h"

#include "taxreport/SkattekortFil.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "employees/CSkattekortTabel.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

namespace text = platform::text;
namespace ui = platform::ui;

CSkattekortImport::CSkattekortImport(CLoenDatabase* database, VaelgKort vaelg)
    : m_database(database), m_vaelg(std::move(vaelg))
{
}

bool CSkattekortImport::Importer(const std::filesystem::path& path)
{
    m_taelling = {};
    m_opsummering.clear();
    const auto bytes = platform::file::ReadAll(path);
    if (!bytes)
    {
        ui::Message(text::Format("Filen %s kunne ikke åbnes.", path.string().c_str()),
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    const skattekortfil::Resultat fil = skattekortfil::Laes(*bytes);
    if (!fil.gyldig)
    {
        ui::Message("Filen indeholder ikke skattekort", ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }

    CSkattekortTabel skattekort(m_database);
    CMedarbejdereTabel medarbejdere(m_database);
    CBeloebFormat format;
    Taelling& t = m_taelling;
    std::vector<CSkattekortData> liste;
    for (const CSkattekortData& kort : fil.kort)
    {
        CSkattekortData gemt;
        if (!skattekort.FindByDate(kort.se_nr, kort.cpr_nr, kort.dato, gemt))
        {
            ++t.nye;
            liste.push_back(kort);
            continue;
        }
        if (gemt.Equals(kort))
        {
            ++t.identiske;
            continue;
        }
        ++t.opdaterede;
        if (gemt.frikort != kort.frikort)
        {
            CMedarbejderData m;
            medarbejdere.ReadCurrent(kort.se_nr, kort.cpr_nr, m);
            const std::string spoergsmaal = text::Format(
                "SE-nr: %s\nCPR-nr: %s  %s\n\nDet eksisterende skattekort indeholder et (måske "
                "nedskrevet) frikort på kr. %s\nSkal det nye skattekort med frikort på kr. %s "
                "indlæses?",
                CVaerktoej::FormatSeNr(kort.se_nr).c_str(),
                CVaerktoej::FormatCprNr(kort.cpr_nr).c_str(), m.navn.c_str(),
                format.FormatNoZeroDecimals(gemt.frikort).c_str(),
                format.FormatNoZeroDecimals(kort.frikort).c_str());
            if (ui::Message(spoergsmaal, ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel") !=
                ui::Answer::Yes)
            {
                ++t.ignorerede;
                --t.opdaterede;
                continue;
            }
        }
        liste.push_back(kort);
    }

    if (!liste.empty())
    {
        std::vector<bool> flag;
        if (!m_vaelg || !m_vaelg(liste, flag))
            return false;
        for (std::size_t i = 0; i < liste.size(); ++i)
        {
            const CSkattekortData& kort = liste[i];
            if (i >= flag.size() || !flag[i])
            {
                // A card not taken over counts as ignored, a new one too.
                ++t.ignorerede;
                --t.opdaterede;
                continue;
            }
            skattekort.WriteCard(kort, false);
            CMedarbejderData m;
            if (medarbejdere.ReadCurrent(kort.se_nr, kort.cpr_nr, m))
                (void)medarbejdere.Save(m, false);
            skattekort.ExecuteSql(
                skattekort.TableSql("delete from %s where se_nr = ? and cpr_nr = ? and dato >= ? "
                                    "and lbnr < ?"),
                {kort.se_nr, kort.cpr_nr, kort.dato, static_cast<int>(kort.lbnr)});
        }
    }

    t.afviste = static_cast<int>(fil.afviste.size());
    if (t.ignorerede == 0)
        m_opsummering = text::Format(
            "Filen indeholdt %d skattekort:\n\n%d nye skattekort er oprettet i Mirvandtal\n%d "
            "skattekort er opdateret med nye beløb\n%d skattekort er identiske",
            t.nye + t.opdaterede + t.identiske, t.nye, t.opdaterede, t.identiske);
    else
        m_opsummering = text::Format(
            "Filen indeholdt %d skattekort:\n\n%d skattekort er oprettet eller opdateret med "
            "nye beløb\n%d skattekort er identiske\n%d skattekort blev ignoreret",
            t.nye + t.opdaterede + t.identiske + t.ignorerede, t.nye + t.opdaterede,
            t.identiske, t.ignorerede);
    if (!fil.afviste.empty())
    {
        m_opsummering += text::Format("\n\n%d linier blev afvist og er ikke indlæst:",
                                      t.afviste);
        for (const skattekortfil::Afvist& a : fil.afviste)
            m_opsummering += text::Format("\nLinie %d (CPR-nr %s): %s", a.linje, a.cpr.c_str(),
                                          a.grund.c_str());
    }
    ui::Message(m_opsummering, ui::Buttons::Ok, ui::Icon::Information, "Importen udført");
    return true;
}
