#pragma once

#include "employees/CTillaegFradragData.h"

#include "data/CTabel.h"

#include <string>
#include <string_view>
#include <vector>

/// Table class of "Tillaeg_fradrag", the addition/deduction lines of every employee,
/// company and pay period. Lines of the open period are stored with both dates
/// 1 January 1950 and read back with both dates 0.
class CTillaegFradragTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Tillaeg_fradrag";
    /// The declared size of a text column ("text" 255); 0 for other columns.
    static long GetTekstLaengde(std::string_view kolonne);

    /// Brings an older table up to date: the later flag columns and the indexes on
    /// cpr_nr and se_nr.
    explicit CTillaegFradragTabel(CLoenDatabase* database);
    ~CTillaegFradragTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The stored date of the open period's lines, 1 January 1950.
    static platform::CDateTime OpenPeriodDate();

    /// Opens the employee's lines of the period ending slutdato (0: the open period),
    /// ordered by kode and id, for ReadCurrent and ReadNext; the caller closes. False,
    /// after a warning, when the statement cannot be opened.
    [[nodiscard]] bool OpenPeriod(const std::string& cprNr, const std::string& seNr,
                    const platform::CDateTime& slutdato);
    /// Every line of the period, in kode and id order; false, after a warning, when it
    /// could not be opened or read whole.
    [[nodiscard]] bool ReadPeriod(const std::string& cprNr, const std::string& seNr,
                    const platform::CDateTime& slutdato, std::vector<CTillaegFradragData>& lines);
    bool MoveFirst();
    /// Reads the current row and moves on; false when nothing is open or the set is empty.
    [[nodiscard]] bool ReadCurrent(CTillaegFradragData& line);
    /// Reads the current row and moves on; false at the end.
    [[nodiscard]] bool ReadNext(CTillaegFradragData& line);
    /// The line with that id; false (after a warning when the table cannot be read) when
    /// there is none.
    [[nodiscard]] bool ReadById(int id, CTillaegFradragData& line);

    /// insert adds the line as a new row (the database numbers it); otherwise the row
    /// with the line's id is overwritten, and nothing is written when there is none.
    /// Engine errors are swallowed; true when a row was written.
    [[nodiscard]] bool WriteRow(const CTillaegFradragData& line, bool insert);
    /// Adds the line as a new row; the id the database gave it, or 0 when nothing was
    /// written.
    [[nodiscard]] int InsertRow(const CTillaegFradragData& line);

    /// Copies the recordset's current row into the line.
    static void ReadRow(CTillaegFradragData& line, const platform::db::CDaoRecordset& recordset);
    void ReadRow(CTillaegFradragData& line) { ReadRow(line, Recordset()); }
    /// Sets every column but id of the row being edited or added.
    static void WriteFields(const CTillaegFradragData& line,
                            platform::db::CDaoRecordset& recordset);

private:
    void Upgrade();
};
