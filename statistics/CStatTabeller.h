#pragma once

#include "statistics/CStatTabel.h"

#include "platform/db/Stand.h"
#include "statistics/CStatistikTabel.h"

#include "platform/DateTime.h"

#include <string>

/// One statistics run of one company: a Struktur-statistik for a year (type 0) or a
/// Konjunktur-statistik for one quarter (type 1).
struct CStatinfoData
{
    CStatinfoData();

    int id = -1;
    std::string se_nr;
    int type = 0;
    /// The previous calendar year for a new run.
    int aar = 0;
    /// 0 to 3 for the 1st to the 4th quarter.
    int kvt = 0;
    /// 0 Danmarks Statistik, 1 Dansk Arbejdsgiverforening, 2 to 4 DA's member associations.
    int modtager = 0;
    std::string bemaerk;
    /// Date basis of a Struktur run: 0 disposition date for pay in arrears, 1 end date,
    /// 2 disposition date.
    int brugdato = 0;
};

/// One employment spell of a run: one stretch of one employee's employment inside the
/// run's period. startopr and slutopr are derived from the pay data and identify the
/// spell when the run is refreshed; start and slut are the dates reported.
struct CStatcprData
{
    int id = -1;
    int statid = -1;
    std::string cpr_nr;
    platform::CDateTime startopr;
    platform::CDateTime slutopr;
    platform::CDateTime start;
    platform::CDateTime slut;
    bool ansatpaatid = false;
    platform::CDateTime ansatdato;
    /// Salary form code (1-5, 81-84, 91, 92).
    int aflform = 3;
    platform::CDateTime dato200;
    platform::CDateTime dato300;
    platform::CDateTime dato400;

    bool IsEqual(const CStatcprData& other) const;
};

/// One stored value of one statistics field for one spell.
struct CStatrecData
{
    int id = -1;
    int statid = -1;
    int statcprid = -1;
    int felt = -1;
    /// True for the field's amount, false for its count.
    bool beloeb = false;
    double udtr = 0.0;
    double korr = 0.0;
    double ialt = 0.0;
};

/// One extract definition of a run: a pay item that feeds a statistics field, for one
/// employee (cprnr) or for every employee without definitions of their own (cprnr "").
struct CStatudtrData
{
    /// Source kinds of type.
    enum Kilde
    {
        kNormalTimer = 0,
        kAtpTimer = 1,
        kFastLoen = 2,
        kTimeloen = 3,
        kAkkordloen = 4,
        kTillaeg = 5,
        kFradrag = 6,
        kTaeller = 7
    };

    int id = -1;
    int statid = -1;
    std::string cprnr;
    int felt = -1;
    int type = kTillaeg;
    int taeldefid = -1;
    std::string tekst;
    /// True takes the amount, false the count (quantity or hours).
    bool udtrbeloeb = true;
};

/// Table class of "Statinfo", the statistics runs.
class CStatinfoTabel : public CStatTabel<CStatinfoData>
{
public:
    static constexpr const char* kTableName = "Statinfo";
    explicit CStatinfoTabel(CLoenDatabase* database);

    /// The run with that id; false when there is none or it cannot be read.
    bool FindById(int id, CStatinfoData& run);
    /// The company's runs, newest period first.
    std::vector<CStatinfoData> ReadBySeNr(const std::string& seNr);
    /// Deletes the run with its spells, values and extract choices in one transaction, under
    /// blik, the look the screen read the run under: a row of it that another workstation
    /// wrote after blik (the run, a spell, a registration or its correction) refuses the
    /// delete at its commit, told. Without medRegistreringer (the user was told of none)
    /// only while the run still has no registrations, counted under the write lock: one
    /// made since is refused and told. A run gone is told; laesIgen, when given, says that
    /// the run was gone or changed elsewhere (the screen reads it again). A failure rolls
    /// everything back and is told. False when nothing was deleted.
    [[nodiscard]] bool DeleteRun(int id, bool medRegistreringer, const platform::db::Stand& blik,
                                 bool* laesIgen = nullptr);
};

/// Table class of "statcpr", the employment spells of the runs.
class CStatcprTabel : public CStatTabel<CStatcprData>
{
public:
    static constexpr const char* kTableName = "statcpr";
    explicit CStatcprTabel(CLoenDatabase* database);

    /// The spell added last for the CPR number, in any run of any company.
    bool FindLatestByCprNr(const std::string& cprNr, CStatcprData& spell);
    /// The spell added last for the CPR number in the runs of one company.
    bool FindLatestInCompany(const std::string& seNr, const std::string& cprNr,
                             CStatcprData& spell);
    /// The run's spells by CPR number and start.
    std::vector<CStatcprData> ReadByRun(int statid);
};

/// Table class of "Statrec", the stored field values of the spells.
class CStatrecTabel : public CStatTabel<CStatrecData>
{
public:
    static constexpr const char* kTableName = "Statrec";
    explicit CStatrecTabel(CLoenDatabase* database);

    /// The spell's stored values.
    std::vector<CStatrecData> ReadBySpell(int statcprid);
};

/// Table class of "Statudtr", the extract definitions of the runs.
class CStatudtrTabel : public CStatTabel<CStatudtrData>
{
public:
    static constexpr const char* kTableName = "Statudtr";
    explicit CStatudtrTabel(CLoenDatabase* database);

    /// The run's definitions of every employee and of the whole run, by field.
    std::vector<CStatudtrData> ReadByRun(int statid);
};
