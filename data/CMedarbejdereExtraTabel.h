#pragma once

#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CTabel.h"
#include "data/Fletning.h"

#include "platform/db/CVariant.h"

#include <string>
#include <unordered_map>
#include <vector>

/// Table class of "MedarbejdereExtra": the extra values of an employee's pay periods, one
/// row per employee, company and period beside the row of "Medarbejdere".
class CMedarbejdereExtraTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "MedarbejdereExtra";

    /// Brings an older table up to date: the later columns and three single indexes.
    explicit CMedarbejdereExtraTabel(CLoenDatabase* database);
    ~CMedarbejdereExtraTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The current row. The record's keys are emptied first, so a failed read leaves them
    /// empty and every other member as it was.
    [[nodiscard]] bool ReadCurrent(const std::string& seNr, const std::string& cprNr,
                     CMedarbejdereExtraData& record);
    /// The row of the period that ends at slutdato.
    [[nodiscard]] bool ReadBySlutdato(const std::string& seNr, const std::string& cprNr,
                        const platform::CDateTime& slutdato, CMedarbejdereExtraData& record);
    /// The rows of every employee of the company whose period ends at slutdato, by CPR
    /// number: for each the row ReadBySlutdato reads. False when they could not all be read.
    [[nodiscard]] bool ReadAllBySlutdato(const std::string& seNr, const platform::CDateTime& slutdato,
                           std::unordered_map<std::string, CMedarbejdereExtraData>& rows);
    /// The first row of a statement on this table (its "?" bound to params).
    [[nodiscard]] bool ReadBySql(const std::string& sql, const platform::db::Params& params,
                   CMedarbejdereExtraData& record);
    /// The holiday-pay scheme code of the current row into udbetaler; "" when there is no
    /// row or no scheme. False (told with the cause) when the row could not be read: the
    /// scheme is then unknown, not none.
    [[nodiscard]] bool GetFeriepengeUdbetaler(const std::string& seNr, const std::string& cprNr,
                                              std::string& udbetaler);

    /// Adds the record as a new row (addNew), or writes it over the current row of its
    /// company and CPR number, adding one when there is none. Nothing is written for a
    /// record without keys. False when the database refused the row; when that was because
    /// the row to be written over could not be read, the failed read is told with its cause
    /// (kept by a running laesefejl::CKoersel).
    [[nodiscard]] bool Save(const CMedarbejdereExtraData& record, bool addNew);
    /// Inside the caller's write transaction: writes rettet, edited from laest (the current
    /// row as the screen read it), over the current row as it stands now. A field the user
    /// left keeps what was stored since; a field another workstation changed too, to another
    /// value, is refused (modstrid names it) and nothing is written: another workstation's
    /// when another program wrote the row after the look of the running change (every other
    /// program's store counts where the change gave no look). On true rettet is the row as
    /// written; false when refused or not written.
    [[nodiscard]] bool GemRettet(const CMedarbejdereExtraData& laest,
                                 CMedarbejdereExtraData& rettet, std::string& modstrid);
    /// rettet, edited from laest, laid over nu (the current row as it stands now) as
    /// GemRettet lays it, nothing refused: the user's value in each field the user changed,
    /// nu's in every other.
    static CMedarbejdereExtraData LagtOver(const CMedarbejdereExtraData& laest,
                                           const CMedarbejdereExtraData& rettet,
                                           const CMedarbejdereExtraData& nu);
    /// The fields both the user (rettet against laest) and another workstation (nu against
    /// laest) changed, to different values, with both values as a message shows them; a
    /// password's are not shown.
    static std::vector<fletning::Modstrid> Modstrider(const CMedarbejdereExtraData& laest,
                                                      const CMedarbejdereExtraData& rettet,
                                                      const CMedarbejdereExtraData& nu);

    void ReadRow(CMedarbejdereExtraData& record);
    void WriteRow(const CMedarbejdereExtraData& record, CTabelRecordset& recordset);

private:
    void Upgrade();

    CBeloebFormat m_beloebFormat;
};
