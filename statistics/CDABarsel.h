#pragma once

#include "platform/DateTime.h"
#include "platform/db/VisteRaekker.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CSettings;
class CUdskrift;

/// One employee of the DA-Barsel report: the sums of the quarter's pay rows in a company.
struct CDABarselRaekke
{
    std::string seNr;
    std::string cprNr;
    std::string medarbNr;
    std::string navn;
    /// 0 "Ingen" (not enrolled), 1 "Obligatorisk", 2 "Frivillig".
    int ordning = 0;
    double bidrag = 0.0;
    double atp = 0.0;
    /// The employee's current row as read with the scheme (no table when there was none):
    /// what a change of the scheme checks it acts on.
    platform::db::VistRaekke vist = {};
};

/// The quarterly DA-Barsel report: the companies to report, the quarters with pay
/// periods, the employees of the chosen quarter with their contributions, ATP and
/// schemes, the printout and the report file. The view 18 shows it.
class CDABarsel
{
public:
    /// The DA-Barsel contribution of the period by its pay frequency and ATP hours.
    static double GetDABarselBidrag(const CMedarbejderData& m, const CSettings& settings);

    struct Firma
    {
        std::string seNr;
        std::string navn;
        bool valgt = false;
        /// Employees paid in the chosen quarter (CountEmployees); 0 when not selected.
        int antal = 0;
    };
    struct Kvartal
    {
        int aar = 0;
        /// 0 to 3.
        int index = 0;
    };
    enum SortKey
    {
        kSortCpr = 0,
        kSortMedarbNr = 1,
        kSortNavn = 2
    };

    CDABarsel(CLoenDatabase* db, const CSettings& settings);

    /// The active companies in name order, the current one selected; then FillQuarters.
    void LoadCompanies(const std::string& currentSeNr);
    const std::vector<Firma>& Companies() const { return m_firmaer; }
    /// Sets the selected flags (one per company) and refills the quarters.
    void SelectCompanies(const std::vector<bool>& valgt);

    /// The quarters with pay periods ending since 1 July 2005 of the selected companies,
    /// newest first; the newest is chosen (and the employees filled) when there is one.
    void FillQuarters();
    const std::vector<Kvartal>& Quarters() const { return m_kvartaler; }
    /// Chooses quarter i of Quarters() and refills the employees; -1 chooses none.
    void ChooseQuarter(int i);
    int ChosenQuarter() const { return m_valgtKvartal; }
    bool HasQuarter() const { return m_valgtKvartal >= 0; }
    int Aar() const { return m_aar; }
    int KvartalIndex() const { return m_kvartal; }

    /// Only employees between 18 and 67 in the quarter (the default), or every employee.
    void SetAgeFilter(bool only18To67);
    bool AgeFilter() const { return m_kunAlder; }

    /// Rebuilds the employee rows of the chosen quarter.
    void FillEmployees();
    const std::vector<CDABarselRaekke>& Rows() const { return m_raekker; }
    /// The row indices in list order: by company, then by the sort key.
    std::vector<int> ListOrder() const;
    void SetSortKey(int key) { m_sortKey = key; }
    int GetSortKey() const { return m_sortKey; }

    /// Sets the scheme of the rows and stores it in each employee's current pay row as read
    /// with the rows, all in one transaction: on a failure (told) every row keeps its old
    /// scheme. An employee whose row is gone (deleted elsewhere) or is no longer his current
    /// row under the number shown (another workstation gave the number to another employee)
    /// keeps it too and is named; false then.
    [[nodiscard]] bool SetOrdning(const std::vector<int>& rows, int ordning);
    /// Fills the number of employees paid in the quarter per selected company; false when
    /// the rows could not all be read.
    bool CountEmployees();

    /// Lays out the printed report.
    void Udskriv(CUdskrift& u, int& page, int toOutput) const;

    /// The SE number of the first selected company; "" when none is.
    std::string FirstSelected() const;
    int SelectedCount() const;
    /// The report file's text (CR LF lines, Windows-1252) for the reporter and time stamp;
    /// none when an amount does not fit its field, and then `fejl` names it.
    std::optional<std::string> FileText(const std::string& reporterSeNr,
                                        const std::string& stamp,
                                        std::string* fejl = nullptr) const;
    /// Writes "DAB.<SE>.<stamp>.txt" into the folder (CountEmployees first). Refuses with
    /// no quarter chosen; asks before replacing a file of the same name; tells the user
    /// the outcome. The path written, or "" when nothing was.
    std::string WriteFile(const std::filesystem::path& folder, const std::string& reporterSeNr);

    static const char* OrdningTekst(int ordning);

private:
    CLoenDatabase* m_db;
    const CSettings& m_settings;
    std::vector<Firma> m_firmaer;
    std::vector<Kvartal> m_kvartaler;
    int m_valgtKvartal = -1;
    int m_aar = 0;
    int m_kvartal = 0;
    platform::CDateTime m_foersteDag;
    platform::CDateTime m_sidsteDag;
    bool m_kunAlder = true;
    /// The chosen quarter's rows could not all be read: no file is written from them.
    bool m_laesefejl = false;
    int m_sortKey = kSortCpr;
    std::vector<CDABarselRaekke> m_raekker;
    /// The look the rows were read under: what a scheme is stored under.
    platform::db::Stand m_blik;
};
