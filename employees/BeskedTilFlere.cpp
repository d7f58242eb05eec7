#include "employees/BeskedTilFlere.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"

#include <optional>

namespace besked
{

std::string Combine(const std::string& earlier, const std::string& tekst, bool keep)
{
    if (keep && !earlier.empty())
        return earlier + "\r\n" + tekst;
    return tekst;
}

std::vector<std::string> ApplyToEmployees(CLoenDatabase* database,
                                          std::vector<VistAnsat>& ansatte,
                                          const std::string& seNr, const std::string& tekst,
                                          bool keep)
{
    std::vector<std::string> skipped;
    if (tekst.empty())
        return skipped;
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    CMedarbejdereTabel tabel(database);
    std::vector<std::string> borte;
    std::vector<std::string> aendrede;
    for (VistAnsat& ansat : ansatte)
    {
        // The message alone is read and written, in one transaction per employee under the
        // look his row was shown with, on the row shown while it is still his current row
        // and no other workstation changed his message since: what another workstation
        // stored in the row's other fields meanwhile stays, a message it stored is never
        // added to or replaced unseen, a number given to another employee meanwhile never
        // takes the message to him, and this workstation's own stores never refuse it.
        const platform::db::CAendring aendringsnavn("besked::ApplyToEmployees",
                                                    ansat.raekke.stand);
        platform::db::Syn syn = platform::db::Syn::Som;
        std::optional<std::string> gemt;
        platform::db::VistRaekke skrevet;
        const bool gjort = tabelrows::StilleTransaktion(database, [&] {
            syn = TjekVistAnsat(database, seNr, ansat, SomVist::SammeAnsat, {"besked"});
            if (syn == platform::db::Syn::Aendret)
                // Still his current row: the message is what the other workstation changed.
                (void)tabelrows::ReadFirst(
                    tabel,
                    tabel.TableSql("select besked from %s where rowid = ? and se_nr = ? and "
                                   "cpr_nr = ? and nyeste = -1"),
                    {ansat.raekke.id, seNr, ansat.cprNr},
                    [&] { gemt = tabel.Recordset().GetFieldValue(0).AsText(); }, false);
            if (syn != platform::db::Syn::Som)
                return false;
            std::optional<std::string> earlier;
            if (!tabelrows::ReadFirst(
                    tabel, tabel.TableSql("select besked from %s where rowid = ?"),
                    {ansat.raekke.id},
                    [&] { earlier = tabel.Recordset().GetFieldValue(0).AsText(); }, false))
                return false;
            if (tabel.ExecuteCount(tabel.TableSql("update %s set besked = ? where rowid = ?"),
                                   {Combine(*earlier, tekst, keep), ansat.raekke.id})
                != 1)
                return false;
            skrevet = platform::db::SomSkrevet(database->GetDatabase(), ansat.raekke);
            return true;
        });
        if (gjort)
        {
            ansat.raekke = std::move(skrevet);
            continue;
        }
        skipped.push_back(ansat.cprNr);
        if (syn == platform::db::Syn::Aendret)
            aendrede.push_back(
                ansat.Navngivet()
                + (gemt ? "; besked: du har skrevet \"" + tekst + "\"; gemt er nu \"" + *gemt + "\""
                        : std::string()));
        else
            borte.push_back(ansat.cprNr);
    }
    if (!borte.empty())
        platform::ui::Message(skrivning.Tekst(SkippedMessage(borte)));
    if (!aendrede.empty())
        platform::ui::Message(AendredeMessage(aendrede));
    return skipped;
}

std::string SkippedMessage(const std::vector<std::string>& skipped)
{
    std::string text = "Beskeden kunne ikke gives til disse medarbejdere:";
    for (const std::string& cprNr : skipped)
        text += "\n" + numre::FormatCprNr(cprNr);
    return text;
}

std::string AendredeMessage(const std::vector<std::string>& aendrede)
{
    std::string text = "Beskeden er ikke givet til disse medarbejdere, som er ændret fra en "
                       "anden arbejdsstation, efter de blev vist (CPR-nummeret kan være givet "
                       "til en anden):";
    for (const std::string& navn : aendrede)
        text += "\n" + navn;
    return text;
}

} // namespace besked
