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
                                          const std::vector<std::string>& cprNumre,
                                          const std::string& seNr, const std::string& tekst,
                                          bool keep)
{
    const platform::db::CAendring aendringsnavn("besked::ApplyToEmployees");
    std::vector<std::string> skipped;
    if (tekst.empty())
        return skipped;
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    CMedarbejdereTabel tabel(database);
    const std::string noegle = " where se_nr = ? and cpr_nr = ? and nyeste = -1";
    for (const std::string& cprNr : cprNumre)
    {
        // The message alone is read and written, in one transaction per employee: what
        // another workstation stored in the row meanwhile stays.
        const bool gjort = tabelrows::StilleTransaktion(database, [&] {
            std::optional<std::string> earlier;
            if (!tabelrows::ReadFirst(
                    tabel, tabel.TableSql("select besked from %s" + noegle), {seNr, cprNr},
                    [&] { earlier = tabel.Recordset().GetFieldValue(0).AsText(); }, false))
                return false;
            return tabel.ExecuteCount(tabel.TableSql("update %s set besked = ?" + noegle),
                                      {Combine(*earlier, tekst, keep), seNr, cprNr}) == 1;
        });
        if (!gjort)
            skipped.push_back(cprNr);
    }
    if (!skipped.empty())
        platform::ui::Message(skrivning.Tekst(SkippedMessage(skipped)));
    return skipped;
}

std::string SkippedMessage(const std::vector<std::string>& skipped)
{
    std::string text = "Beskeden kunne ikke gives til disse medarbejdere:";
    for (const std::string& cprNr : skipped)
        text += "\n" + numre::FormatCprNr(cprNr);
    return text;
}

} // namespace besked
