#pragma once

#include "data/CTabel.h"

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

/// One row of the import register "GemImport": one import run that wrote lines.
struct CGemImportData
{
    int id = 0;
    platform::CDateTime tid;
    /// The first and the highest id of the addition/deduction lines the run wrote.
    int startid = 0;
    int slutid = 0;
};

/// One listed import: the register row and the number of lines it recorded.
struct GemtImport
{
    CGemImportData data;
    int antal = 0;
};

/// Table class of "GemImport", the import register. The exact ids of the lines an import
/// wrote are kept beside it in "GemImportLinje" (import_id, tf_id), so that taking an
/// import back never touches a line another user added within its id range.
class CGemImportTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "GemImport";
    static constexpr const char* kLinjeTabel = "GemImportLinje";

    explicit CGemImportTabel(CLoenDatabase* database);
    ~CGemImportTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }
    /// Creates "GemImportLinje" when it is missing; false when that failed.
    bool BringUpLinjer();

    /// Adds the register row (its id given by the database) and one "GemImportLinje" row
    /// per line id; the caller's transaction makes them one. The new id, 0 on failure.
    [[nodiscard]] int Insert(CGemImportData& data, const std::vector<int>& tfIds);
    /// Every register row, newest first, with the number of lines it recorded; false when
    /// the register or a number of lines could not be read (the rows read so far stay).
    [[nodiscard]] bool ReadAll(std::vector<GemtImport>& imports);
    /// The line ids an import recorded, in order; false when they could not be read.
    [[nodiscard]] bool ReadLinjer(int importId, std::vector<int>& tfIds);
    static void ReadCurrentRow(CGemImportData& data, const platform::db::CDaoRecordset& rs);

private:
    CTabel& Linjer();

    std::unique_ptr<CTabel> m_linjer;
};
