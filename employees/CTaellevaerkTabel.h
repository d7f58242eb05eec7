#pragma once

#include "platform/db/Stand.h"

#include "data/CTabel.h"

#include <string>
#include <vector>

/// One counter definition (row of "Taellevaerk"). type: 0 counted by hand, 1 summed from
/// addition/deduction lines of kind tfkode whose text begins with (beting 0) or contains
/// (beting 1) txt, taking their quantity (felt 0) or amount (felt 1), 2 computed by the
/// formula in txt. An empty se_nr makes the counter common to all companies.
class CTaellevaerkData
{
public:
    int id = 0;
    std::string se_nr;
    std::string navn;
    int type = 0;
    int tfkode = 0;
    int beting = 0;
    std::string txt;
    int felt = 0;
    /// The period figure is added to (else subtracted from) the status.
    bool plus = false;
    bool udper = false;
    std::string udpertxt;
    bool udialt = false;
    std::string udialttxt;

    void Assign(const CTaellevaerkData& other) { *this = other; }
    bool Equals(const CTaellevaerkData& other) const;
    bool IsEqual(const CTaellevaerkData& other) const { return Equals(other); }
};

/// Table class of "Taellevaerk", the counter definitions.
class CTaellevaerkTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Taellevaerk";

    explicit CTaellevaerkTabel(CLoenDatabase* database);
    ~CTaellevaerkTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The definition with that id; false when there is none (with a warning when the
    /// table cannot be read).
    [[nodiscard]] bool ReadById(int id, CTaellevaerkData& definition);
    /// Adds the definitions shared by every company and the company's own, ordered by
    /// name, to definitions; false when not all could be read (the table's message when
    /// it cannot be opened), with those read before the failure added.
    [[nodiscard]] bool ReadForCompany(const std::string& seNr, std::vector<CTaellevaerkData>& definitions);
    /// Deletes the definition; its values and stop marks are the other tables' to delete.
    /// False (after the table's warning) on failure.
    [[nodiscard]] bool DeleteById(int id);
    /// Moves the open recordset to its first row; false when nothing is open.
    bool MoveFirst();

    static void ReadRow(CTaellevaerkData& definition, const platform::db::CDaoRecordset& rs);
    void ReadRow(CTaellevaerkData& definition) { ReadRow(definition, Recordset()); }
    static void WriteFields(const CTaellevaerkData& definition, platform::db::CDaoRecordset& rs);
    /// insert adds a row; otherwise the row with the definition's id is rewritten, and
    /// nothing is written when there is none. True when a row was written.
    [[nodiscard]] bool WriteRow(const CTaellevaerkData& definition, bool insert);
    /// Adds the definition as a new row; the id the database gave it, or 0 when nothing
    /// was written.
    [[nodiscard]] int InsertRow(const CTaellevaerkData& definition);
    /// The definition dialog's change (FletRaekke, in one write transaction, under the
    /// dialog's look blik): only the fields the user changed since laest are written over
    /// the row as it stands; a field another workstation changed too since the look is
    /// refused and named. Told as "Tælleværket kunne ikke gemmes." with the cause when that
    /// fails. rettet becomes the row as stored, blik the look it was read under.
    [[nodiscard]] Raekkeudfald GemRettet(const CTaellevaerkData& laest, CTaellevaerkData& rettet,
                                         platform::db::Stand& blik);
    [[nodiscard]] bool Write(const CTaellevaerkData& definition, bool insert)
    {
        return WriteRow(definition, insert);
    }
};
