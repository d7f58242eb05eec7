#pragma once

#include "statistics/CStatTabel.h"

#include "platform/DateTime.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

/// An employee's statistics attributes in one company, valid from dato until the
/// employee's next row.
struct CStatistikData
{
    int id = -1;
    std::string se_nr;
    std::string cpr_nr;
    platform::CDateTime dato;
    /// Terms of employment: 1 Funktionær, 2 Arbejder, funktionærlignende, 3 Arbejder, i
    /// øvrigt; 0 not given.
    int vilkaar = 0;
    /// DISCO code, used up to 2009.
    std::string disco;
    /// 1 Elever og lærlinge, 3 Ledere og mellemledere, 5 Medarbejdere med særligt ansvar,
    /// 9 Øvrige/almindelige medarbejdere; 0 not given.
    int jobstatus = 0;
    double normaluge = 37.0;
    double feriedageaar = 25.0;
    /// Special holiday allowance in percent (1.0 = 1 %).
    double saerligfpct = 0.01;
    std::string ds_kode;
    std::string pnummer;
    /// DISCO-08 code, used from 2010.
    std::string disco08;
    /// Great Prayer Day supplement: 1 twice a year, 2 every period, 3 part of the pay, 4 none.
    int stbededag = 3;

    /// Every field equal: texts exactly, the doubles exactly.
    bool IsEqual(const CStatistikData& other) const;
    /// The row a screen writes over the row as it now stands (nu): in each field the user
    /// changed (rettet differs from vist, the row as the screen showed it) the user's value,
    /// in every other field the stored one; id, employee and date are nu's. modstrid names
    /// a field the user changed that another workstation changed too (its column among
    /// andreFelter, platform::db::AndreFelter of the row under the screen's look, to another
    /// value than the user's); "" when none.
    static CStatistikData Flet(const CStatistikData& vist, const CStatistikData& rettet,
                               const CStatistikData& nu, std::string& modstrid,
                               std::span<const std::string> andreFelter);
};

/// Table class of "Statistik": constructing it brings an older table up to date.
class CStatistikTabel : public CStatTabel<CStatistikData>
{
public:
    static constexpr const char* kTableName = "Statistik";

    explicit CStatistikTabel(CLoenDatabase* database);

    /// The columns with the indexes "autoid" and "medarbejder" (se_nr, cpr_nr, dato).
    int CreateTable() override;

    /// As the base reads it, with disco reduced to its digits and a NULL stbededag as 3.
    void ReadRow(CStatistikData& record, const platform::db::CDaoRecordset& rs) const override;

    /// The attributes valid at the date: the employee's row with the latest dato not after
    /// it. False when there is none, or when the table cannot be read (failed, when given,
    /// tells the two apart).
    bool FindValidAt(const std::string& seNr, const std::string& cprNr,
                     const platform::CDateTime& date, CStatistikData& out,
                     bool* failed = nullptr);
    /// Whether the row of that id is there; nullopt when the table cannot be read.
    std::optional<bool> Exists(int id);
    /// Every row of the employee in the company, by dato; complete as CStatTabel::ReadAll.
    std::vector<CStatistikData> ReadAllRows(const std::string& seNr, const std::string& cprNr,
                                            bool* complete = nullptr);
    [[nodiscard]] bool DeleteById(int id);
    /// Deletes the employee's rows that only repeat the row before them (all but id and
    /// dato), so that a run of repeats keeps its first row.
    /// False when a deletion failed.
    [[nodiscard]] bool RemoveRepeatedRows(const std::string& seNr, const std::string& cprNr);

private:
    void Upgrade();
};
