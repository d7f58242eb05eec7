#pragma once

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"

#include <string>

class CFirmaSettings;

/// How wide a column of a user-defined printout is: the width of a sample text, or an
/// equal share of what the fixed columns leave.
enum class SelvudBredde
{
    Share,
    Cpr,
    LangtNavn,
    SeNr,
    Antal,
    Dato
};

/// The fixed catalogue of the 134 fields of a user-defined printout and the 33 employee
/// filters: captions, headings, layout classes, the folding of an employee's pay-period
/// rows into one sum record, and the value each field shows for an employee.
class CSelvudKatalog
{
public:
    static constexpr int kFeltAntal = 134;
    static constexpr int kFilterAntal = 33;
    /// Fields up to this number are texts and dates, printed left-aligned.
    static constexpr int kSidsteTekstFelt = 18;
    /// Fields from this number on are summed into the total line.
    static constexpr int kFoersteTotalFelt = 21;

    /// The caption in the field list; "" outside 0..133.
    static std::string GetCaption(int felt);
    /// The column heading; "" outside 0..133.
    static std::string GetColumnHeading(int felt);
    static SelvudBredde GetWidthClass(int felt);
    /// The sample text a fixed-width class is measured by; "" for Share.
    static std::string GetWidthSample(SelvudBredde bredde);
    /// Texts are written between double quotes in the export; counts and amounts bare.
    static bool IsQuoted(int felt) { return felt != 5 && felt < 19; }
    static bool IsRightAligned(int felt) { return felt > kSidsteTekstFelt; }
    static bool IsTotalled(int felt) { return felt >= kFoersteTotalFelt; }
    /// The present caption of a caption stored by older versions; others unchanged.
    static std::string MapOldCaption(const std::string& caption);
    /// The field number of a caption, ignoring case; -1 when there is none.
    static int FindCaption(const std::string& caption);

    /// The filter's text in the combo box; "" outside 0..32.
    static std::string GetFilterText(int filter);
    /// True when the row lets the employee be printed under the filter.
    static bool PassesFilter(int filter, const CMedarbejderData& row);

    /// Adds one selected row into the sum record (composite amounts, voluntary pensions
    /// and the extra-holiday amounts go into the members the total fields read).
    static void AddToSums(const CMedarbejderData& row, CMedarbejderData& sum);
    /// Keeps the sum record's startdato the earliest and its slutdato the latest.
    static void UpdateSumDates(const CMedarbejderData& row, CMedarbejderData& sum);

    /// What field 4 and field 13 show: the company's name and its departments.
    void SetFirma(const std::string& firmanavn, const CFirmaSettings* firmaSettings);
    /// The number of rows folded for the employee (field 5).
    void SetRowCount(int count) { m_rowCount = count; }
    /// The text field felt shows for the employee: from the last row or the sum record.
    std::string GetColumnValue(int felt, const CMedarbejderData& last,
                               const CMedarbejderData& sum);

private:
    std::string GetTextValue(int felt, const CMedarbejderData& last, const CMedarbejderData& sum);

    std::string m_firmanavn;
    const CFirmaSettings* m_firmaSettings = nullptr;
    int m_rowCount = 0;
    CBeloebFormat m_beloebFormat;
};
