#pragma once

#include "companies/KestrupFiler.h"
#include "data/CLoenDatabase.h"
#include "data/CSettings.h"

#include <filesystem>
#include <string>
#include <vector>

/// Takes over the companies and employees of the older DOS payroll program Kestrup from its
/// data folder: the program-wide rates, one company row and settings entry per company, and
/// per employee one current pay-period row with its addition and deduction lines. A company
/// that exists under the same SE number is wiped first.
class CDosImport
{
public:
    CDosImport(CLoenDatabase* database, CSettings* settings);

    using Satser = kestrup::Satser;

    /// The whole import; true when "FIRMAER.DAT" and "ATP_AUD.DAT" could be read and
    /// their rates are numbers. The rates reach the settings only then; the caller writes
    /// the settings file only then.
    bool Run(const std::filesystem::path& folder);
    /// True when the folder holds "FIRMAER.DAT", in any case of the name.
    static bool HasFirmaer(const std::filesystem::path& folder);

    [[nodiscard]] bool ReadFirmaer(const std::filesystem::path& folder);
    [[nodiscard]] bool ReadAtpAud(const std::filesystem::path& folder);
    bool ImportFirmaer(const std::filesystem::path& folder);
    /// Reads the company's registration and account number; both empty without the file.
    void ReadRegKonto(const std::filesystem::path& firmaMappe, std::string& regnr,
                      std::string& konto);
    void ReadAfdelinger(const std::filesystem::path& firmaMappe, CFirmaSettings& firma);
    void ReadTilFra(const std::filesystem::path& firmaMappe, CFirmaSettings& firma);
    /// Stores the employee's current row and lines; false when its file is missing or short.
    bool ImportMedarbejder(const std::filesystem::path& firmaMappe, const std::string& cprNr,
                           const std::string& seNr);

    const std::vector<std::string>& GetFirmaNoegler() const
    {
        return m_laeser.GetFirmaNoegler();
    }
    const Satser& GetSatser() const { return m_laeser.GetSatser(); }
    /// Company keys that are not 8 digits and employee keys that are not 1 to 10 digits:
    /// left out, never used as a folder name.
    const std::vector<std::string>& GetSprunget() const { return m_laeser.GetSprunget(); }
    int GetPladser() const { return m_laeser.GetPladser(); }
    /// Bank numbers of imported employees that were left out (stored as none), one line
    /// each naming the employee, the field and the value: they do not fit their column.
    const std::vector<std::string>& GetAfvist() const { return m_afvist; }
    /// Employees whose row could not be stored (a CPR number the company lists twice),
    /// one line each naming the employee and why.
    const std::vector<std::string>& GetIkkeGemt() const { return m_ikkeGemt; }

private:
    bool ImportFirma(const std::filesystem::path& folder, const std::string& seNr);
    bool ImportFirmaRows(const std::filesystem::path& folder, const std::string& seNr);

    CLoenDatabase* m_database;
    CSettings* m_settings;
    kestrup::CLaeser m_laeser;
    std::vector<std::string> m_afvist;
    std::vector<std::string> m_ikkeGemt;
};
