#pragma once

#include "data/CTabel.h"

#include "platform/db/VisteRaekker.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One user-defined printout: a row of "EgenUdskrift".
struct CEgenUdskriftData
{
    std::int32_t id = 0;
    std::string navn;
    /// The look the row was read under (ReadBySql, ReadById, ReadNewestByName, ReadAll).
    platform::db::Stand blik = {};
};

/// One field chosen for a printout: a row of "EgenUdskriftFelter". The field is known by
/// its list caption.
struct CEgenUdskriftFeltData
{
    std::int32_t id = 0;
    std::int32_t selvudId = 0;
    std::string feltnavn;
};

/// The table "EgenUdskrift": the named user-defined printouts, shared by every company.
class CEgenUdskriftTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "EgenUdskrift";

    explicit CEgenUdskriftTabel(CLoenDatabase* database);
    ~CEgenUdskriftTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    void ReadRow(CEgenUdskriftData& row, CTabelRecordset& rs);
    /// Sets navn only; the database numbers the rows.
    void WriteRow(const CEgenUdskriftData& row, CTabelRecordset& rs);

    /// The first row of a statement. An empty result is silent; a statement that cannot
    /// be opened is told with "Tabellen %s er låst eller den søgte record findes ikke!".
    [[nodiscard]] bool ReadBySql(const std::string& sql, const platform::db::Params& params,
                   CEgenUdskriftData& row);
    [[nodiscard]] bool ReadById(std::int32_t id, CEgenUdskriftData& row);
    /// Of several printouts of that name the newest (highest id).
    [[nodiscard]] bool ReadNewestByName(const std::string& navn, CEgenUdskriftData& row);
    /// Every printout in id order; stops silently at an engine failure.
    std::vector<CEgenUdskriftData> ReadAll();
    /// Adds the row (addNew), or writes it over the row of its id. False when nothing was
    /// written: an id that no longer exists (silent), or an engine failure (told, with its
    /// cause).
    [[nodiscard]] bool Save(const CEgenUdskriftData& row, bool addNew);
    /// Renames the printout vist (as the user saw it, with its look) to row's name, in one
    /// transaction with the row read again: Borte when it no longer exists (deleted by
    /// another workstation), Fejlet when another workstation renamed it after vist's look
    /// (also back to the name shown) or the engine failed; each told here, nothing written.
    /// Only the name is written: this workstation's own renames since are written over.
    [[nodiscard]] Raekkeudfald SkrivOver(const CEgenUdskriftData& vist,
                                         const CEgenUdskriftData& row);
    /// False (after the table's warning) when the row could not be deleted.
    [[nodiscard]] bool DeleteById(std::int32_t id);

};

/// The table "EgenUdskriftFelter": the chosen fields of every printout.
class CEgenUdskriftFelterTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "EgenUdskriftFelter";

    explicit CEgenUdskriftFelterTabel(CLoenDatabase* database);
    ~CEgenUdskriftFelterTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    void ReadRow(CEgenUdskriftFeltData& row, CTabelRecordset& rs);
    /// Sets selvudId and feltnavn; the database numbers the rows.
    void WriteRow(const CEgenUdskriftFeltData& row, CTabelRecordset& rs);
    /// As CEgenUdskriftTabel::Save, in one transaction with the printout read again: a
    /// printout deleted meanwhile is told and gets no field, and a field already ticked
    /// on it (from another workstation) is not added again (true, nothing written).
    [[nodiscard]] bool Save(const CEgenUdskriftFeltData& row, bool addNew);
    /// The captions of a printout's fields in row order; stops silently at an engine
    /// failure.
    std::vector<std::string> ReadFieldNames(std::int32_t selvudId);
    /// Unticks the field: true when it is gone, also with its printout deleted elsewhere, or
    /// taken away by this workstation; false, told, when the printout is there without the
    /// field and another workstation changed the fields of the printouts after this
    /// table's last ReadFieldNames of it (the caller reads them again), or the engine
    /// failed.
    [[nodiscard]] bool DeleteField(std::int32_t selvudId, const std::string& feltnavn);
    /// False (after the table's warning) when the rows could not be deleted.
    [[nodiscard]] bool DeleteAllFields(std::int32_t selvudId);

private:
    /// The look of the last ReadFieldNames of each printout, by its id: the screen that
    /// holds this table and shows the fields asks DeleteField under it.
    std::map<std::int32_t, platform::db::Stand> m_blikke;
};

/// The printout id and its chosen fields as a screen shows them, for SletEgenUdskrift;
/// none when they could not be read.
std::vector<platform::db::VistRaekke> LaesVistEgenUdskrift(CLoenDatabase* database,
                                                           std::int32_t id);

/// Deletes the printout with its chosen fields in one transaction, only while they are as
/// vist holds them (LaesVistEgenUdskrift; this workstation's own stores since count as
/// shown); a printout already gone counts as deleted. False (after a warning) when another
/// workstation changed the printout or its fields meanwhile, or the engine failed, and
/// nothing is deleted.
[[nodiscard]] bool SletEgenUdskrift(CEgenUdskriftTabel& udskrifter,
                                    CEgenUdskriftFelterTabel& felter, std::int32_t id,
                                    const std::vector<platform::db::VistRaekke>& vist);
