#pragma once

#include "data/CTabel.h"
#include "data/TabelRegister.h"
#include "data/VistAnsat.h"

#include "platform/db/CVariant.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSettings;

/// A table of another subsystem, reached by its name for the maintenance statements. It
/// never creates its table: statements run only on tables that exist.
class CNavngivetTabel : public CTabel
{
public:
    CNavngivetTabel(CLoenDatabase* database, std::string name);
    int CreateTable() override { return -1; }
    std::string GetTableName() const override { return m_name; }

private:
    std::string m_name;
};

/// The table objects one maintenance operation touches, constructed in order (each
/// employee table upgrades its table on construction): the employee tables of data/ and
/// the registered tables by their own classes, any other by its name.
class CTabelSaet
{
public:
    CTabelSaet(CLoenDatabase* database, const std::vector<std::string>& names);
    ~CTabelSaet();

    CTabel& Get(const std::string& name);
    /// Adds a table object the caller constructed itself; returns it.
    CTabel& Add(std::unique_ptr<CTabel> tabel);
    /// Runs the statement ("%s" the table name) on the table when it exists; false when
    /// it failed (after the warning of CTabel::ExecuteSql).
    bool Run(const std::string& name, const char* format, const platform::db::Params& params);
    /// Runs the statement of every registered table that has it, the tables that go first
    /// first; false after the first that failed. The tables must be in the set.
    [[nodiscard]] bool RunRegistered(const char* data::tabelregister::Tabel::*statement,
                                     const platform::db::Params& params);
    /// Runs body in one transaction, committed when body returns true
    /// (tabelrows::InTransaction): a failed begin or commit is told naming tabel.
    bool InTransaction(const std::string& tabel, const std::function<bool()>& body);
    /// The first column of the statement's rows as ids; empty when the table is missing,
    /// nullopt (the user told) when the rows could not all be read.
    std::optional<std::vector<long>> Ids(const std::string& name, const char* format,
                                         const platform::db::Params& params);
    CLoenDatabase* GetDatabase() const { return m_database; }

private:
    CLoenDatabase* m_database;
    std::vector<std::unique_ptr<CTabel>> m_tabeller;
};

/// Outcome of a change of one employee: Borte when the employee has no such row in the
/// company (deleted or moved by another workstation).
using AnsatUdfald = Raekkeudfald;

/// Runs aendring in one transaction when the employee has its current row in the company,
/// not moved to the terminated employees, read inside the transaction so that no other
/// workstation takes it away meanwhile. Gjort when aendring returned true and the whole was
/// committed; Fejlet when aendring returned false (having told why) or the row could not be
/// read.
[[nodiscard]] AnsatUdfald AendrAnsat(CLoenDatabase* database, const std::string& seNr,
                                     const std::string& cprNr,
                                     const std::function<bool()>& aendring);

/// Changes an employee's CPR number in every registered table of one company.
class CMedarbejderTabeller
{
public:
    explicit CMedarbejderTabeller(CLoenDatabase* database);
    virtual ~CMedarbejderTabeller();

    /// Moves the employee's rows from the old to the new number in one transaction, then
    /// sets sex and birth date of the current row from the new number and recalculates
    /// it. Nothing is changed (Borte) when the old number has no current row, or one moved
    /// to the terminated employees; nor (Fejlet, told) when the new number has rows.
    /// No screen calls this one: it acts on the employee as stored when it is called (the
    /// other workstation of the tests' races).
    [[nodiscard]] AnsatUdfald ChangeCprNr(const std::string& seNr,
                                          const std::string& oldCprNr,
                                          const std::string& newCprNr);
    /// The same for the employee as a screen showed him: only while the row shown is still
    /// his current row under the number shown (Borte or Aendret, told naming him as shown).
    [[nodiscard]] VistUdfald ChangeCprNr(const std::string& seNr, const VistAnsat& vist,
                                         const std::string& newCprNr);

private:
    /// Inside the change: moves the rows to the new number and corrects the current row.
    [[nodiscard]] bool Flyt(const std::string& seNr, const std::string& oldCprNr,
                            const std::string& newCprNr);
    /// True when no row of the company has the number; a number in use is told.
    [[nodiscard]] bool NummerFrit(const std::string& seNr, const std::string& cprNr);
    [[nodiscard]] bool CorrectCurrentRow(const std::string& seNr, const std::string& cprNr);

    CTabelSaet m_tabeller;
};

/// Deletes every row of one employee in one company, in every registered table.
class CSletMedarbejderTabeller
{
public:
    explicit CSletMedarbejderTabeller(CLoenDatabase* database);
    virtual ~CSletMedarbejderTabeller();

    /// In one transaction: true when every row is gone, false when nothing was deleted.
    [[nodiscard]] bool DeleteMedarbejder(const std::string& cprNr, const std::string& seNr);

private:
    CTabelSaet m_tabeller;
};

/// Deletes every row of one company in every registered table, its runs and its settings
/// entry.
class CSletVirksomhedTabeller
{
public:
    CSletVirksomhedTabeller(CLoenDatabase* database, CSettings* settings);
    virtual ~CSletVirksomhedTabeller();

    /// In one transaction, nested in the caller's when one runs; the settings entry is
    /// removed only once the deletion is committed to the file (with the caller's
    /// transaction). False when nothing was deleted.
    [[nodiscard]] bool DeleteVirksomhed(const std::string& seNr);

private:
    CSettings* m_settings;
    CTabelSaet m_tabeller;
};

/// Moves a company's rows to a new SE number in every registered table. The caller runs it
/// inside a transaction of the set, together with its own tables' changes.
class CVirksomhedTabeller
{
public:
    /// egne: the caller's own tables, taken into the set first.
    CVirksomhedTabeller(CLoenDatabase* database, std::vector<std::string> egne);

    CTabelSaet& Saet() { return m_tabeller; }
    /// False after the first statement that failed.
    [[nodiscard]] bool ChangeSeNr(const std::string& oldSeNr, const std::string& newSeNr);

private:
    CTabelSaet m_tabeller;
};
