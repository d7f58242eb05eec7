#include "taxreport/CSkattekortImport.h"

#include "taxreport/SkattekortFil.h"

#include "data/Blik.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/VistAnsat.h"
#include "data/SkriveFejl.h"
#include "employees/CSkattekortTabel.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

namespace text = platform::text;
namespace ui = platform::ui;

CSkattekortImport::CSkattekortImport(CLoenDatabase* database, VaelgKort vaelg)
    : m_database(database), m_vaelg(std::move(vaelg))
{
}


CSkattekortImport::VisteAnsatte CSkattekortImport::LaesViste(
    CLoenDatabase* database, const std::vector<CSkattekortData>& liste)
{
    // The look first, then the employees, in one read: every change after the look counts.
    auto vist = blik::Vis(database->GetDatabase(), [&] {
        std::vector<std::optional<platform::db::VistRaekke>> raekker;
        for (const CSkattekortData& kort : liste)
            raekker.push_back(LaesVistAnsat(database, kort.se_nr, kort.cpr_nr));
        return raekker;
    });
    return {std::move(vist.blik), std::move(vist.data)};
}

bool CSkattekortImport::GemKort(const std::vector<CSkattekortData>& liste,
                                const std::vector<bool>& flag, const VisteAnsatte& viste)
{
    // Under the look the cards were compared with the employees under.
    const platform::db::CAendring aendringsnavn("CSkattekortImport::GemKort", viste.stand);
    CSkattekortTabel skattekort(m_database);
    CMedarbejdereTabel medarbejdere(m_database);
    const CSkattekortData* kort = nullptr;
    std::string fejl;
    bool aendret = false;
    // A failed read is named once, in the message below.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    try
    {
        // Every card with the cards it replaces and the pay rows it changes, or nothing.
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        for (std::size_t i = 0; i < liste.size() && i < flag.size(); ++i)
        {
            if (!flag[i])
                continue;
            kort = &liste[i];
            // The card goes to the employee the comparison read, as he is under the card's
            // numbers still; another under them now (a number moved elsewhere) gets none.
            const std::optional<platform::db::VistRaekke> vist =
                i < viste.raekker.size() ? viste.raekker[i] : std::nullopt;
            // The cards it replaces are those compared: a card another workstation stored
            // for the employee since keeps the whole run back. His pay row is computed again
            // from what is stored.
            aendret = platform::db::AndreHarAendret(
                          m_database->GetDatabase(), viste.stand,
                          {platform::db::Omfang::Ansat(kort->se_nr, kort->cpr_nr)
                               .I(CSkattekortTabel::kTableName)})
                      || (vist ? TjekVistAnsat(m_database, kort->se_nr,
                                               VistAnsat{kort->cpr_nr, "", *vist},
                                               SomVist::SammeAnsat)
                                     != platform::db::Syn::Som
                               : LaesVistAnsat(m_database, kort->se_nr, kort->cpr_nr).has_value());
            if (aendret)
                throw platform::db::CDaoException(platform::db::jet::kGeneral, "");
            if (!skattekort.WriteCard(*kort, false))
                throw platform::db::CDaoException(platform::db::jet::kGeneral, "");
            CMedarbejderData m;
            if (medarbejdere.ReadCurrent(kort->se_nr, kort->cpr_nr, m))
            {
                if (!medarbejdere.Save(m, false))
                {
                    fejl = medarbejdere.GetSaveError();
                    throw platform::db::CDaoException(platform::db::jet::kGeneral, fejl);
                }
            }
            else if (medarbejdere.ReadFailed())
            {
                // The pay rows would keep the old card.
                fejl = laesefejl::TabelTekst(m_database->GetDatabase(),
                                             medarbejdere.GetTableName());
                throw platform::db::CDaoException(platform::db::jet::kGeneral, fejl);
            }
            // Run directly: a failure is told below, in the user's words.
            m_database->GetDatabase().Execute(
                skattekort.TableSql("delete from %s where se_nr = ? and cpr_nr = ? and "
                                    "dato >= ? and lbnr < ?"),
                {kort->se_nr, kort->cpr_nr, kort->dato, static_cast<int>(kort->lbnr)});
        }
        transaktion.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        // Told just below: the transaction is rolled back and nothing is stored.
    }
    std::string tekst =
        aendret ? "Medarbejderen er ændret på en anden arbejdsstation (CPR- eller SE-nummeret "
                  "kan være flyttet), efter skattekortene blev sammenlignet. Skattekortene er "
                  "ikke gemt, og intet er ændret."
                : "Skattekortene kunne ikke gemmes, og intet er ændret.";
    if (kort != nullptr)
        tekst += text::Format("\n\nSE-nr: %s  CPR-nr: %s",
                              numre::FormatSeNr(kort->se_nr).c_str(),
                              numre::FormatCprNr(kort->cpr_nr).c_str());
    // The engine's cause once, at the end: the table's own words may hold it already.
    const std::string aarsag = aendret ? std::string() : skrivning.Aarsag();
    if (!fejl.empty())
        tekst += "\n\n" + fejl;
    if (!aarsag.empty() && fejl.find(aarsag) == std::string::npos)
        tekst += "\n\n" + aarsag;
    ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    return false;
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
    // Where the record of changes stands before the stored cards are read for comparison.
    VisteAnsatte viste{blik::Laes(m_database->GetDatabase()), {}};
    // A card whose stored cards or employee cannot be read is neither taken for a new one
    // nor compared: it is left out, and the summary lists it with the cause.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    const auto ikkeLaest = [&](const CSkattekortData& kort) {
        ++t.ikkeLaest;
        koersel.IkkeGjort(text::Format("SE-nr: %s  CPR-nr: %s",
                                       numre::FormatSeNr(kort.se_nr).c_str(),
                                       numre::FormatCprNr(kort.cpr_nr).c_str()));
    };
    // A card is listed with its employee as read now, the row its store goes to.
    const auto vis = [&](const CSkattekortData& kort) {
        try
        {
            viste.raekker.push_back(LaesVistAnsat(m_database, kort.se_nr, kort.cpr_nr));
        }
        catch (const platform::db::CDaoException&)
        {
            ikkeLaest(kort);
            return false;
        }
        liste.push_back(kort);
        return true;
    };
    for (const CSkattekortData& kort : fil.kort)
    {
        koersel.NaesteMedarbejder();
        CSkattekortData gemt;
        bool fejlet = false;
        if (!skattekort.FindByDate(kort.se_nr, kort.cpr_nr, kort.dato, gemt, &fejlet))
        {
            if (fejlet)
            {
                ikkeLaest(kort);
                continue;
            }
            if (vis(kort))
                ++t.nye;
            continue;
        }
        if (gemt.Equals(kort))
        {
            ++t.identiske;
            continue;
        }
        if (gemt.frikort != kort.frikort)
        {
            // The name only helps the question: the CPR number names the employee without it.
            CMedarbejderData m;
            if (!medarbejdere.ReadCurrent(kort.se_nr, kort.cpr_nr, m))
            {
                if (medarbejdere.ReadFailed())
                {
                    // Storing the card would have to read the employee again.
                    ikkeLaest(kort);
                    continue;
                }
                m.navn.clear();
            }
            const std::string spoergsmaal = text::Format(
                "SE-nr: %s\nCPR-nr: %s  %s\n\nDet eksisterende skattekort indeholder et (måske "
                "nedskrevet) frikort på kr. %s\nSkal det nye skattekort med frikort på kr. %s "
                "indlæses?",
                numre::FormatSeNr(kort.se_nr).c_str(),
                numre::FormatCprNr(kort.cpr_nr).c_str(), m.navn.c_str(),
                format.FormatNoZeroDecimals(gemt.frikort).c_str(),
                format.FormatNoZeroDecimals(kort.frikort).c_str());
            if (ui::Message(spoergsmaal, ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel",
                            ui::Default::No) !=
                ui::Answer::Yes)
            {
                ++t.ignorerede;
                continue;
            }
        }
        if (vis(kort))
            ++t.opdaterede;
    }
    const std::string ikkeLaesteKort =
        koersel.Rapport("Disse skattekort kunne ikke læses og er ikke indlæst");

    if (!liste.empty())
    {
        std::vector<bool> flag;
        if (!m_vaelg || !m_vaelg(liste, flag))
            return false;
        for (std::size_t i = 0; i < liste.size(); ++i)
            if (i >= flag.size() || !flag[i])
            {
                // A card not taken over counts as ignored, a new one too.
                ++t.ignorerede;
                --t.opdaterede;
            }
        if (!GemKort(liste, flag, viste))
        {
            m_taelling = {};
            return false;
        }
    }

    t.afviste = static_cast<int>(fil.afviste.size());
    const int iAlt = t.nye + t.opdaterede + t.identiske + t.ignorerede + t.ikkeLaest;
    if (t.ignorerede == 0)
        m_opsummering = text::Format(
            "Filen indeholdt %d skattekort:\n\n%d nye skattekort er oprettet i Mirvandtal\n%d "
            "skattekort er opdateret med nye beløb\n%d skattekort er identiske",
            iAlt, t.nye, t.opdaterede, t.identiske);
    else
        m_opsummering = text::Format(
            "Filen indeholdt %d skattekort:\n\n%d skattekort er oprettet eller opdateret med "
            "nye beløb\n%d skattekort er identiske\n%d skattekort blev ignoreret",
            iAlt, t.nye + t.opdaterede, t.identiske, t.ignorerede);
    m_opsummering += ikkeLaesteKort;
    if (!fil.afviste.empty())
    {
        m_opsummering += text::Format("\n\n%d linier blev afvist og er ikke indlæst:",
                                      t.afviste);
        for (const skattekortfil::Afvist& a : fil.afviste)
            m_opsummering += text::Format("\nLinie %d (CPR-nr %s): %s", a.linje, a.cpr.c_str(),
                                          a.grund.c_str());
    }
    if (t.ikkeLaest == 0)
        ui::Message(m_opsummering, ui::Buttons::Ok, ui::Icon::Information, "Importen udført");
    else
        ui::Message(m_opsummering, ui::Buttons::Ok, ui::Icon::Warning,
                    "Importen er ikke fuldført");
    return true;
}
