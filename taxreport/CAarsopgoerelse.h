#pragma once

#include "data/CMedarbejderData.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CFirmaData;
class CLoenDatabase;
class CUdskrift;

/// The year of the yearly wage statements: one company's employees with pay rows in a
/// calendar year by a date basis, each employee's year read from the latest row, the ten
/// totals of the S73 statement and the TastSelv and S74 files.
class CAarsopgoerelse
{
public:
    /// 0 mixed (start date, or disposition date for rows dated by it), 1 end date,
    /// 2 disposition date.
    CAarsopgoerelse(CLoenDatabase* database, std::string seNr, int basis);

    /// The S73 fields 76, 77, 78, 79, 81, 82, 83, 84, 85, 86.
    static constexpr std::array<int, 10> kFelter = {76, 77, 78, 79, 81, 82, 83, 84, 85, 86};

    void SetBasis(int basis) { m_basis = basis; }
    int GetBasis() const { return m_basis; }
    int GetAar() const { return m_aar; }
    const std::string& GetSeNr() const { return m_seNr; }

    /// Loads the year: the employees (by CPR number) and the S73 totals.
    void LoadYear(int aar);
    const std::vector<std::string>& GetCprNumre() const { return m_cpr; }
    /// "%s  %s" of the CPR display form and the name, per employee.
    const std::vector<std::string>& GetTekster() const { return m_tekster; }
    const std::array<double, 10>& GetTotaler() const { return m_totaler; }

    /// The employee's year: the latest row of the year, with dagpenge summed over the
    /// year's rows. False when there is none or the database failed.
    [[nodiscard]] bool ReadEmployeeYear(const std::string& cprNr, CMedarbejderData& m,
                          const std::string& seNr) const;
    /// The distinct CPR numbers of a company's rows of the year, sorted; nullopt when they
    /// cannot all be read.
    std::optional<std::vector<std::string>> CprNumre(const std::string& seNr) const;

    /// x rounded to whole kroner with exact halves down.
    static double R(double x);
    /// The 8-character TastSelv amount; none when it needs more than seven digits.
    static std::optional<std::string> FormatTastSelvBeloeb(double beloeb);

    /// Writes the TastSelv file for the reporting company and the companies. False, after
    /// a message (naming the employee when an amount is too large), when no file was made.
    bool ExportTastSelv(const std::filesystem::path& path, const std::string& indberetterSe,
                        const std::vector<std::string>& firmaer) const;
    /// The S74 line (51 fields, without line end) of one employee's year, in Windows-1252.
    std::string S74Linje(const CFirmaData& firma, const CMedarbejderData& m) const;
    /// Writes the S74 file of the employees. False, after a message, when no file was made.
    bool ExportS74(const std::filesystem::path& path, const std::vector<std::string>& cpr) const;

    /// Prints the S74 statements of the employees, each from a new page; a year that
    /// cannot be read ends the pass with the pages counted so far.
    void UdskrivS74(CUdskrift& u, int& page, int toOutput, const std::vector<std::string>& cpr,
                    const CFirmaData& firma) const;

private:
    std::string Betingelse() const;
    std::string TastSelvRecord(const CMedarbejderData& m, std::string& fejl) const;

    CLoenDatabase* m_database;
    std::string m_seNr;
    int m_basis;
    int m_aar = 0;
    std::vector<std::string> m_cpr;
    std::vector<std::string> m_tekster;
    std::array<double, 10> m_totaler{};
};
