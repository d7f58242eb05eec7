#pragma once

#include "companies/CFirmaData.h"
#include "companies/KestrupFiler.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Takes over the companies and employees of the older DOS payroll program Kestrup from its
/// data folder: the program-wide rates, one company row and settings entry per company, and
/// per employee one current pay-period row with its addition and deduction lines. A company
/// that exists under the same SE number is wiped first.
class CDosImport
{
public:
    /// gemIndstillinger writes the settings file; it is called once, at the end of a run in
    /// which a company went in, when the settings hold the entries of the companies that
    /// went in and the folder's rates. Until the file holds them the database does
    /// (CIndstillingsJournal), each with its company's commit.
    CDosImport(CLoenDatabase* database, CSettings* settings,
               std::function<void()> gemIndstillinger = {});

    using Satser = kestrup::Satser;

    /// One addition or deduction line of an employee, as it is to be stored.
    struct Linje
    {
        int kode = 0;
        std::string navn;
        double antal = 0;
        double sats = 0;
        double total = 0;
        bool kunTotal = false;
        /// The line carries the period's start and end dates (else the open period's).
        bool dateret = false;
        bool bFerie = false;
        bool bSH = false;
        bool bPens = false;
        bool bAmbi = false;
    };
    /// One employee as read from its file and checked, before anything is written.
    struct Medarbejder
    {
        CMedarbejderData data;
        std::vector<Linje> linjer;
        /// Bank numbers left out (stored as none), one line each: see GetAfvist.
        std::vector<std::string> afvist;
        /// How a period that came without a disposition date is dated: see GetDateret.
        std::optional<std::string> dateret;
        /// A number of the file outside what its field takes (the file, field, byte and
        /// value): nothing of the employee's company is stored.
        std::optional<std::string> fejl;
    };
    /// How an employee's write went.
    enum class Skrevet
    {
        Gjort,
        /// The row was refused for a reason of its own (the reason in GetIkkeGemt); nothing
        /// of the employee is written, the company goes on.
        Afvist,
        /// The engine failed: the company's import fails whole.
        Fejlet
    };
    /// The closing text of a run whose files were read.
    struct Afslutning
    {
        std::string tekst;
        /// A company or an employee of the folder was left out, or none went in: the text
        /// is an error's ("kun delvist foretaget" or "mislykkedes").
        bool fejl = false;
    };

    /// The whole import; true when "FIRMAER.DAT" and "ATP_AUD.DAT" could be read and
    /// their rates are numbers their fields take, percentages 0 to 100 (the caller then
    /// tells GetAfslutning; on false, GetAfslutning when GetFejl names the value refused).
    /// Every number read is rounded as its field keeps a typed one. The rates reach the
    /// settings with the commit of the first company that goes in, never without one. A
    /// company one of whose files holds a number its field does not take (not finite, or
    /// outside the range typed values have) is not imported, named in GetFejl.
    bool Run(const std::filesystem::path& folder);
    /// True when the folder holds "FIRMAER.DAT", in any case of the name.
    static bool HasFirmaer(const std::filesystem::path& folder);

    [[nodiscard]] bool ReadFirmaer(const std::filesystem::path& folder);
    [[nodiscard]] bool ReadAtpAud(const std::filesystem::path& folder);
    /// Imports each company of "FIRMAER.DAT", each whole or not at all: its old rows are
    /// replaced in the transaction that writes the new ones; its settings entry (and with
    /// the first company the rates) follows that commit, and the settings file is written
    /// once at the end. With the first company the folder's ATP amounts become the rate
    /// register's set of class A, in its transaction. A failure is kept for GetAfslutning
    /// with its cause; one that meets every write (a full disk, a lock) stops the run.
    void ImportFirmaer(const std::filesystem::path& folder);
    /// Reads the company's registration and account number; both empty without the file.
    void ReadRegKonto(const std::filesystem::path& firmaMappe, std::string& regnr,
                      std::string& konto);
    void ReadAfdelinger(const std::filesystem::path& firmaMappe, CFirmaSettings& firma);
    void ReadTilFra(const std::filesystem::path& firmaMappe, CFirmaSettings& firma);
    /// Reads and checks the employee's file; nothing when it is missing or short.
    std::optional<Medarbejder> LaesMedarbejder(const std::filesystem::path& firmaMappe,
                                               const std::string& cprNr,
                                               const std::string& seNr) const;
    /// Stores the employee's current row and lines, inside the company's transaction.
    /// tekst: for Afvist the line for GetIkkeGemt, for Fejlet what could not be stored.
    [[nodiscard]] Skrevet ImportMedarbejder(const Medarbejder& medarbejder, std::string& tekst);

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
    /// Periods of imported employees that came without a disposition date, one line each
    /// naming the employee and the dates the period is now dated by (one without an end
    /// date ends as its kind of pay period does), so that the pay and the income report
    /// take them by the rules of their dates.
    const std::vector<std::string>& GetDateret() const { return m_dateret; }
    /// Employees of imported companies whose row was refused (a CPR number the company
    /// lists twice), one line each naming the employee and why.
    const std::vector<std::string>& GetIkkeGemt() const { return m_ikkeGemt; }
    /// Companies and employees left out as their file is missing or short, and those
    /// "FIRMAER.DAT" counts but holds no key for.
    const std::vector<std::string>& GetUdenFil() const { return m_udenFil; }
    /// The companies that could not be imported, each with its cause; none changed.
    const std::vector<std::string>& GetFejl() const { return m_fejl; }
    /// True once the folder's rates are in the settings (with the first company imported).
    bool SatserOvertaget() const { return m_satserOvertaget; }
    /// What was imported and what was not, for the closing message.
    Afslutning GetAfslutning() const;

private:
    /// One company as read from its files, before anything is written.
    struct Firma
    {
        CFirmaData data;
        std::unique_ptr<CFirmaSettings> indstillinger;
        std::vector<Medarbejder> medarbejdere;
        std::vector<std::string> sprunget;
        std::vector<std::string> udenFil;
        /// The first employee's number out of its field's range: the company is not
        /// imported.
        std::optional<std::string> fejl;
    };

    std::optional<Firma> LaesFirma(const std::filesystem::path& folder,
                                   const std::string& seNr);
    /// False when nothing of the company was changed (the cause kept in m_fejl).
    bool ImportFirma(Firma& firma);

    /// From when the folder's ATP amounts hold: 1 January of the year of the earliest
    /// current period of the companies read (this year when none has one).
    void SetAtpFra(const std::vector<std::pair<std::string, std::optional<Firma>>>& firmaer);
    /// The folder's ATP amounts as the set of class A that the first company takes.
    DateretSats AtpSats() const;

    CLoenDatabase* m_database;
    CSettings* m_settings;
    std::function<void()> m_gemIndstillinger;
    bool m_satserOvertaget = false;
    /// From when the ATP set taken holds.
    platform::CDateTime m_atpFra;
    kestrup::CLaeser m_laeser;
    std::vector<std::string> m_afvist;
    std::vector<std::string> m_dateret;
    std::vector<std::string> m_ikkeGemt;
    std::vector<std::string> m_udenFil;
    std::vector<std::string> m_fejl;
    /// Companies imported ("SE-nr navn"), and those not tried after a failure that stopped
    /// the run.
    std::vector<std::string> m_importeret;
    std::vector<std::string> m_ikkeForsoegt;
};
