#pragma once

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <array>
#include <string>
#include <vector>

class CMedarbejdereTabel;

/// Which stored pay runs a report or a selection means: all, an interval, a month or
/// chosen pay dates, optionally of some departments only, dated by the disposition date,
/// the end date or each row's pay form.
class CUdvaelgelse
{
public:
    /// Kinds.
    static constexpr int kAlle = -1;
    static constexpr int kInterval = 1;
    static constexpr int kMaaned = 2;
    static constexpr int kDatoer = 3;
    /// Date columns.
    static constexpr int kEfterAfloening = 0;
    static constexpr int kSlutdato = 1;
    static constexpr int kDispdato = 2;

    /// Kind month, disposition date, this month and year.
    CUdvaelgelse();
    virtual ~CUdvaelgelse() = default;

    /// select * over the table for the company with the criteria; every value is bound
    /// through params. "" when kind is chosen dates and none is chosen.
    std::string BuildQuery(const std::string& table, const std::string& seNr,
                           platform::db::Params& params) const;
    /// The year of the selection; -1 when it has none.
    int GetYear() const;

    /// The company's distinct pay dates of the date column, newest first, of the current
    /// rows only or of all rows. By pay form: end dates of advance-paid rows and
    /// disposition dates of rows paid in arrears.
    static std::vector<platform::CDateTime> LoadDates(CMedarbejdereTabel& tabel,
                                                      const std::string& seNr, int dateColumn,
                                                      bool onlyCurrent);

    int kind = kMaaned;
    bool useDepartments = false;
    std::vector<int> departments;
    int dateColumn = kDispdato;
    platform::CDateTime fromDate{0.0};
    platform::CDateTime toDate{0.0};
    int month;
    int year;
    std::vector<platform::CDateTime> dates;
};

/// The texts and limits of the selection dialog for the purpose its caller gives.
struct PeriodeUdvalgFormaal
{
    std::string caption;
    /// "" keeps the dialog's own explanation.
    std::string forklaring;
    /// Only departments can be chosen ("kun afdeling").
    bool kunAfdeling = false;
    /// Departments cannot be chosen ("kun dato").
    bool kunDato = false;
};
PeriodeUdvalgFormaal GetPeriodeUdvalgFormaal(const std::string& purpose);

/// The captions of the interval, the month and the chosen dates for a date column.
std::array<std::string, 3> GetPeriodeUdvalgLabels(int dateColumn);
