#pragma once

#include "data/CSatsRegister.h"
#include "data/CTabel.h"

#include "platform/db/Stand.h"

#include <functional>
#include <vector>

class CSettings;

/// Table class of "Satser": the dated rate sets of ATP (classes A to D) and DA-Barsel.
class CSatserTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Satser";

    explicit CSatserTabel(CLoenDatabase* database);
    ~CSatserTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// Creates the table when missing, with the shipped sets and the settings' own rates
    /// where they differ from the shipped ones (edited in an earlier version); then loads
    /// every set into the settings' register and writes the settings' tables from it.
    void BringUp(CSettings& settings);
    /// Every set; false when the table could not be read.
    [[nodiscard]] bool ReadAll(std::vector<DateretSats>& satser);
    /// Start-up's first filling of a new table: replaces every row by the sets, as one
    /// change. False, with a warning, when not.
    [[nodiscard]] bool SaveAll(const std::vector<DateretSats>& satser);
};

/// What storing the user's rates came to.
enum class SatsGemning
{
    /// Stored (or nothing to store).
    Gemt,
    /// A set the user changed was changed or removed from another workstation since it was
    /// shown, or a new set's scheme and date were stored there meanwhile: nothing stored,
    /// told; the register holds the sets as stored now.
    Aendret,
    /// Not stored; told with the cause.
    Fejlet
};

/// The sets as stored now, for a screen that shows them: the register and the settings'
/// tables are brought up to them (the caller saves the settings), and the look they were
/// read under is returned; when they could not be read, the register stays and the look is
/// before every change.
platform::db::Stand LaesSatser(CLoenDatabase* database, CSettings& settings);

/// The user's change of the rate sets: vist are the sets as shown (the register's, with any
/// new set proposed, id 0) under the look blik (LaesSatser), rettet the same sets as the
/// user left them. Inside one write transaction the sets are read again; each set that
/// differs from its shown self is written by its id (a new set added), and only while the
/// stored set is still the one shown or was changed since by this workstation alone (a new
/// set then written over the one this workstation stored with its scheme and date). Sets
/// another workstation added or changed, that the user did not change, are kept. Then the
/// register and the settings' tables hold every set as stored (the caller saves the
/// settings), and blik becomes the look they were read under.
[[nodiscard]] SatsGemning GemSatser(CLoenDatabase* database, CSettings& settings,
                                    const std::vector<DateretSats>& vist,
                                    platform::db::Stand& blik,
                                    const std::vector<DateretSats>& rettet);

/// One set written inside the caller's transaction by its scheme and date: the
/// satsregister::Tilfoej that this table installs (see there).
[[nodiscard]] bool TilfoejSats(CLoenDatabase& database, CSettings& settings,
                               const DateretSats& sats);

/// The question for a year after the years the ATP rates are known for: Yes records the
/// year as known for the newest sets; No opens the rates for that year (aabn). Asked about
/// the sets as stored now (LaesSatser), and not at all when they know the year. True when
/// the year's rates are known afterwards.
bool SpoergOmAtpAar(CLoenDatabase* database, CSettings& settings, int year,
                    const std::function<void(int)>& aabn);
