#pragma once

#include "taxreport/CLetloenData.h"
#include "taxreport/CLetloenTabeller.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"

#include "platform/DateTime.h"
#include "platform/db/Stand.h"

#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class CSettings;
class CSettingsExtraTabel;
class CTFCache;
namespace laesefejl
{
class CKoersel;
}

/// One pay-period group of a company: the rows that share start, end and disposition
/// date and income type.
struct CLoenperiodeGruppe
{
    std::vector<std::string> cprNumre;
    platform::CDateTime start;
    platform::CDateTime slut;
    platform::CDateTime disp;
    int indkomstType = 0;
};

/// The income report builder: writes the fixed-width report file for Skat (eIndkomst or
/// LetLøn, a reversal or a tax-card request) from the register and the pay rows, and
/// stores what the file holds in the register. Lines are Windows-1252 with CR LF.
class CIndberetningFil
{
public:
    /// The employment date written for an employee without one, and the card date for
    /// an employee without a tax card date.
    static platform::CDateTime FallbackDato() { return platform::CDateTime(2024, 1, 1); }

    CIndberetningFil(CLoenDatabase* database, CSettings* settings);
    virtual ~CIndberetningFil();

    /// Writes the file of report id at path. nyHovedIdent gives the delivery a new main
    /// ident; stempel (when given) is the time the file is made, stored as datosend with
    /// the period. Without totaler the register receives the totals, the idents and the
    /// stamp; with it only totaler does. The file is written whole or not at all: false,
    /// after a message naming the employee or path, when anything failed; nothing is then
    /// stored.
    /// blik: the look of the screen that shows the report, read with what it shows; the
    /// store runs under it, so that a field of the report another workstation stored after
    /// it is refused, never written over.
    bool GenerateFil(const platform::db::Stand& blik, int id, const std::filesystem::path& path,
                     bool nyHovedIdent, bool bLet, bool interaktiv, CLetloendataData* totaler,
                     const std::optional<platform::CDateTime>& stempel = std::nullopt);

    int GetAntalUdenAnsatdato() const { return m_antalUdenAnsatdato; }
    const std::string& GetUdenAnsatdatoTekst() const { return m_udenAnsatdatoTekst; }
    const std::string& GetUdenSkattekortTekst() const { return m_udenSkattekortTekst; }
    const std::string& GetNulLoentimerTekst() const { return m_nulLoentimerTekst; }
    /// The periods of the report's companies that its date basis places in no month (a
    /// period without the date it is reported by), one line each after a line break: no
    /// month's file takes them.
    const std::string& GetUdateredeTekst() const { return m_udateredeTekst; }
    /// Forgets the employees whose holiday pay the user chose to leave out.
    void ClearUdeladte();

    // Record writers: each appends one line to fil and returns true, or writes nothing
    // and returns false. A value that does not fit its field is refused: nothing is
    // written and the reason joins GetFejl().
    bool WriteRecord1000(std::string& fil);
    bool WriteRecord2001(std::string& fil, const std::string& seNr, bool afmeldt);
    bool WriteRecord2101(std::string& fil, const CFirmaData& firma,
                         const platform::CDateTime& kortDato, bool hovedkort, char mark);
    bool WriteRecord3101(std::string& fil, const std::string& kode);
    bool WriteRecord4101(std::string& fil, const std::string& tidligereIdent);
    bool WriteRecord5000(std::string& fil, const CLoenperiodeGruppe& gruppe);
    bool WriteRecord6000(std::string& fil, const std::string& kode, int indkomstType);
    bool WriteRecord6001(std::string& fil, int felt, double beloeb);
    bool WriteRecord6002(std::string& fil, int felt, const std::string& cifre);
    bool WriteRecord6003(std::string& fil, int felt, bool saet);
    bool WriteRecord6004(std::string& fil, int felt, const std::string& tekst);
    /// An hour or day count with its sign; one that does not fit refuses the file.
    bool WriteRecord6005(std::string& fil, int felt, double antal);
    bool WriteRecord6102(std::string& fil, int aar, double beloeb, double dage);
    bool WriteRecord6202(std::string& fil, int aar, double beloeb, double dage);
    bool WriteRecord8001(std::string& fil);
    bool WriteRecord9999(std::string& fil);

    /// Number field of n digits with d implied decimals and the value's sign after them
    /// ('+' or '-'); none when it needs more digits.
    static std::optional<std::string> FormatTalfelt(double value, int n, int d);
    static std::string FormatLoebenummer(int value, int n);
    /// Blanks removed, '0' in front to 4 (10) digits; none when longer or not digits.
    static std::optional<std::string> FormatRegNr(const std::string& text);
    static std::optional<std::string> FormatKontoNr(const std::string& text);
    /// Removes ', ", <, >, & and ;.
    static void CleanTekst(std::string& text);

    // Data collection.
    static int GetIndkomstType(const CMedarbejderData& row);
    /// Adds the company's periods that no month's file takes to GetUdateredeTekst.
    void SamlUdateredePerioder(const std::string& seNr, int brugdato);
    void CollectLoenperioder(const std::string& seNr, const platform::CDateTime& fra,
                             const platform::CDateTime& til, int brugdato,
                             std::vector<CLoenperiodeGruppe>& grupper, CTFCache* cache);
    void SumMedarbejderPeriode(const std::string& seNr, const std::string& cprNr,
                               const platform::CDateTime& start, const platform::CDateTime& slut,
                               const platform::CDateTime& disp, CMedarbejderData& target,
                               CTFCache* cache, bool samletRejse);
    /// The next main ident of the report row (prefix and a five-digit serial); none when
    /// the serial would pass 99999, or when the idents in use could not all be read
    /// (laest false then).
    std::optional<std::string> NextHovedIdent(bool& laest);
    static int GetIdentNummer(const std::string& ident);

    /// The reasons the last run refused the file.
    const std::vector<std::string>& GetFejl() const { return m_fejl; }
    /// Test access to the working state.
    CMedarbejderData& Medarbejder() { return m_medarbejder; }
    CMedarbejdereExtraData& Extra() { return m_extra; }
    CLetloendataData& Rapport() { return m_rapport; }
    void SetLet(bool bLet) { m_bLet = bLet; }
    void SetRecordNummer(int n) { m_recordNummer = n; }
    void SetSektionsIdent(const std::string& ident) { m_sektionsIdent = ident; }
    double bruttoLoen = 0.0;
    double feriepengeOptjent = 0.0;
    double feriedageOptjent = 0.0;
    bool bOphoerIPerioden = false;

private:
    struct Flag;
    bool Linje(std::string& fil, const std::string& type, const std::string& body);
    bool WriteRecordFerie(std::string& fil, const char* type, int aar, double beloeb,
                          double dage);
    void Fejl(const std::string& text);
    std::string MedarbejderLinje(const std::string& seNr) const;
    /// GenerateFil's work, under the change GenerateFil names.
    bool Generer(int id, const std::filesystem::path& path, bool nyHovedIdent, bool bLet,
                 bool interaktiv, CLetloendataData* totaler,
                 const std::optional<platform::CDateTime>& stempel);
    /// False, each named in the errors (which then refuse the file), when a group's period
    /// lacks a date or has one before 2004.
    bool KontrollerPeriodeDatoer(const std::string& seNr,
                                 const std::vector<CLoenperiodeGruppe>& grupper);
    bool GenerateIndberetning(std::string& fil, CLetloendataData& totaler, bool interaktiv,
                              std::vector<CLetloenSEdataData>& firmaer);
    bool SkrivMedarbejderBlok(std::string& fil, const std::string& seNr,
                              const CLoenperiodeGruppe& gruppe, const Flag& flag,
                              bool interaktiv, CLetloendataData& totaler, bool& tilbagetraek);
    bool SkrivTilbagetraek(std::string& fil, const std::string& seNr,
                           const CLoenperiodeGruppe& gruppe, const Flag& flag);
    void SkattekortTrin(const std::string& seNr, platform::CDateTime& kortDato, bool& hovedkort,
                        bool tekst);
    bool GenerateTilbagefoersel(std::string& fil);
    /// The report's companies; a read error is added to the errors (no file).
    std::vector<CLetloenSEdataData> LaesFirmaer(int id);
    bool GenerateSkattekortAnmodning(std::string& fil,
                                     const std::vector<CLetloenSEdataData>& firmaer);
    void NySektion();
    /// The employee's current (latest) row, read once per company of a run.
    [[nodiscard]] bool LaesAktuel(const std::string& seNr, const std::string& cprNr, CMedarbejderData& m,
                    CTFCache* cache);
    [[nodiscard]] bool LaesSeneste(const std::string& seNr, const std::string& cprNr, CMedarbejderData& m,
                     CTFCache* cache);
    using Laeser = bool (CMedarbejdereTabel::*)(const std::string&, const std::string&,
                                                CMedarbejderData&, CTFCache*);
    [[nodiscard]] bool LaesHusket(std::map<std::string, std::optional<CMedarbejderData>>& husket,
                    Laeser laes, const std::string& seNr, const std::string& cprNr,
                    CMedarbejderData& m, CTFCache* cache);

    // Holiday pay of leaving salaried employees.
    bool ErOphoertFunktionaer() const;
    bool CheckFerieFunktionaer(std::string& tekst, bool spoerg);
    /// The 6102/6202 records of a leaver's holiday pay; the totals take what they carry.
    void WriteFeriepengeFunktionaer(std::string& fil, CLetloendataData& totaler,
                                    bool interaktiv);
    /// Whether the employee had left as a salaried employee already in the last period;
    /// nothing when that period could not be read (the file is then refused).
    std::optional<bool> WasFratraadtSidstePeriode();
    void SumFeriepenge2019_20(double& beloeb, double& dage);
    /// The rows of one pay period of the company (the columns the sums use; a current row
    /// whole), read once for all its employees, and with it those of every period of the
    /// company's groups; false when they could not be read.
    [[nodiscard]] bool LaesPeriodeRaekker(const std::string& seNr, const platform::CDateTime& start,
                            const platform::CDateTime& slut, const platform::CDateTime& disp,
                            CTFCache* cache);

    CLoenDatabase* m_database;
    CSettings* m_settings;
    int m_antalUdenAnsatdato = 0;
    std::string m_udenAnsatdatoTekst;
    std::string m_udenSkattekortTekst;
    std::string m_nulLoentimerTekst;
    std::string m_udateredeTekst;
    std::string m_ophoertTekst;
    std::string m_tinTekst;
    bool m_bLet = false;
    CLetloendataData m_rapport;
    int m_recordNummer = 1;
    int m_sektionsNummer = 1;
    std::string m_sektionsIdent;
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereTabel m_medarbejdere2;
    CMedarbejdereExtraTabel m_extraTabel;
    CVirksomhedsdataTabel m_virksomheder;
    CLetloendataTabel m_letloendata;
    CLetloenSEdataTabel m_seData;
    CLetloenCPRdataTabel m_cprData;
    CSkattekortTabel m_skattekort;
    CMedarbejderData m_medarbejder;
    CMedarbejdereExtraData m_extra;
    CTFCache* m_cache = nullptr;
    /// A pay period: start, end and disposition date as day numbers.
    using PeriodeNoegle = std::tuple<double, double, double>;
    /// What the sums of SumMedarbejderPeriode take of one pay row.
    struct SumRaekke
    {
        std::string cpr;
        PeriodeNoegle periode;
        /// The row's income type, which with its period groups it.
        int indkomstType = 0;
        bool ophoert = false;
        /// The row's A-income before the employer's own holiday pay is taken out.
        double aIndkomst = 0.0;
        double feriepenge = 0.0;
        /// The columns summed as they stand, in the order SumMedarbejderPeriode sums them.
        std::array<double, 26> samme{};
        double aSkat = 0.0;
        double ambi = 0.0;
        double mp = 0.0;
        double atp = 0.0;
        /// The whole ATP contribution.
        double atpBidrag = 0.0;
        double koersel = 0.0;
        double rejse = 0.0;
        double jubigrat = 0.0;
        double ejambi = 0.0;
        double ampEgen = 0.0;
        double pensEgen = 0.0;
        double kapitalEgen = 0.0;
        double bogfOptjFerie = 0.0;
        double ekstraferieindkomst = 0.0;
        double optjenteFeriedage = 0.0;
        bool barbejdvaek = false;
    };
    /// The rows LaesPeriodeRaekker read last, in the order read, and where each employee's
    /// rows of each period read are.
    struct PeriodeRaekker
    {
        std::string seNr;
        CTFCache* cache = nullptr;
        bool laest = false;
        /// A deque: read without a count ahead, its rows are never moved as it grows.
        std::deque<SumRaekke> raekker;
        std::map<PeriodeNoegle, std::unordered_map<std::string, std::vector<std::size_t>>>
            perPeriode;
    };
    /// What the sums take of the row; a closed row gets its totals to date first.
    static void FyldSumRaekke(SumRaekke& s, CMedarbejderData& row);
    /// Takes the first antal rows read as the period rows, found by period and employee.
    void OrdnPeriodeRaekker(std::size_t antal);
    /// The company's rows of the statement (rest: its where clause) as the period rows,
    /// read forward once, each current row whole and recalculated as ReadCurrent reads it.
    /// False, with nothing kept, when an employee of the rows has not exactly one current
    /// row: the table's own column read then tells them apart. antal is none when the rows
    /// could not all be read.
    [[nodiscard]] bool LaesPeriodeRaekkerFremad(const std::string& seNr, const std::string& rest,
                                  const platform::db::Params& params, CTFCache* cache,
                                  std::optional<std::size_t>& antal);
    /// The company and pay periods of the groups CollectLoenperioder found last.
    std::string m_gruppeSeNr;
    std::set<PeriodeNoegle> m_gruppePerioder;
    PeriodeRaekker m_periodeRaekker;
    /// A company's MedarbejdereExtra rows of a period end (by day number), by CPR number,
    /// read at the first employee of the period; none when they could not be read.
    std::map<std::pair<std::string, double>,
             std::optional<std::unordered_map<std::string, CMedarbejdereExtraData>>>
        m_extraPerSlut;
    /// The employee's MedarbejdereExtra row of the period ending at slut, as
    /// CMedarbejdereExtraTabel::ReadBySlutdato reads it over the defaults of m; false
    /// when there is none.
    [[nodiscard]] bool LaesExtra(const std::string& seNr, const std::string& cprNr,
                   const platform::CDateTime& slut, const CMedarbejderData& m,
                   CMedarbejdereExtraData& extra);
    std::map<std::string, std::optional<CMedarbejderData>> m_aktuelle;
    std::map<std::string, std::optional<CMedarbejderData>> m_seneste;
    struct Kortvalg
    {
        platform::CDateTime dato;
        bool hovedkort = false;
        bool fundet = false;
        bool tekst = false;
    };
    std::map<std::string, Kortvalg> m_kort;
    CBeloebFormat m_beloebFormat;
    std::vector<std::string> m_udeladteCpr;
    std::vector<std::string> m_udeladteSe;
    std::vector<std::string> m_fejl;
    /// A pay row could not be read during the run: the file would be incomplete.
    bool m_laesefejl = false;
    /// The run of GenerateFil: it sees every read that fails for the current employee and
    /// names those employees, and the cause once, when the file is refused.
    laesefejl::CKoersel* m_koersel = nullptr;
    /// True when a read failed since the current employee's block began; the file is then
    /// refused (m_laesefejl set).
    [[nodiscard]] bool LaesningFejlet();
    /// Starts an employee's block of the run.
    void NaesteMedarbejder();
    /// After an employee's block: one whose reads failed is named (once) as not read.
    void SlutMedarbejder(const std::string& seNr);
};
