#pragma once

#include "data/CBeloebFormat.h"
#include "data/CTabel.h"
#include "data/MedarbejderServices.h"

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMedarbejderData;
class CTFCache;
namespace tabelkolonner
{
template <class R>
struct Kolonne;
}

/// Table class of "Medarbejdere": one row per employee, company and pay period, of which
/// exactly one per employee and company is the current one (nyeste). Reading a current
/// row recalculates it as of now; closed rows are read as stored.
class CMedarbejdereTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Medarbejdere";
    /// What a run tells when the pay rows could not all be read.
    static constexpr const char* kLaesefejl = "Lønrækkerne kunne ikke læses.";
    /// The same for a run that then writes no file.
    static constexpr const char* kLaesefejlIngenFil =
        "Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.";
    /// The same for a screen or printout that shows the rows read before the error.
    static constexpr const char* kLaesefejlUfuldstaendig =
        "Lønrækkerne kunne ikke alle læses fra databasen. Oversigten er ufuldstændig.";

    /// Brings an older table up to date: appends the later column groups and the three
    /// single-column indexes, and runs the fix-ups that newly appended groups need.
    explicit CMedarbejdereTabel(CLoenDatabase* database);
    ~CMedarbejdereTabel() override;

    /// Creates the table with its 247 columns, the indexes "alder" and "se_cpr", and the
    /// unique index that keeps one current row per SE and CPR number.
    int CreateTable() override;
    /// Gives an existing table the unique index on its current rows, at start-up. A table
    /// that already holds two current rows under one number is left as it is (no row is
    /// chosen to go); the index is tried again at the next start.
    void AddCurrentRowIndex();
    /// What a write refused because the number already has a current row is told as.
    static constexpr const char* kCprBrugt = "Cpr-nummeret er allerede brugt!";
    /// The unique index over the current rows' SE and CPR numbers, and what a write it
    /// refuses is told as.
    static constexpr const char* kAktuelIndeks = "aktuel";
    static constexpr const char* kAktuelBrugt =
        "CPR-nummeret er allerede en aktuel medarbejder i virksomheden (oprettet eller flyttet "
        "fra en anden arbejdsstation). Intet er ændret.";
    std::string GetTableName() const override { return kTableName; }
    /// The indexes both employee tables are created with: "alder" (nyeste descending,
    /// cpr_nr) and "se_cpr" (se_nr, cpr_nr).
    static void CreateIndexes(CTabelDefinition& definition);

    /// The employee's current row in the company.
    [[nodiscard]] bool ReadCurrent(const std::string& seNr, const std::string& cprNr, CMedarbejderData& record,
                     CTFCache* cache = nullptr);
    /// The current row, or the newest closed row when the current row has no start date.
    /// False when either row could not be read (ReadFailed() then true): the record is
    /// then not to be used.
    [[nodiscard]] bool ReadLatest(const std::string& seNr, const std::string& cprNr, CMedarbejderData& record,
                    CTFCache* cache = nullptr);
    /// The same, with the current row also into current.
    [[nodiscard]] bool ReadLatest(const std::string& seNr, const std::string& cprNr, CMedarbejderData& record,
                    CMedarbejderData& current);
    /// For a run that needs a few fields of each employee: as ReadCurrent and ReadLatest,
    /// but only the named columns, as stored (the rest of the record stays
    /// default-constructed) and nothing recalculated, so only for columns that reading
    /// does not recalculate: names, dates, flags, the pay period type. cpr_nr, se_nr,
    /// nyeste and startdato are always filled.
    [[nodiscard]] bool ReadCurrentStored(const std::string& seNr, const std::string& cprNr,
                           const std::vector<std::string>& columns, CMedarbejderData& record);
    [[nodiscard]] bool ReadLatestStored(const std::string& seNr, const std::string& cprNr,
                          const std::vector<std::string>& columns, CMedarbejderData& record);
    /// Opens every current row of the company and reads the first; then ReadNext, Close.
    [[nodiscard]] bool ReadFirstCurrent(CMedarbejderData& record, const std::string& seNr,
                          CTFCache* cache = nullptr);
    /// The next row of the open set; false at the end and when the row cannot be read,
    /// which ReadFailed() then tells apart.
    [[nodiscard]] bool ReadNext(CMedarbejderData& record, CTFCache* cache = nullptr);
    /// True when the last read (ReadNext, or a read of one row: ReadCurrent, ReadLatest,
    /// ReadBySql and the like) stopped on an engine error rather than at the end or on a
    /// missing row.
    bool ReadFailed() const { return m_readFailed; }
    /// Every row of a statement on this table (its "?" bound to params), appended to rows.
    /// False when the statement cannot be opened or a row cannot be read: then the rows
    /// are not all there and must not be used as a whole.
    [[nodiscard]] bool ReadAll(const std::string& sql, const platform::db::Params& params,
                               std::vector<CMedarbejderData>& rows, CTFCache* cache = nullptr);
    /// How ReadColumnsEach read the row it hands over.
    enum class ColumnRowKind
    {
        /// The named columns as stored, in one record reused for every such row: members
        /// not read keep what they held, so take what is needed and leave the rest.
        Columns,
        /// The employee's one current row in the company, read whole and recalculated, as
        /// ReadCurrent gives it; it comes after its Columns version, with the same index.
        OnlyCurrent,
        /// Every row again, whole, in order from index 0: an employee has not exactly one
        /// current row.
        Whole
    };
    /// Told of the row just put at index (from the list's first new place) and how it was
    /// read: a current row read whole may have been recalculated without what could not be
    /// read.
    using ColumnRowSeen = std::function<void(std::size_t index, ColumnRowKind kind)>;
    /// As ReadAll on "select * from <table> <rest>", but for a run that needs few columns:
    /// a closed row gets only the named columns (the rest of the record stays as
    /// default-constructed), read as stored; a current row is read whole, recalculated as
    /// ReadAll reads it. cpr_nr, se_nr and nyeste are always filled. The rows are appended
    /// to one list sized once from the row count; seen, when given, is told of each.
    /// showMessage as for OpenSql.
    [[nodiscard]] bool ReadColumnsAll(const std::vector<std::string>& columns,
                                      const std::string& rest,
                                      const platform::db::Params& params,
                                      std::vector<CMedarbejderData>& rows,
                                      const ColumnRowSeen& seen = {}, CTFCache* cache = nullptr,
                                      bool showMessage = true);
    /// A row ReadColumnsEach hands over: its place in the set and the record, which the
    /// receiver may change (and, unless kind is Columns, move from).
    using ColumnRowSink =
        std::function<void(std::size_t index, CMedarbejderData& record, ColumnRowKind kind)>;
    /// ReadColumnsAll for a run that keeps only some of each row: the rows are handed to
    /// sink as they are read instead of kept. The number of rows, or none when they could
    /// not all be read (what was handed over must then not be used).
    [[nodiscard]] std::optional<std::size_t> ReadColumnsEach(
        const std::vector<std::string>& columns, const std::string& rest,
        const platform::db::Params& params, const ColumnRowSink& sink, CTFCache* cache = nullptr,
        bool showMessage = true);
    /// For a read of its own (a forward-only one) of the columns a column read takes:
    /// cpr_nr, se_nr and nyeste, then the named ones, each once; list gets the select list.
    static std::vector<const tabelkolonner::Kolonne<CMedarbejderData>*> StoredColumns(
        const std::vector<std::string>& columns, std::string& list)
    {
        return ChooseColumns(columns, list);
    }
    /// Fills the record from the recordset's current row, whose fields are those columns in
    /// that order, as stored: as a column read fills it.
    static void ReadStoredRow(CMedarbejderData& record,
                              const std::vector<const tabelkolonner::Kolonne<CMedarbejderData>*>& columns,
                              const platform::db::CDaoRecordset& recordset);
    /// The first row of a statement on this table (its "?" bound to params).
    [[nodiscard]] bool ReadBySql(const std::string& sql, const platform::db::Params& params,
                   CMedarbejderData& record, CTFCache* cache = nullptr);
    /// The first row of a statement into three records at once, without cache.
    [[nodiscard]] bool ReadBySql3(const std::string& sql, const platform::db::Params& params,
                    CMedarbejderData& record1, CMedarbejderData& record2,
                    CMedarbejderData& record3);
    /// The newest row whose slutdato lies in the accrual year whose holiday is taken at
    /// the date.
    [[nodiscard]] bool ReadLatestInFerieAar(const std::string& seNr, const std::string& cprNr,
                              const platform::CDateTime& date, CMedarbejderData& record);

    /// Writes the record as a new row (addNew), or over the employee's current row in the
    /// record's company, adding one when there is none. False when nothing was written;
    /// GetSaveError() then says why.
    /// A record read from the current row (laestId set) is written over that very row only
    /// while it is still the employee's current row, checked in the write transaction: never
    /// over the row of a period another workstation closed or started since. Which fields
    /// another workstation changed after the look of the change storing it is the layer's
    /// check at the commit. A store refused either way writes nothing, and IsSaveConflict()
    /// is true.
    [[nodiscard]] bool Save(const CMedarbejderData& record, bool addNew);
    const std::string& GetSaveError() const { return m_saveError; }
    /// The last Save refused because another copy of the program changed the row.
    bool IsSaveConflict() const { return m_saveConflict; }
    /// The message for a row changed elsewhere since it was read.
    static std::string ConflictMessage(const CMedarbejderData& record);
    /// Marks the employee's current payslip in the company as printed.
    [[nodiscard]] int MarkPrinted(const std::string& seNr, const std::string& cprNr);
    /// Marks the employee's row of the period that ends slutdato as printed, current or
    /// closed: the caller has made sure, in its transaction, that it is the row it printed.
    [[nodiscard]] int MarkPrintedPeriod(const std::string& seNr, const std::string& cprNr,
                                        const platform::CDateTime& slutdato);

    void ClearRecord(CMedarbejderData& record);
    void ResetTilDato(CMedarbejderData& record);
    /// Prepares the record of an ending period to become the next period's current row.
    void RollTilDato(CMedarbejderData& record);

    /// Fills the record from the current row of the open recordset; a current row is
    /// recalculated and aligned with the tax card valid at its pay date.
    void ReadRow(CMedarbejderData& record, CTFCache* cache);
    /// The row by its row id, every column as stored (nothing recalculated or derived). False
    /// when it is not there, or could not be read (ReadFailed() then true).
    [[nodiscard]] bool ReadStoredById(std::int64_t id, CMedarbejderData& record);
    /// Puts the record into the row being edited or added. False, with the reason in
    /// error, when a packed value does not fit its column.
    [[nodiscard]] bool WriteRow(const CMedarbejderData& record, CTabelRecordset& recordset,
                                std::string& error);

private:
    using Kolonne = tabelkolonner::Kolonne<CMedarbejderData>;

    /// True when a late column could not be appended (the user is told afterwards).
    void FindPositions(const CTabelRecordset& recordset);
    [[nodiscard]] bool ReadLatest(const std::string& seNr, const std::string& cprNr, CMedarbejderData& record,
                    CTFCache* cache, CMedarbejderData* current);
    [[nodiscard]] bool ReadWhole(const std::string& sql, const platform::db::Params& params,
                   std::vector<CMedarbejderData>& rows, CTFCache* cache, bool showMessage);
    /// The columns that tell a row and find it again (cpr_nr, se_nr, nyeste), then the
    /// named ones, each once; into list as a select list.
    static std::vector<const Kolonne*> ChooseColumns(
        const std::vector<std::string>& columns, std::string& list);
    /// The first row of select, the columns with startdato, and rest (cpr_nr and se_nr
    /// bound).
    [[nodiscard]] bool ReadFirstStored(const char* select, const char* rest, const std::string& seNr,
                         const std::string& cprNr, const std::vector<std::string>& columns,
                         CMedarbejderData& record);
    /// Fills the record from the open recordset's row whose fields are these columns in
    /// this order, as stored.
    void ReadStoredColumns(CMedarbejderData& record,
                           const std::vector<const Kolonne*>& columns);
    /// Fills the record from the open recordset's row, every column as stored.
    void ReadRowAsStored(CMedarbejderData& record);
    bool Upgrade();
    static void TellUpgradeFailed();
    static void CreateCurrentRowIndex(CTabelDefinition& definition);
    bool RunFixUps(bool printedFlagMissing, bool resetDeductionFlags, bool fillHolidayCardFlag);
    bool FillHolidayCardFlag();
    void Recalculate(CMedarbejderData& record, CTFCache* cache, bool onlyWhenDated);
    void AlignWithTaxCard(CMedarbejderData& record, CTFCache* cache);

    CBeloebFormat m_beloebFormat;
    std::unique_ptr<data::services::ISkattekortOpslag> m_skattekort;
    std::unique_ptr<data::services::ILoenBeregning> m_beregning;
    std::string m_saveError;
    bool m_saveConflict = false;
    bool m_readFailed = false;
    /// Recordset position of each employee column (-1 when missing), so that a row is read
    /// and written by position. Kept per column set (its serial) for the few statements a
    /// run alternates between; m_positions points at the one of the open recordset.
    struct Positions
    {
        std::uint64_t serial = 0;
        std::vector<int> fields;
    };
    std::vector<Positions> m_knownPositions;
    const std::vector<int>* m_positions = nullptr;
    std::uint64_t m_positionsSerial = 0;
};
