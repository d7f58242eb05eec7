#pragma once

#include "employees/CSkattekortData.h"

#include "data/CTabel.h"

#include <string>

/// Table class of "Skattekort": the dated history of each employee's tax cards. The card
/// valid at a date is the newest card dated on or before it.
class CSkattekortTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Skattekort";

    /// Gives an older table the serial-number column "lbnr".
    explicit CSkattekortTabel(CLoenDatabase* database);
    ~CSkattekortTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// Copies the recordset's current row into the card; a null lbnr reads as 0.
    static void ReadRow(CSkattekortData& card, const platform::db::CDaoRecordset& recordset);
    /// Sets every column of the row being edited or added.
    static void WriteFields(const CSkattekortData& card, platform::db::CDaoRecordset& recordset);

    /// Opens the employee's cards newest first for ReadCurrent and ReadNext; the caller
    /// closes. False (after a warning) when the statement cannot be opened.
    [[nodiscard]] bool OpenHistory(const std::string& seNr, const std::string& cprNr);
    /// Reads the current row and moves on; false when nothing is open or the set is empty.
    [[nodiscard]] bool ReadCurrent(CSkattekortData& card);
    /// Reads the current row and moves on; false at the end.
    [[nodiscard]] bool ReadNext(CSkattekortData& card);

    /// The employee's card of exactly that date (the first when there are several); false
    /// for date 0, when there is none, and when the cards could not be read, which failed
    /// (when given) tells apart; a failure is not shown, the caller tells it.
    [[nodiscard]] bool FindByDate(const std::string& seNr, const std::string& cprNr,
                                  const platform::CDateTime& dato, CSkattekortData& card,
                                  bool* failed = nullptr);
    /// The card valid at the date: the newest dated on or before it. False for date 0 or
    /// when no card qualifies; the card is then not to be used.
    bool FindValidCard(const std::string& seNr, const std::string& cprNr,
                       const platform::CDateTime& date, CSkattekortData& card);
    /// Stores the card: insert adds a row; otherwise the employee's card of the same date
    /// is overwritten, or added when there is none. False when nothing was stored.
    [[nodiscard]] bool WriteCard(const CSkattekortData& card, bool insert);

private:
    void Upgrade();
};
