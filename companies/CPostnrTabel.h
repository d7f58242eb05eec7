#pragma once

#include "companies/CPostnrData.h"
#include "data/CTabel.h"

#include <optional>
#include <string>
#include <string_view>

/// The table "Postnr": Danish post codes and their towns, loaded from "postnr.txt".
class CPostnrTabel : public CTabel
{
public:
    explicit CPostnrTabel(CLoenDatabase* database);
    ~CPostnrTabel() override;

    /// Creates the table with its index "postix" and loads "postnr.txt".
    int CreateTable() override;
    std::string GetTableName() const override;

    /// Start-up: creates a missing table, loads an empty one and corrects one that holds
    /// an older list (101 to 745 rows).
    void LoadAtStartup();
    struct ImportResult
    {
        std::size_t loaded = 0;
        std::size_t skipped = 0;
    };
    /// Adds the lines of "postnr.txt" in the program folder (Windows-1252, or UTF-8 when
    /// the whole file is) in one transaction: all or none. A duplicate code keeps its
    /// first line; lines that do not parse or whose town does not fit are skipped, and
    /// the user is told how many.
    ImportResult ImportPostnrTxt();
    /// Renames and adds the towns older lists had wrong or lacked.
    void FixTownNames();

    /// Positions the open table (OpenTable) on the code's row; 1000-1999 are always known.
    bool SeekPostnr(int postnr);
    /// The row of a code SeekPostnr found.
    void ReadPostnr(int postnr, CPostnrData& row);
    /// The town of a typed post code (its leading digits) in the open table; none for an
    /// unknown code.
    std::optional<std::string> LookupBy(std::string_view postnrTekst);

    void ReadRow(CPostnrData& row, CTabelRecordset& rs);
    void WriteRow(const CPostnrData& row, CTabelRecordset& rs);
};
