/*
 * Finds and describes pay rows that lack the date the income report needs to place them in a
 * month. UdenDatoSql selects such rows in the database, and Linje and Aarsag word a row for the
 * user. The basis passed to the texts must be the one used in the selection, since Aarsag does not
 * look at the dates itself.
 */
#include "data/Indberetningsdato.h"

#include "data/CMedarbejderData.h"
#include "data/Numre.h"
#include "platform/Text.h"

using platform::CDateTime;

namespace indberetningsdato
{

namespace
{
bool Sat(const CDateTime& d)
{
    return d.GetOleDate() != 0;
}

std::string DatoTekst(const CDateTime& d)
{
    return Sat(d) ? d.Format("%d-%m-%Y") : std::string("(ingen)");
}
} // namespace

std::string UdenDatoSql(int brugdato)
{
    // A missing date is stored as 0. The outer parentheses keep the "or" together when the "and"
    // below is appended, as "and" binds tighter in SQL. Any basis other than 1 or 2 is handled as
    // 0.
    const char* uden = brugdato == 1   ? "slutdato = 0"
                       : brugdato == 2 ? "dispdato = 0"
                                       : "((brugdisp = -1 and dispdato = 0) or "
                                         "(brugdisp = 0 and startdato = 0))";
    return std::string(uden) + " and (startdato <> 0 or slutdato <> 0 or dispdato <> 0)";
}

std::string Aarsag(const CMedarbejderData& r, int brugdato)
{
    if (brugdato == 1)
        return "uden slutdato";
    if (brugdato == 2)
        return "uden dispositionsdato";
    return r.brugdisp ? "\"Bagudlønnet\" uden dispositionsdato"
                      : "\"Forudlønnet\" uden startdato";
}

std::string Linje(const CMedarbejderData& r, int brugdato)
{
    return platform::text::Format("%s %s: perioden %s - %s, %s",
                                  numre::FormatCprNr(r.cpr_nr).c_str(), r.navn.c_str(),
                                  DatoTekst(r.startdato).c_str(), DatoTekst(r.slutdato).c_str(),
                                  Aarsag(r, brugdato).c_str());
}

} // namespace indberetningsdato
