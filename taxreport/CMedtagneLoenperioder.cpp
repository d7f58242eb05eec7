/*
 * Collects the pay rows that fall within one report's dates and sums their A-income, in total and
 * per set of three dates. Everything happens in the constructor: the report's companies are read
 * first, then the report, whose date basis picks the query, and each pay row found is filtered by
 * company and added to its group. If the report is missing or its basis is not used, the groups
 * stay empty and the totals 0.
 */
#include "taxreport/CMedtagneLoenperioder.h"

#include "taxreport/CLetloenTabeller.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "statistics/Godtgoerelse.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoDatabase.h"

#include <algorithm>
#include <tuple>

using platform::CDateTime;

CMedtagneLoenperioder::CMedtagneLoenperioder(CLoenDatabase* database, int id)
{
    CLetloenSEdataTabel seData(database);
    std::vector<std::string> firmaer;
    // Called without complete, so ReadReport itself warns if the list is cut short.
    for (const CLetloenSEdataData& row : seData.ReadReport(id))
        firmaer.push_back(row.senr);
    CLetloendataTabel letloendata(database);
    CLetloendataData rapport;
    // A report that is gone or cannot be read has no periods to show, rather than those of
    // dates 0; one that could not be read is said to be short.
    const unsigned long fejlFoer = database->GetDatabase().FailureCount();
    if (!letloendata.ReadById(id, rapport))
    {
        if (database->GetDatabase().FailureCount() != fejlFoer)
            platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
        return;
    }

    std::string sql;
    platform::db::Params params;
    const CDateTime& s = rapport.start;
    const CDateTime& e = rapport.slut;
    switch (rapport.brugdato)
    {
    // Limits are inclusive. Take a report for 1 to 31 March and a pay row running 25 February to
    // 24 March with disposition date 31 March: here it is left out when brugdisp is 0 but taken in
    // when it is -1, and bases 1 and 2 both take it in.
    case 0:
        sql = "select * from %s where (brugdisp = 0 and startdato >= ? and startdato <= ?) or "
              "(brugdisp = -1 and dispdato >= ? and dispdato <= ?)";
        params = {s, e, s, e};
        break;
    case 1:
        sql = "select * from %s where slutdato >= ? and slutdato <= ?";
        params = {s, e};
        break;
    case 2:
        sql = "select * from %s where dispdato >= ? and dispdato <= ?";
        params = {s, e};
        break;
    default:
        return;
    }
    CMedarbejdereTabel medarbejdere(database);
    CMedarbejdereExtraTabel extraTabel(database);
    CLaesning laes = medarbejdere.Laes(medarbejdere.TableSql(sql.c_str()), params, false);
    const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset& rs) {
        const std::string seNr = rs.GetFieldValue("se_nr").AsText();
        if (std::find(firmaer.begin(), firmaer.end(), seNr) == firmaer.end())
            return;
        CMedarbejderData m;
        medarbejdere.ReadRow(m, nullptr);
        CMedarbejdereExtraData extra;
        if (!extraTabel.ReadBySlutdato(m.se_nr, m.cpr_nr, m.slutdato, extra))
            extra.feriepengeUdbetaler = CMedarbejdereExtraData::kStandardUdbetaler;
        double a = godtgoerelse::GetAIndkomstExclGodtgoerelse(m) + m.feriepenge +
                   m.sh_til_beskat + m.sh_ubeskat_til_beskat - m.mpsyg + m.fv_til_beskat +
                   m.fv_ubeskat_til_beskat;
        // Takes back the feriepenge added above: with 30000 in other income and 3000 in
        // feriepenge, 33000 becomes 30000. DateOnly drops the time of day, so the whole of 1
        // September 2019 counts as on or after the limit.
        if (!(m.slutdato.DateOnly() < CDateTime(2019, 9, 1)) &&
            extra.feriepengeUdbetaler == "egen")
            a -= m.feriepenge;
        m_aIndkomst += a;
        ++m_antal;
        auto key = [](const CDateTime& d, const CDateTime& sl, const CDateTime& st) {
            return std::make_tuple(d.GetOleDate(), sl.GetOleDate(), st.GetOleDate());
        };
        const auto k = key(m.dispdato, m.slutdato, m.startdato);
        auto it = std::find_if(m_grupper.begin(), m_grupper.end(), [&](const Gruppe& g) {
            return key(g.disp, g.slut, g.start) == k;
        });
        if (it == m_grupper.end())
        {
            it = std::find_if(m_grupper.begin(), m_grupper.end(), [&](const Gruppe& g) {
                return k < key(g.disp, g.slut, g.start);
            });
            // Inserting before the first group with a larger key, or at the end, keeps the list
            // sorted without a separate sort.
            it = m_grupper.insert(it, Gruppe{m.startdato, m.slutdato, m.dispdato, 0, 0.0, {}});
        }
        ++it->antal;
        it->aIndkomst += a;
        if (std::find(it->seNumre.begin(), it->seNumre.end(), seNr) == it->seNumre.end())
            it->seNumre.push_back(seNr);
    });
    // The periods read are shown, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
}
