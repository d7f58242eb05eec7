#pragma once

#include "data/CTabel.h"
#include "platform/db/Stand.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One row of "SettingsExtra".
struct CSettingsExtraData
{
    std::string key;
    std::string value;
};

/// The key/value table "SettingsExtra" of the settings that came after the settings
/// file's last version. Values are texts; each key has its own default when missing.
class CSettingsExtraTabel : public CTabel
{
public:
    static constexpr const char* kNoDatePicker = "EXTRA_NO_DATEPICKER";
    static constexpr const char* kWithdraw210211 = "EXTRA_WITHDRAW_210_211";
    static constexpr const char* kPdfPath = "EXTRA_PDF_PATH";
    static constexpr const char* kPdfPathProtect = "EXTRA_PDF_PATH_PROTECT";
    static constexpr const char* kPdfFontName = "EXTRA_PDF_FONT_NAME";
    static constexpr const char* kPdfFontSize = "EXTRA_PDF_FONT_SIZE";
    /// Hex of the Ed25519 public key that the update's data files are signed with.
    static constexpr const char* kUpdatePublicKey = "EXTRA_UPDATE_PUBLIC_KEY";
    /// The update folder on the server ("https://..."); without it nothing is asked.
    static constexpr const char* kUpdateUrl = "EXTRA_UPDATE_URL";
    /// Sort column of the company list and of the employee list.
    static constexpr const char* kFirmaListeSortering = "1";
    static constexpr const char* kMedarbejderListeSortering = "2";

    /// Adds the column value255 to a table of an earlier version.
    explicit CSettingsExtraTabel(CLoenDatabase* database);

    std::string GetTableName() const override;
    int CreateTable() override;

    /// The value stored under the key; false, with value "", when there is none or it
    /// could not be read (ReadFailed() tells which; nothing is shown).
    [[nodiscard]] bool GetValue(const std::string& key, std::string& value);
    /// True when the last GetValue failed in the database rather than found no value.
    bool ReadFailed() const { return m_readFailed; }
    /// Stores the value under the key; a value that cannot be written (too long, table
    /// locked, disk full) leaves the setting as it was, told with its cause. True when it
    /// was stored.
    /// Under a look before every change: a key any other workstation wrote is refused.
    bool SetValue(const std::string& key, const std::string& value);
    /// Stores each value under its key, all in one transaction or none (the failure told
    /// once, with its cause), under the look the screen read them with: a key another
    /// workstation changed since is refused. Only the keys given are written: the others keep
    /// what any workstation stored. True when they were stored (and with none given).
    [[nodiscard]] bool SetValues(const std::vector<std::pair<std::string, std::string>>& values,
                                 const platform::db::Stand& blik);

    /// "1" means plain edit fields for dates; anything else, and a value that cannot be
    /// read, date pickers.
    bool UseDatePickers();
    /// Only "0" leaves the withdrawal of gross holiday pay (fields 210 and 211) out of
    /// the eIndkomst file; none when the value could not be read.
    std::optional<bool> IncludeWithdrawal210211();
    /// Folder of the payslip PDFs; "" when the user is asked for a file name.
    std::string GetPdfPath();
    std::string GetPdfPathProtect();
    /// "TIMES_ROMAN", "HELVETICA" or "COURIER"; "TIMES_ROMAN" when missing or empty.
    std::string GetPdfFontName();
    /// Font size in points; 12 when missing, empty or not above 0.
    double GetPdfFontSize();
    /// The sort column (0-2) of a list key: 1 for the company list, 0 for the employee
    /// list when missing or empty.
    int GetListSortering(const std::string& key);
    /// Stores a list's sort column; one outside 0-2 is stored as the list's default.
    void SetListSortering(const std::string& key, int column);

private:
    void ReadRow(CSettingsExtraData& data);
    void WriteRow(const CSettingsExtraData& data);
    /// Writes the key's row, or adds it; throws the engine's failure.
    void WriteValue(const std::string& key, const std::string& value);
    /// The stored value, or fallback when the key is missing or its value empty.
    std::string ValueOr(const std::string& key, const std::string& fallback);

    bool m_readFailed = false;
};
