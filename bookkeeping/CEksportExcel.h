#pragma once

#include "platform/DateTime.h"

#include <filesystem>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CMedarbejderData;

/// The pay items of a company's pay runs between two dates, summed per employee, as an
/// Excel workbook: one sheet, texts as string cells (never formulas), amounts as numbers.
class CEksportExcel
{
public:
    /// One summed item of the current employee; kind 1 the pay row's items, 0 the
    /// addition and deduction lines.
    struct Post
    {
        int kind = 1;
        std::string label;
        double amount = 0.0;
    };

    CEksportExcel(CLoenDatabase* db, std::string seNr, const CFirmaSettings* firma);

    /// "Fra-dato skal ligge før til-dato" when from lies after to; "" otherwise.
    static std::string CheckPeriod(const platform::CDateTime& fra,
                                   const platform::CDateTime& til);
    /// Writes the workbook under a temporary name and renames it when complete; false
    /// (after its message) when the rows cannot be read or the file cannot be written,
    /// leaving no file.
    bool WriteFile(const platform::CDateTime& fra, const platform::CDateTime& til,
                   const std::filesystem::path& path);

    /// Adds an amount to the entry of the same kind and label (0 is ignored).
    static void Add(std::vector<Post>& sums, int kind, const std::string& label, double amount);
    /// The most a cell holds: 32,767 characters.
    static constexpr std::size_t kCelleGraense = 32767;
    /// The text cut at a whole character to fit a cell.
    static std::string CelleTekst(const std::string& tekst);
    /// The pay items of one row, in the sheet's order.
    static void AddPayItems(std::vector<Post>& sums, const CMedarbejderData& m);

private:
    CLoenDatabase* m_db;
    std::string m_seNr;
    const CFirmaSettings* m_firma;
};
