#include "data/CSletLoensedler.h"

#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/TabelRegister.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::CDateTime;
namespace tabelregister = data::tabelregister;
using platform::db::Params;
namespace ui = platform::ui;

namespace
{

constexpr const char* kMislykkedes = "Sletning mislykkedes";

void Tell(const std::string& text, const char* caption)
{
    ui::Message(text, ui::Buttons::Ok, ui::Icon::Information, caption);
}

bool Ask(const std::string& text)
{
    return ui::Message(text, ui::Buttons::YesNo, ui::Icon::Question, "Advarsel", ui::Default::No)
           == ui::Answer::Yes;
}

// The first column of the statement's first row; 0 when it cannot be opened (the table
// has told the user), -1 when the engine failed while reading it.
long CountOf(CTabel& tabel, const std::string& sql, const Params& params)
{
    long n = 0;
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(sql), params).Foerste(
        [&](CTabelRecordset& rs) { n = rs.GetFieldValue(0).AsLong(); });
    return udfald == Laeseudfald::Laesefejl ? -1 : n;
}

// CPR and SE numbers of the employees whose newest payslip ended before the cut-off;
// nullopt when they could not all be read.
std::optional<std::vector<std::pair<std::string, std::string>>>
WhollyBefore(CTabel& medarbejdere, const CDateTime& skaeringsdato)
{
    std::vector<std::pair<std::string, std::string>> keys;
    if (!tabelrows::ReadAll(
            medarbejdere,
            medarbejdere.TableSql(
                "select cpr_nr, se_nr from %s where nyeste=-1 and slutdato>0 and slutdato<?"),
            {skaeringsdato}, [&](CTabelRecordset& rs) {
                keys.emplace_back(rs.GetFieldValue("cpr_nr").AsText(),
                                  rs.GetFieldValue("se_nr").AsText());
            }))
        return std::nullopt;
    return keys;
}

} // namespace

CSletLoensedler::CSletLoensedler(CLoenDatabase* database) : m_database(database)
{
}

CSletLoensedler::Antal CSletLoensedler::Count(const CDateTime& skaeringsdato)
{
    CMedarbejdereTabel medarbejdere(m_database);
    Antal antal;
    antal.foer =
        CountOf(medarbejdere, "select count(*) from %s where slutdato>0 and slutdato<?",
                {skaeringsdato});
    antal.ialt = CountOf(medarbejdere, "select count(*) from %s", {});
    antal.heleMedarbejdere = CountOf(
        medarbejdere, "select count(*) from %s where nyeste=-1 and slutdato>0 and slutdato<?",
        {skaeringsdato});
    return antal;
}

bool CSletLoensedler::Run(const CDateTime& skaeringsdato,
                          const std::function<bool()>& closeWorkViews)
{
    const platform::db::CAendring aendringsnavn("CSletLoensedler::Run", platform::db::kUdenSkaerm);
    const Antal antal = Count(skaeringsdato);
    if (antal.foer < 0 || antal.ialt < 0 || antal.heleMedarbejdere < 0)
    {
        Tell("Lønsedlerne kunne ikke tælles i databasen. Intet er slettet.", kMislykkedes);
        return false;
    }
    if (antal.foer <= 0)
    {
        Tell("Der findes ingen lønsedler før den angivne skæringsdato", "Meddelelse");
        return false;
    }
    Tell("Det kan være en god idé at tage backup af filen loendb.mdb inden denne funktion "
         "bruges, da der muligvis slettes en masse data.",
         "Information");
    std::string spoergsmaal = platform::text::Format(
        "Slet %ld lønsedler ud af ialt %ld?", antal.foer, antal.ialt);
    // The newest payslip stays only while it is after the cut-off: say who goes whole.
    if (antal.heleMedarbejdere == 1)
        spoergsmaal += "\n\n1 medarbejder har ingen lønseddel efter skæringsdatoen og slettes "
                       "helt, med ferieregnskab, skattekort og alle andre oplysninger.";
    else if (antal.heleMedarbejdere > 1)
        spoergsmaal += platform::text::Format(
            "\n\n%ld medarbejdere har ingen lønseddel efter skæringsdatoen og slettes helt, med "
            "ferieregnskab, skattekort og alle andre oplysninger.",
            antal.heleMedarbejdere);
    if (!Ask(spoergsmaal) || !Ask("Er du helt sikker?\n\n" + spoergsmaal))
        return false;

    // Views close before anything is deleted: what they save as they close must not
    // depend on the outcome of the deletion. One that stays with its edits ("Annuller")
    // keeps every payslip.
    if (closeWorkViews && !closeWorkViews())
        return false;

    std::vector<std::string> navne = {CMedarbejdereTabel::kTableName};
    for (const std::string& navn : tabelregister::Navne(&tabelregister::Tabel::sletLoensedlerFoer))
        if (navn != CMedarbejdereTabel::kTableName)
            navne.push_back(navn);
    CTabelSaet tabeller(m_database, navne);
    CSletMedarbejderTabeller sletMedarbejder(m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    // What stopped the deletion, told once below with its cause.
    std::string fejl;
    bool deleted = false;
    {
        const CStilleSkrivefejl stille;
        deleted = tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
            // Employees not all read would keep their newest payslip against what was
            // asked; the failed read has been told with its cause.
            const auto hele = WhollyBefore(tabeller.Get(CMedarbejdereTabel::kTableName),
                                           skaeringsdato);
            if (!hele)
            {
                fejl = "Medarbejderne kunne ikke læses. Intet er slettet.";
                return false;
            }
            // Each such employee is deleted whole; the first that cannot be stops the
            // deletion, and nothing is kept.
            for (const auto& [cprNr, seNr] : *hele)
                if (!sletMedarbejder.DeleteMedarbejder(cprNr, seNr))
                {
                    fejl = skrivning.Tekst(platform::text::Format(
                        "Medarbejderen med CPR-nr %s og SE-nr %s kunne ikke slettes, og "
                        "sletningen blev afbrudt. Intet er slettet.",
                        numre::FormatCprNr(cprNr).c_str(), seNr.c_str()));
                    return false;
                }
            // The rows of closed pay periods before the cut-off; the newest row of every
            // employee stays (one wholly before the cut-off has been deleted whole already).
            for (const tabelregister::Tabel* t : tabelregister::Raekkefoelge())
                if (t->sletLoensedlerFoer != nullptr
                    && !tabeller.Run(t->navn, t->sletLoensedlerFoer, {skaeringsdato}))
                {
                    fejl = skrivning.Tekst(platform::text::Format(
                        "Lønsedlerne i tabellen %s kunne ikke slettes, og sletningen blev "
                        "afbrudt. Intet er slettet.",
                        t->navn.c_str()));
                    return false;
                }
            return true;
        });
    }
    if (!fejl.empty())
        Tell(fejl, kMislykkedes);
    else if (!deleted)
    {
        // The transaction could not be begun or committed, or a read inside it failed:
        // that has been told once, with its cause.
    }
    else
        Tell("Sletningen lykkedes!\n\nDet kan være en god idé at vælge 'Komprimer database...' "
             "for at gøre databasen mindre og systemet hurtigere.",
             "Information");
    return deleted;
}
