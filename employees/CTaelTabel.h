#pragma once

#include "data/CTabel.h"

#include "platform/DateTime.h"

#include <string>

/// One counter value (row of "Tael"): a counter's figure for one employee and pay period.
class CTaelData
{
public:
    /// -1: no stored row.
    int id = 0;
    /// The counter definition's id.
    int refid = 0;
    std::string se_nr;
    std::string cpr_nr;
    /// End date of the pay period.
    platform::CDateTime slut;
    double periode = 0.0;
    /// Manual adjustment of the period.
    double opned = 0.0;
    /// Status after the period.
    double ialt = 0.0;
    std::string kommentar;
    std::string txt;

    void Assign(const CTaelData& other) { *this = other; }
};

/// Table class of "Tael", the counter values.
class CTaelTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Tael";

    explicit CTaelTabel(CLoenDatabase* database);
    ~CTaelTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The counter's value for the period ending slut: 0 and the period's own row; 1 and
    /// the newest row of an earlier period (its ialt is the status carried in); 2 and an
    /// empty value with id -1 and slut when there is neither.
    int FindValueForPeriod(int refid, const std::string& seNr, const std::string& cprNr,
                           const platform::CDateTime& slut, CTaelData& value);
    /// Deletes every value of a counter; false (after the table's warning) on failure.
    [[nodiscard]] bool DeleteByRefid(int refid);

    static void ReadRow(CTaelData& value, const platform::db::CDaoRecordset& rs);
    void ReadRow(CTaelData& value) { ReadRow(value, Recordset()); }
    static void WriteFields(const CTaelData& value, platform::db::CDaoRecordset& rs);
    /// insert adds a row; otherwise the row with the value's id is rewritten, and nothing
    /// is written when there is none. True when a row was written.
    [[nodiscard]] bool WriteRow(const CTaelData& value, bool insert);
};
