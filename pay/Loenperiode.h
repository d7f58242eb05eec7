#pragma once

#include "platform/DateTime.h"
#include "platform/db/VisteRaekker.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;

/// Start, end and disposition date of a pay period; a date 0 means none.
struct Loenperiode
{
    platform::CDateTime start;
    platform::CDateTime slut;
    platform::CDateTime disp;

    /// True when one of the three dates is 0.
    bool HasZero() const
    {
        return start.GetOleDate() == 0.0 || slut.GetOleDate() == 0.0
               || disp.GetOleDate() == 0.0;
    }
    /// True when all three dates are 0.
    bool IsEmpty() const
    {
        return start.GetOleDate() == 0.0 && slut.GetOleDate() == 0.0
               && disp.GetOleDate() == 0.0;
    }
    bool operator==(const Loenperiode& other) const
    {
        return start == other.start && slut == other.slut && disp == other.disp;
    }
};

/// An employee's newest periods as a screen read them, for a command on them: the current
/// row's dates (all 0 between periods) and the end date of the newest closed period (0 when
/// there is none), both rows by identity as the screen read or stored them, and where the
/// record of changes stood when the screen read: what goes with the period (its lines and
/// the rest, see PeriodensRaekker) is the employee's, which the record covers.
struct VistePerioder
{
    Loenperiode aktuel;
    platform::CDateTime forrigeSlut{0.0};
    std::optional<platform::db::VistRaekke> aktuelRaekke;
    std::optional<platform::db::VistRaekke> forrigeRaekke;
    platform::db::Stand stand = {};
};

/// The periods of the employees one dialog read for a run over them, all in one period: the
/// period and where the record of changes stood are kept once, and each employee's rows by
/// their ids alone (visteperioder::LaesIder), so that a run over thousands holds little of
/// each.
struct VisteAnsatte
{
    Loenperiode aktuel;
    platform::db::Stand stand;
    /// By CPR number: the ids of the current and newest closed rows (0 for none).
    std::map<std::string, std::pair<long long, long long>> ider;

    /// The employee's periods as read; nullopt for one not read.
    std::optional<VistePerioder> Find(const std::string& cprNr) const;
};

namespace visteperioder
{
/// The employee's current row and newest closed row (none when there is none), by identity.
/// Throws CDaoException when they cannot be read.
void LaesRaekker(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
                 std::optional<platform::db::VistRaekke>& aktuel,
                 std::optional<platform::db::VistRaekke>& forrige);
/// The ids of the same rows alone (0 for none): for a run over many employees, whose
/// commands ask the record of changes for the rest.
std::pair<long long, long long> LaesIder(CLoenDatabase& database, const std::string& seNr,
                                         const std::string& cprNr);
/// Inside a write transaction: whether the employee's periods are still those shown (Som):
/// the current and newest closed rows are the very rows shown (by id), and no other
/// workstation changed anything under the employee since the read (his rows, the period's
/// lines, counters, statistics, extra row, a tax card). Borte when a row shown is gone,
/// Aendret when another row took its place (a period removed and started again, started or
/// closed) or another workstation changed something. Periods shown without their rows are
/// never taken as the same.
platform::db::Syn Tjek(CLoenDatabase& database, const std::string& seNr,
                       const std::string& cprNr, const VistePerioder& vist);
/// The rows of one table that go with an employee's period beside its pay row: the
/// condition that selects them and its values.
struct PeriodensTabel
{
    std::string tabel;
    std::string betingelse;
    platform::db::Params params;
};
/// The tables whose rows of the employee go when the period is removed: the lines (under
/// linjeSlut), counter values and their attachments (under the end date), statistics (under
/// the start date).
std::vector<PeriodensTabel> PeriodensRaekker(const std::string& seNr, const std::string& cprNr,
                                             const platform::CDateTime& linjeSlut,
                                             const platform::CDateTime& slut,
                                             const platform::CDateTime& start);
/// The date a period's lines stand under: its end date, the open period's date for a period
/// without dates.
platform::CDateTime LinjeSlut(const Loenperiode& periode);
/// The current row as the screen has read or stored it since the periods were read: taken
/// into vist when it is the same row (the same id).
void Opdater(VistePerioder& vist, const std::optional<platform::db::VistRaekke>& aktuel);
} // namespace visteperioder
