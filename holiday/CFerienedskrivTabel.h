#pragma once

#include "holiday/CFerieregnskabData.h"

#include "data/CTabel.h"

#include <string>

/// Table class of "Ferienedskriv": the write-downs of new-act accrual years.
class CFerienedskrivTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Ferienedskriv";

    explicit CFerienedskrivTabel(CLoenDatabase* database);
    ~CFerienedskrivTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// Copies all eleven columns of the recordset's current row.
    static void ReadRow(CFerienedskrivData& record, const platform::db::CDaoRecordset& rs);
    /// Sets every column but id.
    static void WriteValues(const CFerienedskrivData& record, platform::db::CDaoRecordset& rs);
    /// As CFerieregnskabTabel::WriteRow.
    [[nodiscard]] int WriteRow(const CFerienedskrivData& record, bool addNew);
    /// The write-downs of the year, in id order, into the emptied array. False (after the
    /// table's message) when they could not all be read.
    [[nodiscard]] bool SelectAar(const std::string& cprNr, const std::string& seNr, int aar,
                                 CFerienedskrivArray& rows);
    /// The one-off conversion: each later "Ferieregnskab" row of a new-act year becomes a
    /// write-down of the difference to the row before it. All or nothing; false (after a
    /// message) when it failed.
    bool ConvertFerieregnskab();
    /// Start-up: when the table is missing, creates it and converts the older ledger rows,
    /// in one transaction, so that a failed conversion is tried again at the next start.
    void CreateAndConvert();
};
