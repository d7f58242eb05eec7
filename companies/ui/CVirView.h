#pragma once

#include "data/ui/CView.h"
#include "companies/CFirmaListe.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CChildFrame;
class CLoenDatabase;
class CSettings;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

/// View 1, the company list: the active companies with their current employees; choose,
/// create, delete, archive and print.
class CVirView : public CView
{
public:
    enum
    {
        ID_LISTE = 1000,
        ID_VAELG = 1001,
        ID_NY = 1002,
        ID_SLET = 1003,
        ID_IMPORT = 1004,
        ID_FLYT_TIL_ARKIV = 1005,
        ID_GAA_TIL_ARKIV = 1006,
        ID_UDSKRIV = 1007,
        ID_VIS_UDSKRIFT = 1008,
        ID_WEB_EKSPORT = 1009,
        ID_START_FIRMA = 1190,
        ID_STATUS = 1830
    };

    CVirView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    bool HasPrintout() const override { return true; }
    std::string GetMarkedSeNr() const override { return m_markedSeNr; }
    std::string GetMarkedNavn() const override;
    void OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr) override;
    /// Reads the list again, keeping the selection by SE number (its tab was shown again).
    void ReloadRows() override;

    /// Rewrites the row of the company that had the old number (under the placeholder
    /// number, the one of its name, else the selected one) with its number and name now.
    void UpdateCompanyRow(const std::string& oldSeNr, const std::string& newSeNr);
    /// Rebuilds the list.
    void FillList();
    /// SE number of the selected row without blanks; "" when none is selected.
    std::string GetSelectedSeNr() const;
    /// First row whose column 0 is exactly the text, or -1.
    long FindRow(const std::string& text) const;
    /// The row of the company: its number and, under the placeholder number that several
    /// new companies share, its name (when given); -1 when none.
    long FindFirma(const std::string& seNr, const std::string& navn) const;
    int GetSortColumn() const { return m_sortKolonne; }
    /// The rows as shown, for the printout.
    std::vector<FirmaRaekke> GetRows() const;
    /// The row of the company known by its row id; -1 when none.
    long FindId(long long id) const;
    /// The company of the selected row as the list read it; nothing when none is selected.
    std::optional<FirmaRaekke> GetSelectedFirma() const;

    wxListCtrl* GetList() const { return m_liste; }
    wxStaticText* GetStatus() const { return m_status; }
    wxCheckBox* GetStartFirma() const { return m_startFirma; }

    void OnVaelg();
    /// Button 1009: the marked company to a file for the web version.
    void OnWebEksport();
    /// The export to the web version, which the bookkeeping subsystem installs; returns
    /// true, so that its file can install it in one line.
    using WebEksport = std::function<void(CLoenDatabase* db, CSettings& settings,
                                          const std::string& seNr, const std::string& path)>;
    static bool SetWebEksport(WebEksport eksport);
    void OnNy();
    void OnSlet();
    void OnFlytTilArkiv();
    void OnGaaTilArkiv();
    void OnImport();
    /// Imports the Kestrup data folder after asking; the step after the folder browser.
    void ImportKestrup(const std::string& mappe);
    void OnStartFirma();
    void OnSort(int kolonne);
    void OnSelectionChanged();
    void Print(bool preview) override;

private:
    void CreateControls();
    void SelectRow(long row);
    /// The marked company and "Start med dette firma" from the selected row, or none.
    void FollowSelection();
    /// Shows the name stored for the company of a row (after its dialog).
    void ShowStoredName(long row);
    /// The line under the list, from the rows it shows: the counts, or the hint for an
    /// empty list.
    void UpdateStatus();
    std::string ColumnText(long row, int column) const;
    /// Appends a row for the company, known by its row id.
    long AddRow(const FirmaRaekke& firma);

    /// Each shown company as the list read it, its row and its employees, by its row id
    /// (each list row's data).
    std::map<long long, FirmaRaekke> m_viste;

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CFirmaListe m_firmaer;
    int m_sortKolonne = 1;
    std::string m_markedSeNr;

    wxListCtrl* m_liste = nullptr;
    wxStaticText* m_status = nullptr;
    wxCheckBox* m_startFirma = nullptr;
};
