#pragma once

#include "platform/DateTime.h"
#include "platform/db/VisteRaekker.h"

#include <optional>
#include <string>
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
/// there is none), both rows by identity as the screen read or stored them, and the rows
/// that go with the current period (its lines and the rest, see PeriodensRaekker).
struct VistePerioder
{
    Loenperiode aktuel;
    platform::CDateTime forrigeSlut{0.0};
    std::optional<platform::db::VistRaekke> aktuelRaekke;
    std::optional<platform::db::VistRaekke> forrigeRaekke;
    std::vector<platform::db::VistRaekke> periodensRaekker;
};

namespace visteperioder
{
/// The employee's current row and newest closed row (none when there is none), by identity.
/// Throws CDaoException when they cannot be read.
void LaesRaekker(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
                 std::optional<platform::db::VistRaekke>& aktuel,
                 std::optional<platform::db::VistRaekke>& forrige);
/// Inside a write transaction: whether the employee's current and newest closed rows are
/// still the very rows shown, unchanged (Som); Borte when a row shown is gone, Aendret when
/// one was changed or another row took its place (a period removed and started again, a
/// period started or closed). Periods shown without their rows are never taken as the same.
platform::db::Syn Tjek(CLoenDatabase& database, const std::string& seNr,
                       const std::string& cprNr, const VistePerioder& vist);
/// Inside a write transaction: whether the employee's current and newest closed rows are
/// the rows shown by their ids alone (what another workstation stored in them is not
/// compared): Som, else Aendret.
platform::db::Syn TjekIder(CLoenDatabase& database, const std::string& seNr,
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
/// The rows that go with the period shown (PeriodensRaekker and the current extra row), by
/// identity. Throws CDaoException when they cannot be read.
std::vector<platform::db::VistRaekke> LaesPeriodensRaekker(CLoenDatabase& database,
                                                           const std::string& seNr,
                                                           const std::string& cprNr,
                                                           const Loenperiode& periode);
/// Inside a write transaction: Som when the rows that go with the current period shown are
/// still those shown (none added, changed or gone but by this workstation), else Aendret.
platform::db::Syn TjekPeriodensRaekker(CLoenDatabase& database, const std::string& seNr,
                                       const std::string& cprNr, const VistePerioder& vist);
/// The current row as the screen has read or stored it since the periods were read: taken
/// into vist when it is the same row (the same id).
void Opdater(VistePerioder& vist, const std::optional<platform::db::VistRaekke>& aktuel);
} // namespace visteperioder
