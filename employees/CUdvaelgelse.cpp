/*
 * Turns a choice of pay runs into a parameterised SQL query and offers the dates and dialog texts
 * that go with the choice. BuildQuery joins the company, the time criterion given by kind and
 * dateColumn, and the departments, adding to the text and to params in step. LoadDates supplies
 * the dates a user can pick; for kEfterAfloening both take a row's date from a column chosen by
 * its brugdisp.
 */
#include "employees/CUdvaelgelse.h"

#include "data/CMedarbejdereTabel.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

using platform::CDateTime;

CUdvaelgelse::CUdvaelgelse()
{
    const CDateTime today = platform::clock::Today();
    month = today.GetMonth();
    year = today.GetYear();
}

std::string CUdvaelgelse::BuildQuery(const std::string& table, const std::string& seNr,
                                     platform::db::Params& params) const
{
    params.clear();
    // Without dates the kDatoer branch would leave an unfinished condition, so the query is empty
    // and so is params; the caller must test for this before opening anything.
    if (kind == kDatoer && dates.empty())
        return {};
    std::string sql = "select * from " + table + " where se_nr = ?";
    params.push_back(seNr);
    const std::string kolonne = dateColumn == kSlutdato ? "slutdato" : "dispdato";
    const bool efterAfloening = dateColumn == kEfterAfloening;
    switch (kind)
    {
    case kInterval:
        if (efterAfloening)
        {
            // brugdisp picks the column: 0 compares startdato, -1 (the engine's true) dispdato.
            // Each half has its own placeholders, so the two bounds are bound twice; both bounds
            // are included.
            sql += " and ((brugdisp = 0 and startdato >= ? and startdato <= ?) or "
                   "(brugdisp = -1 and dispdato >= ? and dispdato <= ?))";
            params.insert(params.end(), {fromDate, toDate, fromDate, toDate});
        }
        else
        {
            sql += " and " + kolonne + " >= ? and " + kolonne + " <= ?";
            params.insert(params.end(), {fromDate, toDate});
        }
        break;
    case kMaaned:
        if (efterAfloening)
        {
            sql += " and ((brugdisp = 0 and Month(startdato) = ? and Year(startdato) = ?) or "
                   "(brugdisp = -1 and Month(dispdato) = ? and Year(dispdato) = ?))";
            params.insert(params.end(), {month, year, month, year});
        }
        else
        {
            sql += " and Month(" + kolonne + ") = ? and Year(" + kolonne + ") = ?";
            params.insert(params.end(), {month, year});
        }
        break;
    case kDatoer:
        if (efterAfloening)
        {
            // The chosen dates are end dates of advance-paid rows and disposition dates of
            // rows paid in arrears, as the date list offers them.
            const auto liste = [&](const char* kol) {
                // Each call adds one placeholder and one parameter per date. Both calls push the
                // same dates in the same order, so it does not matter which is evaluated first:
                // dates A and B give A, B, A, B after the company number.
                std::string del;
                for (std::size_t i = 0; i < dates.size(); ++i)
                {
                    del += std::string(i == 0 ? "" : " or ") + kol + " = ?";
                    params.push_back(dates[i]);
                }
                return del;
            };
            sql += " and ((brugdisp = 0 and (" + liste("slutdato") + ")) or (brugdisp = -1 and ("
                   + liste("dispdato") + ")))";
        }
        else
        {
            // Each date becomes its own closed interval and is bound twice, so two end dates give
            // " and ((slutdato >= ? and slutdato <= ?) or (slutdato >= ? and slutdato <= ?))" and
            // four parameters.
            for (std::size_t i = 0; i < dates.size(); ++i)
            {
                sql += std::string(i == 0 ? " and ((" : " or (") + kolonne + " >= ? and " + kolonne
                       + " <= ?)";
                params.insert(params.end(), {dates[i], dates[i]});
            }
            sql += ")";
        }
        break;
    default:
        // All rows of the company, also for a kind this selection does not know.
        break;
    }
    // An empty list does not narrow the selection, even with useDepartments set. The parentheses
    // are needed because AND binds tighter than OR: departments 3 and 7 give " AND (afdeling = ?
    // OR afdeling = ?)", and without them the second would also match rows of other companies.
    if (useDepartments && !departments.empty())
    {
        for (std::size_t i = 0; i < departments.size(); ++i)
        {
            sql += i == 0 ? " AND (afdeling = ?" : " OR afdeling = ?";
            params.push_back(departments[i]);
        }
        sql += ")";
    }
    return sql;
}

int CUdvaelgelse::GetYear() const
{
    switch (kind)
    {
    case kInterval:
        // An interval counts as the year it ends in: 1 December 2023 to 31 January 2024 gives
        // 2024.
        return toDate.GetYear();
    case kMaaned:
        return year;
    case kDatoer:
    {
        int stoerst = -1;
        for (const CDateTime& dato : dates)
            stoerst = std::max(stoerst, dato.GetYear());
        return stoerst;
    }
    default:
        return -1;
    }
}

std::vector<CDateTime> CUdvaelgelse::LoadDates(CMedarbejdereTabel& tabel, const std::string& seNr,
                                               int dateColumn, bool onlyCurrent)
{
    std::string sql;
    platform::db::Params params;
    const std::string kunNuvaerende = onlyCurrent ? " and nyeste = -1" : "";
    if (dateColumn == kEfterAfloening)
    {
        // Each half has its own placeholder for se_nr, hence two parameters. union all keeps a
        // date found in both halves, and order by 1 sorts the joined result so that such
        // duplicates come next to each other.
        sql = "select slutdato as dato from %s where brugdisp = 0 and slutdato <> 0 and se_nr = ?"
              + kunNuvaerende + " group by slutdato union all select dispdato as dato from %s "
              "where brugdisp = -1 and dispdato <> 0 and se_nr = ?" + kunNuvaerende
              + " group by dispdato order by 1 desc";
        params = {seNr, seNr};
    }
    else
    {
        const std::string kolonne = dateColumn == kSlutdato ? "slutdato" : "dispdato";
        sql = "select " + kolonne + " as dato from %s where se_nr = ?" + kunNuvaerende
              + " group by " + kolonne + " order by " + kolonne + " desc";
        params = {seNr};
    }
    std::vector<CDateTime> datoer;
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(sql), params).ForHver([&](CTabelRecordset& rs) {
            const CDateTime dato = rs.GetFieldValue("dato").AsDate();
            // Only the date added last is compared, which removes duplicates because the rows are
            // sorted. The 0 test is needed for the single-column query, which does not exclude
            // rows with date 0.
            if (dato.GetOleDate() != 0 && (datoer.empty() || !(datoer.back() == dato)))
                datoer.push_back(dato);
        });
    // The dates read are offered; the user is told that more may be missing.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning("Lønperiodernes datoer kunne ikke alle læses fra databasen.");
    return datoer;
}

PeriodeUdvalgFormaal GetPeriodeUdvalgFormaal(const std::string& purpose)
{
    constexpr const char* kOversigt =
        "%s bygger på en opsummering af nogle medarbejderes lønkørsler. Disse lønkørsler "
        "udvælges på baggrund af det tidsrum, der angives nedenfor.";
    PeriodeUdvalgFormaal f;
    f.caption = "Udvælg medarbejdere";
    // The purposes are compared letter for letter; an unknown one gets the default caption, no
    // explanation and no limits.
    if (purpose == "Angivelse af den periode, bogføringsbilaget skal dække")
    {
        f.caption = purpose;
        f.forklaring = platform::text::Format(kOversigt, "Et bogføringsbilag");
    }
    else if (purpose == "Pensionsliste")
    {
        f.caption = purpose;
        f.forklaring = platform::text::Format(kOversigt, "En pensionsliste");
    }
    else if (purpose == "kun afdeling")
    {
        f.forklaring = "Udvælg medarbejdere ud fra den afdeling de tilhører.";
        f.kunAfdeling = true;
    }
    else if (purpose == "kun dato")
    {
        f.forklaring = "Udvælg medarbejdere ud fra deres nuværende lønperiodes dato.";
        f.kunDato = true;
    }
    return f;
}

std::array<std::string, 3> GetPeriodeUdvalgLabels(int dateColumn)
{
    // A value other than kEfterAfloening and kSlutdato means the disposition date, as in
    // BuildQuery and LoadDates.
    const char* hvad = dateColumn == CUdvaelgelse::kEfterAfloening ? "Datoen"
                       : dateColumn == CUdvaelgelse::kSlutdato    ? "Slutdatoen"
                                                                  : "Dispositionsdatoen";
    const char* flertal = dateColumn == CUdvaelgelse::kEfterAfloening ? "datoer"
                          : dateColumn == CUdvaelgelse::kSlutdato    ? "slutdatoer"
                                                                     : "dispositionsdatoer";
    return {std::string(hvad) + " skal ligge indenfor denne periode:",
            std::string(hvad) + " skal ligge i denne måned:",
            std::string("Udvælg ") + flertal + ":"};
}
