/*
 * Turns the choices of a user-defined printout into a parameterised query on the employee table
 * and into the Danish wording of its period. BuildStatement puts the period and department
 * conditions behind the company condition. The builders append their values to the same params
 * list as they write their "?" marks, so the order of the calls must follow the order of the
 * conditions in the text.
 */
#include "print/SelvudValg.h"

#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "platform/Text.h"

#include <cstdlib>

using platform::CDateTime;
namespace text = platform::text;

namespace selvud
{

std::string BuildPeriodClause(const SelvudPeriode& periode, platform::db::Params& params)
{
    CDateTime start;
    CDateTime end;
    // An interval includes its last day and switches to "<="; a month or year runs up to, but not
    // including, the first day of the next one.
    const char* op = "<";
    if (periode.art == 1)
    {
        start = periode.fra.DateOnly();
        end = periode.til.DateOnly();
        op = "<=";
    }
    else if (periode.art == 3)
    {
        const int y = std::atoi(periode.aar.c_str());
        start = CDateTime(y, 1, 1);
        end = CDateTime(y + 1, 1, 1);
    }
    else
    {
        // maaned counts from 0: 11 with "2024" gives m = 12 and the limits 1 December 2024 and 1
        // January 2025, the case where the year must roll over.
        const int y = std::atoi(periode.maanedAar.c_str());
        const int m = periode.maaned + 1;
        start = CDateTime(y, m, 1);
        end = m == 12 ? CDateTime(y + 1, 1, 1) : CDateTime(y, m + 1, 1);
    }
    // Leaves before between has bound anything, because this condition has no "?" to match a
    // value.
    if (!start.IsValid() || !end.IsValid())
    {
        return "(1 = 0)";
    }
    // Formatted twice: this pass fills in op and turns %%s into %s, then between puts in the
    // column, giving for example "slutdato >= ? and slutdato < ?".
    const std::string range = text::Format("%%s >= ? and %%s %s ?", op);
    auto between = [&](const char* column) {
        params.emplace_back(start);
        params.emplace_back(end);
        return "(" + text::Format(range.c_str(), column, column) + ")";
    };
    switch (periode.basis)
    {
    case 1: return between("slutdato");
    case 2: return between("dispdato");
    default:
    {
        // The limits are bound once for each column, so this basis adds four values to params
        // instead of two.
        const std::string byStart = between("startdato");
        const std::string byDisp = between("dispdato");
        return "((brugdisp = 0 and " + byStart + ") or (brugdisp = -1 and " + byDisp + "))";
    }
    }
}

std::string GetPeriodText(const SelvudPeriode& periode)
{
    const bool combined = periode.basis != 1 && periode.basis != 2;
    const char* kind = periode.basis == 1   ? "Slutdatoer"
                       : periode.basis == 2 ? "Dispositionsdatoer"
                                            : "Datoer";
    if (periode.art == 1)
    {
        const std::string fra = periode.fra.Format("%#d/%#m-%y");
        const std::string til = periode.til.Format("%#d/%#m-%y");
        return combined ? text::Format("%s - %s", fra.c_str(), til.c_str())
                        : text::Format("%s mellem %s og %s", kind, fra.c_str(), til.c_str());
    }
    if (periode.art == 3)
    {
        return combined ? periode.aar : text::Format("%s i %s", kind, periode.aar.c_str());
    }
    const std::string maaned = datoer::GetMaanedNavn(periode.maaned);
    return combined ? text::Format("%s %s", maaned.c_str(), periode.maanedAar.c_str())
                    : text::Format("%s i %s %s", kind, maaned.c_str(),
                                   periode.maanedAar.c_str());
}

std::string BuildAfdelingClause(const std::vector<int>& afdelinger,
                                platform::db::Params& params)
{
    std::string clause;
    for (int nr : afdelinger)
    {
        clause += clause.empty() ? "afdeling = ?" : " or afdeling = ?";
        params.emplace_back(nr);
    }
    // "or" binds weaker than "and", so without the parentheses the second department would match
    // regardless of company and period.
    return afdelinger.size() > 1 ? "(" + clause + ")" : clause;
}

std::string BuildStatement(const SelvudValg& valg, platform::db::Params& params)
{
    params.clear();
    params.emplace_back(valg.seNr);
    std::string clause = BuildPeriodClause(valg.periode, params);
    const std::string afdeling = BuildAfdelingClause(valg.afdelinger, params);
    if (!afdeling.empty())
    {
        // No blank is needed before "and", as each condition BuildPeriodClause returns ends in
        // ")".
        clause += "and " + afdeling;
    }
    return text::Format("select * from %s where se_nr = ? and %s order by cpr_nr, slutdato",
                        CMedarbejdereTabel::kTableName, clause.c_str());
}

} // namespace selvud
