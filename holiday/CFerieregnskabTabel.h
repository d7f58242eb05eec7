#pragma once

#include "holiday/CFerieVaerktoej.h"
#include "holiday/CFerieregnskabData.h"
#include "data/TabelKolonner.h"

#include "data/CBeloebFormat.h"
#include "data/CTabel.h"

#include <string>

class CFerienedskrivTabel;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;

/// Table class of "Ferieregnskab", the holiday ledger: earned holiday pay and days per
/// employee, company and accrual year.
class CFerieregnskabTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Ferieregnskab";

    /// Gives an older table the column "brutto".
    explicit CFerieregnskabTabel(CLoenDatabase* database);
    ~CFerieregnskabTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The nine columns in table order; "Ferienedskriv" begins with the same.
    static std::span<const tabelkolonner::Kolonne<CFerieregnskabData>> Kolonner();

    /// Copies the recordset's current row into the record; a NULL brutto reads as false.
    static void ReadRow(CFerieregnskabData& record, const platform::db::CDaoRecordset& rs);
    /// Sets every column but id on the row being added or edited.
    static void WriteValues(const CFerieregnskabData& record, platform::db::CDaoRecordset& rs);
    /// addNew adds a row; otherwise the row with the record's id is edited, and nothing is
    /// written when there is none. 1 when a row was written, else 0.
    [[nodiscard]] int WriteRow(const CFerieregnskabData& record, bool addNew);

    /// Opens the employee's rows of the year newest first and leaves them open for
    /// ReadRow; the caller closes. False (after a warning) when it cannot be opened.
    [[nodiscard]] bool OpenAar(const std::string& cprNr, const std::string& seNr, int aar);
    /// Removes the year's row when it has exactly one, in one transaction. True when the
    /// year now has no row; false when it has two or more (a written-down year, left as
    /// it is) or on a failure.
    [[nodiscard]] bool DeleteAar(const std::string& cprNr, const std::string& seNr, int aar);
    /// Every row of the year, oldest first, into the emptied array. False (after the
    /// table's message) when they could not all be read.
    [[nodiscard]] bool SelectAar(const std::string& cprNr, const std::string& seNr, int aar,
                                 CFerieregnskabArray& rows);
    /// The newest row of the year; with none the record's id is 0 and the rest untouched.
    /// False when the row could not be read (the record as with none); a year without a
    /// row is true.
    [[nodiscard]] bool ReadNewest(const std::string& cprNr, const std::string& seNr, int aar,
                                  CFerieregnskabData& record);

    /// The balance of one new-act accrual year: what was earned (the running year from
    /// the employee's latest pay row, an ended year from its ledger row), the year's
    /// write-downs in id order, and earned less written down. Of the balance only godtg,
    /// dage and brutto are set. For other years only the write-down list is emptied.
    /// seneste: the employee's latest pay row as the caller has just read it (ReadLatest),
    /// so that it is not read again; null reads it. False when a row it needs could not be
    /// read: the figures are then not the balance and nothing may be decided from them.
    [[nodiscard]] bool ComputeSaldo(const std::string& cprNr, const std::string& seNr, int aar,
                      CMedarbejdereTabel& medarbejdere, CMedarbejdereExtraTabel& extra,
                      CFerienedskrivTabel& nedskriv, CFerieregnskabData& optjent,
                      CFerienedskrivArray& nedskrivninger, CFerieregnskabData& saldo,
                      const CMedarbejderData* seneste = nullptr);

private:
    void Upgrade();

    CFerieVaerktoej m_vaerktoej;
    CBeloebFormat m_beloebFormat;
};
