#pragma once

#include "employees/CUdvaelgelse.h"

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;

/// One line of the bookkeeping voucher.
struct CBogfLinie
{
    /// 0 for a fixed posting key, else the addition/deduction kode (1-4).
    int kind = 0;
    std::string label;
    /// The fixed key; empty for kinds 1-4.
    std::string postingKey;
    std::string account;
    bool debit = true;
    double amount = 0.0;
    /// The account comes from a department entry.
    bool departmentAccount = false;
    /// The general account a department entry replaced.
    std::string generalAccount;
};

/// The bookkeeping voucher: the pay runs of a selection summed into posting lines with the
/// accounts of the company's mapping entries.
class CBogfBilag
{
public:
    /// Sides of AddKey.
    static constexpr int kDebet = 0;
    static constexpr int kKredit = 1;
    /// The number of fixed posting keys.
    static constexpr int kFasteNoegler = 72;

    /// firma may be null: then no accounts are mapped.
    CBogfBilag(CLoenDatabase* database, std::string seNr, CFirmaSettings* firma);
    ~CBogfBilag();
    CBogfBilag(const CBogfBilag&) = delete;
    CBogfBilag& operator=(const CBogfBilag&) = delete;

    /// Empties both lists.
    void Clear();
    /// Builds the lines of the selection, of one employee when cprNr is not empty. 0, or -1
    /// when the pay rows cannot be opened.
    int BuildLines(const std::string& cprNr);
    void AddKey(const std::string& label, const std::string& postingKey, int kind, int side);
    void AddToKey(const std::string& postingKey, double amount);
    void AddLine(const std::string& label, int kind, double amount);
    void ApplyAccounts();
    /// Stores the account of a line as the account dialog left it; hadDepartment is its
    /// department flag before, department the selection's only department or -1.
    void StoreAccount(const CBogfLinie& line, bool hadDepartment, int department);
    /// The account dialog's OK: stores the edited line's account for the selection's only
    /// department or generally, and gives it to the line of the same kind, key and label in
    /// both lists.
    void SetAccount(const CBogfLinie& edited, bool hadDepartment);
    /// The distinct CPR numbers of the selection's pay runs, in query order; false when
    /// they could not all be read.
    bool CollectCprNumbers(std::vector<std::string>& cprNumbers);
    /// The lines of each employee in turn ("Mirv " + name + " " + label) with each one's
    /// voucher date, then the whole voucher again. -1 when the rebuild fails.
    int BuildPerEmployee(std::vector<CBogfLinie>& lines,
                         std::vector<platform::CDateTime>& dates);

    /// The only department of the selection, else -1.
    int GetOnlyDepartment() const;

    CUdvaelgelse& Udvaelgelse() { return m_udvaelgelse; }
    const CUdvaelgelse& Udvaelgelse() const { return m_udvaelgelse; }
    const std::vector<CBogfLinie>& AllLines() const { return m_alle; }
    std::vector<CBogfLinie>& AllLines() { return m_alle; }
    const std::vector<CBogfLinie>& LinesWithAmounts() const { return m_beloeb; }
    const platform::CDateTime& GetVoucherDate() const { return m_dato; }
    bool IsMappingChanged() const { return m_mappingChanged; }
    void SetMappingChanged(bool changed) { m_mappingChanged = changed; }
    const std::string& GetSeNr() const { return m_seNr; }
    CFirmaSettings* GetFirma() const { return m_firma; }

private:
    void AddFixedKeys();
    void AddRow(const CMedarbejderData& m);
    bool OwnHolidayCards(const CMedarbejderData& m);

    CLoenDatabase* m_database;
    std::string m_seNr;
    CFirmaSettings* m_firma;
    CUdvaelgelse m_udvaelgelse;
    std::vector<CBogfLinie> m_alle;
    std::vector<CBogfLinie> m_beloeb;
    platform::CDateTime m_dato{0.0};
    bool m_mappingChanged = false;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
};
