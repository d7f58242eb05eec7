#pragma once

#include "holiday/CFerieregnskabData.h"

#include "data/CBeloebFormat.h"
#include "data/CTabel.h"

#include <string>

/// Table class of "GemtFerieregnskab": the holiday balance lines of each closed pay
/// period, as they stood when the period was closed.
class CGemtFerieregnskabTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "GemtFerieregnskab";

    /// Gives an older table the columns "brutto", "saldo_godtg" and "saldo_dage".
    explicit CGemtFerieregnskabTabel(CLoenDatabase* database);
    ~CGemtFerieregnskabTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// Copies the row, amounts and days rounded to øre; a NULL brutto reads as false and a
    /// NULL balance (rows saved before the balance columns existed) as godtg and dage.
    void ReadLine(CFerieSaldoLinje& line, const platform::db::CDaoRecordset& rs) const;
    /// Sets all nine columns.
    static void WriteValues(const CFerieSaldoLinje& line, platform::db::CDaoRecordset& rs);
    /// addNew adds a row; otherwise the row of the line's employee, company, year and
    /// period end is edited, and nothing is written when there is none. False when nothing
    /// was written.
    [[nodiscard]] bool WriteLine(const CFerieSaldoLinje& line, bool addNew);
    /// The lines of the period in ascending year order into the emptied array (empty: no
    /// snapshot). False (told with the cause) when they could not all be read; the lines
    /// read before the failure stay. Note the SE number comes first.
    [[nodiscard]] bool SelectPeriode(const std::string& seNr, const std::string& cprNr,
                       const platform::CDateTime& slutdato, CFerieSaldoArray& lines);
    /// Deletes the period's lines; false (after a warning) when the statement failed.
    [[nodiscard]] bool DeletePeriode(const std::string& cprNr, const std::string& seNr,
                                     const platform::CDateTime& slutdato);

private:
    void Upgrade();

    CBeloebFormat m_beloebFormat;
};
