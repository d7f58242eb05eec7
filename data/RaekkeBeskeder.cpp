#include "data/RaekkeBeskeder.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <utility>

void FortaelRaekker(const char* en, const char* flere, const std::string& hvad,
                    const std::vector<std::string>& raekker)
{
    if (raekker.empty())
        return;
    std::string tekst = (raekker.size() == 1 ? en : flere) + hvad + "\r\n";
    for (const std::string& raekke : raekker)
        tekst += "\r\n" + raekke;
    platform::ui::Message(tekst, platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                          "Information");
}

void FortaelFjernedeRaekker(const char* en, const char* flere,
                            const std::vector<std::string>& raekker)
{
    FortaelRaekker(en, flere,
                   " findes ikke længere og er fjernet fra listen (slettet eller flyttet fra en "
                   "anden arbejdsstation):",
                   raekker);
}

std::string AndresAendringerTekst(const std::vector<platform::db::AndenAendring>& aendringer)
{
    // The tables an employee's or a company's data lie in, by what the user calls them.
    static const std::pair<const char*, const char*> kNavne[] = {
        {"Medarbejdere", "medarbejderens løndata"},
        {"MedarbejdereExtra", "lønperiodens øvrige oplysninger"},
        {"Tillaeg_fradrag", "tillæg og fradrag"},
        {"TF_Stock", "faste tillæg og fradrag"},
        {"Skattekort", "skattekort"},
        {"Tael", "tællere"},
        {"Taeladm", "tællere"},
        {"Taellevaerk", "tællere"},
        {"Statistik", "statistik"},
        {"statcpr", "statistik"},
        {"Ferieregnskab", "ferieregnskab"},
        {"Ferienedskriv", "ferieregnskab"},
        {"GemtFerieregnskab", "ferieregnskab"},
        {"EFeriekort", "feriekort"},
        {"Virksomhedsdata", "virksomhedens oplysninger"},
        {"LetloenCPRdata", "skattekortanmodninger"},
    };
    std::vector<std::string> dele;
    for (const platform::db::AndenAendring& a : aendringer)
    {
        std::string navn = a.tabel;
        for (const auto& [tabel, tekst] : kNavne)
            if (platform::text::EqualsNoCase(a.tabel, tabel))
                navn = tekst;
        if (std::find(dele.begin(), dele.end(), navn) == dele.end())
            dele.push_back(std::move(navn));
    }
    std::string tekst;
    for (const std::string& del : dele)
        tekst += (tekst.empty() ? "" : ", ") + del;
    return tekst;
}
