#pragma once

#include "holiday/CEFeriekortTabel.h"

#include "platform/DateTime.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CFerieregnskabTabel;
class CLoenDatabase;
namespace laesefejl
{
class CKoersel;
}
class CMedarbejdereExtraTabel;
class CMedarbejderData;
class CMedarbejdereTabel;
class CNavngivetTabel;
struct CFerieregnskabData;

/// One movement of an eFeriekort entry: an accrual ("Optjening") or a write-down
/// ("Nedskrivning") of one accrual year.
struct CEFeriekortBevaegelse
{
    std::string type;
    int aar = 0;
    /// 0 for an accrual; the "Ferieregnskab" row's id for a write-down.
    int ledgerId = 0;
    double shNetto = 0.0, shBrutto = 0.0;
    double feriefridageNetto = 0.0, feriefridageBrutto = 0.0;
    double fritvalgNetto = 0.0, fritvalgBrutto = 0.0;
    double saldoDage = 0.0, saldoBeloeb = 0.0;
    double nedskrivDage = 0.0, nedskrivBeloeb = 0.0;
    double startDage = 0.0, startBeloeb = 0.0;
};

/// The card data of a rest or annual holiday card.
struct CEFeriekortOplysninger
{
    CEFeriekortData kort;
    /// Salaried (funktionær).
    bool funktionaer = false;
    /// Registration number, "-", account number.
    std::string betalingsinfo;
    std::string adresse1;
    std::string adresse2;
    std::string postnr_by;

    /// True when the card states no holiday pay: the nine amounts from the entitled pay to
    /// the net holiday pay (sick-holiday pay left out) are all 0.
    bool IsEmpty() const;
};

/// One employee of an eFeriekort file with the movements.
struct CEFeriekortLoenmodtager
{
    std::vector<CEFeriekortBevaegelse> bevaegelser;
    /// Rest and annual cards only.
    CEFeriekortOplysninger oplysninger;
    std::string navn;
    std::string medarbejdernummer;
    std::string cpr_nr;
    platform::CDateTime ansatdato;
    platform::CDateTime ophoerdato;
};

/// What the eFeriekort writers take from outside: the clock and the run number.
struct EFeriekortKilder
{
    std::function<platform::CDateTime()> now;
    std::function<int()> random;
    /// The program's own: the clock and a generator seeded from std::random_device.
    static EFeriekortKilder Standard();
};

/// Builds the monthly eFeriekort report (accruals and write-downs of the employees under
/// the holiday fund ACF) and writes it.
class CEFeriekortFil
{
public:
    CEFeriekortFil(CLoenDatabase* database, EFeriekortKilder kilder);
    virtual ~CEFeriekortFil();

    /// Collects the period and writes the file. False when no file was written: missing then
    /// names the employees without an employment date, or the write failed (after the
    /// message). ingenMedarbejdere is set when the file holds no employee.
    bool CreateMonthlyFile(const std::string& filnavn, const std::string& seNr,
                           const platform::CDateTime& first, const platform::CDateTime& last,
                           const std::string& fhKode, int datoGrundlag, std::string& missing,
                           bool& ingenMedarbejdere);
    const std::vector<CEFeriekortLoenmodtager>& Loenmodtagere() const { return m_liste; }
    /// For the run's summary: the employees left out of the last file because their rows
    /// could not be read, and the cause, each once; "" when every employee was read.
    const std::string& UdeladteRapport() const { return m_udeladteRapport; }

protected:
    /// Keeps the read failures of one file run: while it lives, an employee whose own rows
    /// cannot be read is left out of the file and named in UdeladteRapport().
    class CKoerselsramme
    {
    public:
        explicit CKoerselsramme(CEFeriekortFil& fil);
        ~CKoerselsramme();
        CKoerselsramme(const CKoerselsramme&) = delete;
        CKoerselsramme& operator=(const CKoerselsramme&) = delete;

    private:
        CEFeriekortFil& m_fil;
        std::unique_ptr<laesefejl::CKoersel> m_koersel;
    };

    /// Runs collect (false: stop, after its message) under one CKoerselsramme, then the
    /// checks every file makes before it is written: a read error of the run's own
    /// statements, the employment dates (missing names those without), and the employees
    /// left out. False when no file is to be written; ingenMedarbejdere tells an empty list.
    [[nodiscard]] bool Saml(const std::function<bool()>& collect, std::string& missing,
                            bool& ingenMedarbejdere);
    /// Starts the reads of one employee.
    void NaesteMedarbejder();
    /// True when a read of the employee failed since NaesteMedarbejder() (or fejlet says
    /// one did), or failed earlier in the run: the employee is then left out and named
    /// once, by navn or the name on the list.
    bool Udeladt(const std::string& cprNr, const std::string& navn, bool fejlet = false);
    /// Takes the employees left out off the list and keeps the summary text. False, after
    /// telling it, when they were all left out: no file is then written.
    [[nodiscard]] bool FjernUdeladte();
    void CollectOptjening();
    void CollectNedskrivning();
    bool FindPreviousLedgerRows(const CFerieregnskabData& row, CFerieregnskabData& previous,
                                CFerieregnskabData& first);
    bool IsAcfEmployee(const std::string& cprNr);
    /// True when the ledger row is a write-down the files report: not the first row of its
    /// year, of an employee under ACF, with days and an amount on it, on the year's first
    /// row or on the row before it. previous and first get those two rows.
    bool IsReportedWriteDown(const CFerieregnskabData& row, CFerieregnskabData& previous,
                             CFerieregnskabData& first);
    /// Calls each with every reported write-down (and its previous and first rows) among the
    /// ledger rows the statement (SE number, first date, day after the last date) selects;
    /// a database error ends the walk and sets m_laesefejl.
    void ForEachReportedWriteDown(
        const char* sql,
        const std::function<void(const CFerieregnskabData& row, const CFerieregnskabData& previous,
                                 const CFerieregnskabData& first)>& each);
    void CheckAnsatdato(std::string& missing);
    /// True, after telling the user, when a pay or ledger row could not be read during the
    /// collection: no file is then written from part of them.
    bool Laesefejl() const;
    /// A card entry from the employee's current pay row: name, number, dates, address
    /// (line 2 moves up when line 1 is empty, "adresse mangler" when both are), salaried and
    /// payment info.
    CEFeriekortLoenmodtager KortEntry(const CMedarbejderData& r);

    CLoenDatabase* m_database;
    EFeriekortKilder m_kilder;
    std::vector<CEFeriekortLoenmodtager> m_liste;
    std::string m_seNr;
    platform::CDateTime m_first;
    platform::CDateTime m_last;
    int m_datoGrundlag = 0;
    bool m_laesefejl = false;
    laesefejl::CKoersel* m_koersel = nullptr;
    std::set<std::string> m_udeladte;
    std::string m_udeladteRapport;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CFerieregnskabTabel> m_regnskab;
    std::unique_ptr<CFerieregnskabTabel> m_regnskab2;
    /// "Statistik", the statistics subsystem's table, for the terms of employment.
    std::unique_ptr<CNavngivetTabel> m_statistik;
};
