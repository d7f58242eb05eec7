#pragma once

#include "data/CSatsRegister.h"
#include "data/CTabel.h"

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
    /// Replaces every row by the sets, as one change. False, with a warning, when not.
    [[nodiscard]] bool SaveAll(const std::vector<DateretSats>& satser);
};

/// Stores the sets and puts them into the settings' register and tables (the caller saves
/// the settings). False when the sets could not be stored (nothing changed then).
[[nodiscard]] bool GemSatser(CLoenDatabase* database, CSettings& settings,
                             const std::vector<DateretSats>& satser);

/// The question for a year after the years the ATP rates are known for: Yes records the
/// year as known for the newest sets; No opens the rates for that year (aabn). True when
/// the year's rates are known afterwards.
bool SpoergOmAtpAar(CLoenDatabase* database, CSettings& settings, int year,
                    const std::function<void(int)>& aabn);
