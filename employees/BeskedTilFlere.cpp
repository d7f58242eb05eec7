#include "employees/BeskedTilFlere.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"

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
    std::vector<std::string> skipped;
    if (tekst.empty())
        return skipped;
    CMedarbejdereTabel tabel(database);
    for (const std::string& cprNr : cprNumre)
    {
        CMedarbejderData row;
        if (!tabel.ReadCurrent(seNr, cprNr, row))
        {
            skipped.push_back(cprNr);
            continue;
        }
        tabel.Close();
        row.besked = Combine(row.besked, tekst, keep);
        if (!tabel.Save(row, false))
            skipped.push_back(cprNr);
    }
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
