#pragma once

#include "data/CTabel.h"

#include "platform/DateTime.h"

#include <string>

/// A stop mark (row of "Taeladm"): the counter refid stops for the employee from the pay
/// period ending ophoer.
class CTaeladmData
{
public:
    int id = 0;
    int refid = 0;
    std::string se_nr;
    std::string cpr_nr;
    platform::CDateTime ophoer;

    void Assign(const CTaeladmData& other) { *this = other; }
};

/// Table class of "Taeladm", the counters stopped for single employees.
class CTaeladmTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Taeladm";

    explicit CTaeladmTabel(CLoenDatabase* database);
    ~CTaeladmTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// True when the counter runs for the employee in the period ending slut: no stop
    /// mark, or one whose ophoer is later; also true when the table cannot be read.
    bool IsAttachedAt(int refid, const std::string& seNr, const std::string& cprNr,
                      const platform::CDateTime& slut);
    /// Deletes every stop mark of a counter; false (after the table's warning) on failure.
    [[nodiscard]] bool DeleteByRefid(int refid);

    static void ReadRow(CTaeladmData& mark, const platform::db::CDaoRecordset& rs);
    void ReadRow(CTaeladmData& mark) { ReadRow(mark, Recordset()); }
    static void WriteFields(const CTaeladmData& mark, platform::db::CDaoRecordset& rs);
    /// insert adds a row; otherwise the row with the mark's id is rewritten, and nothing is
    /// written when there is none. True when a row was written.
    [[nodiscard]] bool WriteRow(const CTaeladmData& mark, bool insert);
};
