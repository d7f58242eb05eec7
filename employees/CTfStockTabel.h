#pragma once

#include "platform/db/Stand.h"

#include "data/CTabel.h"
#include "data/VistUdvalg.h"

#include <optional>
#include <string>
#include <vector>

/// A company's predefined addition/deduction line, found by its key and staff group
/// (persgrp -1: none). The flags mean what they mean on a line of "Tillaeg_fradrag".
class CTfStockData
{
public:
    int id = 0;
    int persgrp = -1;
    std::string key;
    int kode = 1;
    std::string se_nr;
    std::string text;
    double antal = 0.0;
    double sats = 0.0;
    double total = 0.0;
    bool bKunTotal = false;
    bool bFerie = false;
    bool bSH = false;
    bool bPens = false;
    bool bAmbi = false;
    bool bSygedagp = false;
    bool bATP = false;
    bool bFritvalg = false;

    void Assign(const CTfStockData& other) { *this = other; }
    /// Every member exactly equal.
    bool Equals(const CTfStockData& other) const;
};

/// Table class of "TF_Stock", the predefined addition/deduction lines.
class CTfStockTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "TF_Stock";

    /// Gives an older table the column bFritvalg.
    explicit CTfStockTabel(CLoenDatabase* database);
    ~CTfStockTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The company's line with that key for the staff group; false when there is none
    /// (with a warning when the table cannot be read).
    [[nodiscard]] bool ReadByKey(const std::string& key, int persgrp, const std::string& seNr,
                   CTfStockData& line);
    [[nodiscard]] bool ReadById(int id, CTfStockData& line);
    /// The company's lines ordered by key and staff group; those read before a failure,
    /// which is told with its cause.
    std::vector<CTfStockData> ReadForCompany(const std::string& seNr);

    static void ReadRow(CTfStockData& line, const platform::db::CDaoRecordset& rs);
    static void WriteFields(const CTfStockData& line, platform::db::CDaoRecordset& rs);
    /// insert adds a row; otherwise the row with the line's id is rewritten, and nothing
    /// is written when there is none (nor when the key is too long). True when written.
    [[nodiscard]] bool WriteRow(const CTfStockData& line, bool insert);
    /// The predefined-line dialog's change (FletRaekke, in one write transaction, under the
    /// dialog's look blik): only the fields the user changed since laest are written over
    /// the row as it stands; a field another workstation changed too since the look is
    /// refused and named. Told as "Linien kunne ikke gemmes." with the cause when that fails.
    /// rettet becomes the row as stored, blik the look it was read under.
    [[nodiscard]] Raekkeudfald GemRettet(const CTfStockData& laest, CTfStockData& rettet,
                                         platform::db::Stand& blik);
    /// Adds the line as a new row; the id the database gave it, -1 (after a warning naming
    /// the cause) when nothing was added.
    [[nodiscard]] int Insert(const CTfStockData& line);
    /// The line of that id as a screen shows it (none selected when there is none); nothing
    /// when it cannot be read.
    std::optional<VistUdvalg> LaesVist(int id);
    /// Deletes the line shown, under the look it was read with (vist.stand). Gjort; Borte
    /// when it is gone already (nothing told); Fejlet, told, when another workstation changed
    /// it after the look (nothing deleted) or the delete failed.
    [[nodiscard]] Raekkeudfald Delete(const VistUdvalg& vist);

private:
    void Upgrade();
};
