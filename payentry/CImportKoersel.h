#pragma once

#include "payentry/CImportFil.h"
#include "payentry/ImportLinjeRegel.h"
#include "pay/Loenperiode.h"

#include "platform/db/VisteRaekker.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class CImportLoenSettings;
class CLoenDatabase;
class CSettings;
class CMedarbejderData;
class CTfStockData;
class CTillaegFradragData;

/// Asks the user for a new pay period for a group of employees whose period does not
/// match the file: dialog 108 in the program, scripted answers in tests. Asked before the
/// run writes anything, so that no other copy of the program waits for the answer.
class IImportPeriode
{
public:
    virtual ~IImportPeriode() = default;
    /// current is the group's present period, ny the file's dates proposed for the new
    /// one. The chosen dates, which the run starts; nothing when the user gave up.
    virtual std::optional<Loenperiode> VaelgPeriode(const std::string& seNr,
                                                    const std::vector<std::string>& cprNumre,
                                                    const Loenperiode& current,
                                                    const Loenperiode& ny) = 0;
};

/// One run of the pay-data import: the file read by a format becomes employees, master
/// data, period amounts and addition/deduction lines of the current pay periods, with
/// recomputed payslips, and the lines written are registered so that the run can be taken
/// back. The whole file is checked before anything is written, and everything is written
/// in one transaction. Everything it reports goes through the message hook.
class CImportKoersel
{
public:
    CImportKoersel(CLoenDatabase* db, const CSettings& settings, IImportPeriode& periode);
    ~CImportKoersel();
    CImportKoersel(const CImportKoersel&) = delete;
    CImportKoersel& operator=(const CImportKoersel&) = delete;

    /// Runs the import of the format's file. A yes/no field with an empty JA or NEJ text
    /// gets "JA" or "NEJ" in the format. The number of employees imported, or nothing
    /// when the run stopped (the user has been told; nothing is written).
    std::optional<int> Koer(CImportLoenSettings& format);

    /// Told while the run writes: the lines written so far and all lines of the file, the
    /// two equal once it is done. Returning false stops the run with nothing written.
    using Fremskridtsvisning = std::function<bool(std::size_t klar, std::size_t ialt)>;
    void SetFremskridt(Fremskridtsvisning fremskridt) { m_fremskridt = std::move(fremskridt); }

    /// The "GemImport" id of the last run that wrote lines; 0 when it wrote none.
    int GetImportId() const { return m_importId; }
    /// The number of addition/deduction lines the last run wrote.
    int GetAntalLinjer() const { return static_cast<int>(m_tfIds.size()); }

private:
    using Noegle = std::pair<std::string, std::string>;
    struct Tabeller;
    /// A company of the file, read once: whether it exists and its current employees.
    struct Firma
    {
        bool findes = false;
        bool ophoert = false;
        struct Ansat
        {
            bool stoppet = false;
            int persgrp = 0;
            /// The employee's current row as the run read it, for one the file names: the
            /// write goes to that row, or the run stops.
            std::optional<platform::db::VistRaekke> vist;
        };
        std::map<std::string, Ansat> ansatte;
        /// Employee number to CPR number; the first row of a number counts.
        std::map<std::string, std::string> medarbejdernumre;
        /// CPR number to name of those who have only closed periods in the company: the
        /// import may not make them new employees, which would delete their history.
        std::map<std::string, std::string> kunAfsluttede;
    };

    [[nodiscard]] bool LaesNoegler(const CImportLoenSettings& format);
    [[nodiscard]] bool LaesFirma(const std::string& seNr);
    bool Kontroller(CImportLoenSettings& format);
    bool Skriv(CImportLoenSettings& format);
    /// Skriv's lines and the import's record, inside its transaction.
    bool SkrivLinjer(CImportLoenSettings& format);
    bool GoerAnsatteKlar();
    /// Before the write transaction: the new period of each group of present employees
    /// whose period differs from the file's, as the user chose it.
    bool VaelgNyePerioder();
    /// In the write transaction: starts the chosen periods.
    bool NyePerioder();
    bool ImporterAnsat(CImportLoenSettings& format, std::size_t d);
    /// In the write transaction: whether the employee's latest period is still the one the
    /// run settled on before it took the lock (d: the employee's first line).
    bool SammePeriode(const Noegle& noegle, std::size_t d);
    /// The employee's lines that are imported: those with the period dates of its first
    /// line, in file order.
    std::vector<std::size_t> AnsatLinjer(const Noegle& noegle) const;
    /// An addition/deduction line as the run writes it: its file lines (the one that gives
    /// it, then those that join it, in file order) with their antal, sats and beløb read
    /// once, and the first line's code, text and type.
    struct EgenLinje
    {
        std::vector<std::size_t> linjer;
        std::vector<importlinje::Tal> tal;
        std::string kode;
        std::string tekst;
        double type;
    };
    /// The employee's lines grouped as the run writes them; a line that gives no
    /// addition/deduction line and joins none is in no group.
    std::vector<EgenLinje> GrupperLinjer(CImportLoenSettings& format,
                                         const std::vector<std::size_t>& linjer);
    /// The line a group makes (importlinje::Beregn), the check's and the writer's alike,
    /// with the predefined line of its lookup code in standard (none without a code, or
    /// for a code the company and staff group lack: then the result is empty). False when
    /// the predefined line could not be read.
    bool BeregnLinje(const EgenLinje& egen, int persgrp, const std::string& seNr,
                     const CTfStockData*& standard, importlinje::Resultat& resultat);
    /// Refuses (into fejl, by line number and field) the employee's line values that the
    /// run would drop or turn around: a value of a line without a lookup code that gives
    /// no line (importlinje::GiverLinje), and every value importlinje::Beregn refuses.
    /// Lines in medFejl have been refused already, and the lines they are grouped with are
    /// judged once they are right. False when a predefined line could not be read.
    bool KontrollerLinjer(CImportLoenSettings& format, const Noegle& noegle,
                          const std::set<int>& medFejl,
                          std::vector<std::pair<int, std::string>>& fejl);
    /// The lines of one employee (from its first line d) as addition/deduction lines.
    bool SkrivLinjer(CImportLoenSettings& format, const std::vector<std::size_t>& linjer,
                     const CMedarbejderData& m);
    bool IndsaetLinje(const CTillaegFradragData& linje);
    /// Counts lines written and tells the progress now and then; false when the user
    /// stopped the run.
    bool Fremskridt(std::size_t linjer);
    bool SenestePeriode(const Noegle& noegle, Loenperiode& periode);
    /// Tells that the employee's row was not had: not read (FejlIDatabasen), or missing.
    void IkkeLaest(const Noegle& noegle);
    /// The staff group an employee will have once the file's master data is written.
    int Personalegruppe(const CImportLoenSettings& format, const Noegle& noegle);
    /// The predefined line of a lookup code, or none; false when it could not be read.
    bool FindStandardLinje(const std::string& key, int persgrp, const std::string& seNr,
                           const CTfStockData*& linje);
    /// Tells a failed read or write: its cause when that meets every write
    /// (SpoergVedBlokering), else that the database failed.
    void FejlIDatabasen();
    /// After a failed write: when its cause meets every write (a lock, a full disk), names
    /// it and asks whether to run the import again; false, and nothing told, when not.
    bool SpoergVedBlokering();

    CLoenDatabase* m_db;
    const CSettings& m_settings;
    IImportPeriode& m_periode;
    std::unique_ptr<Tabeller> m_tabeller;

    std::vector<ImportLinie> m_linjer;
    /// The SE and CPR number of each line.
    std::vector<Noegle> m_noegler;
    /// Each employee's lines, in file order, built once.
    std::map<Noegle, std::vector<std::size_t>> m_ansatLinjer;
    std::map<std::string, Firma> m_firmaer;
    std::map<Noegle, Loenperiode> m_perioder;
    struct NyPeriode
    {
        std::string seNr;
        std::vector<std::string> cprNumre;
        Loenperiode nu;
        Loenperiode valgt;
    };
    std::vector<NyPeriode> m_nyePerioder;
    /// The period dates of each line; a date the format lacks is 0.
    std::vector<Loenperiode> m_filPerioder;
    std::map<std::tuple<std::string, int, std::string>, std::unique_ptr<CTfStockData>>
        m_standardLinjer;
    bool m_harSe = false;
    bool m_harCpr = false;
    bool m_harPerioder = false;
    int m_antal = 0;
    std::vector<int> m_tfIds;
    /// Lines passed over because their period dates differ from the employee's first line.
    std::vector<int> m_forbigaaede;
    int m_importId = 0;
    /// The user chose to run the import again after a failure that met every write.
    bool m_proevIgen = false;
    Fremskridtsvisning m_fremskridt;
    std::size_t m_klar = 0;
    std::size_t m_vist = 0;
    /// The user stopped the run in the progress dialog.
    bool m_afbrudt = false;
};
