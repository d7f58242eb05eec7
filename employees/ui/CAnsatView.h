#pragma once

#include "data/ui/CView.h"
#include "employees/CAnsatListe.h"
#include "employees/CAnsatRaekker.h"
#include "employees/ui/AnsatKommandoer.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class wxButton;
class wxComboBox;
class wxListCtrl;

/// View 3, the employee list: the current company's active employees, the group combo box
/// and the buttons of every command on the chosen employees.
class CAnsatView : public CView
{
public:
    enum
    {
        ID_LISTE = 1022,
        ID_VAELG = 1023,
        ID_NY = 1024,
        ID_SLET = 1025,
        ID_GRUPPE = 1026,
        ID_NY_PERIODE = 1027,
        ID_UDSKRIV_NYE = 1028,
        ID_EKSPORTER_NYE = 1029,
        ID_AARSTOTALER = 1030,
        ID_EKSPORTER_PERIODE = 1031,
        ID_MAIL_NYE = 1032,
        ID_FLYT_OPHOERTE = 1033,
        ID_VIS_OPHOERTE = 1034,
        ID_GEM_PDF_NYE = 1035,
        ID_SKIFT_CPR = 1036,
        ID_GEM_PDF_PERIODE = 1037,
        ID_AFSLUT_PERIODE = 1038
    };

    CAnsatView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    void SetRowName(const std::string& cprNr, const std::string& navn) override;
    void SetRowMedarbNr(const std::string& cprNr, const std::string& nr) override;
    /// Reads the list again, keeping the selection by CPR number (its tab was shown again,
    /// or another screen changed the company's employees).
    void ReloadRows() override;

    /// Stored CPR numbers of the selected rows in list order; sets the several-selected
    /// flag.
    std::vector<std::string> CollectSelected();
    bool SeveralSelected() const { return m_flereValgt; }
    void FillList();
    void UpdateButtons();
    int GetSortColumn() const { return m_sortKolonne; }
    /// True once the view has asked its frame to close (no company settings, or the list
    /// could not be read).
    bool IsClosingItself() const { return m_lukker; }

    wxListCtrl* GetList() const { return m_liste; }
    wxComboBox* GetGruppe() const { return m_gruppe; }
    wxButton* GetButton(int id) const;
    /// The group entries as the combo box holds them.
    const std::vector<GruppeEntry>& GetGruppeEntries() const { return m_entries; }

    void OnChoose();
    void OnItemChanged();
    /// Marks every row (Ctrl+A in the list).
    void SelectAllRows();
    void OnColumnClick(int kolonne);
    void OnGroupSelected(int entry);

    // The maintenance commands.
    void OnNewEmployee();
    void OnDelete();
    void OnChangeCpr();
    void OnMoveToTerminated();
    void OnShowTerminated();
    void OnNewPeriod();
    void OnClosePeriod();
    void OnYearTotals();
    /// The payslip outputs, carried out by the payslip subsystem.
    void OnPayslipCommand(AnsatKommando kommando);

private:
    /// While it lives, selection events of single rows leave the buttons alone: a change
    /// of many rows updates them once when it is done.
    class MasseValg
    {
    public:
        explicit MasseValg(CAnsatView& view);
        ~MasseValg();
        MasseValg(const MasseValg&) = delete;
        MasseValg& operator=(const MasseValg&) = delete;

    private:
        CAnsatView& m_view;
    };

    void CreateControls();
    void CloseOwnFrame();
    /// Closes the views numbered; false when one stays with its edits ("Annuller").
    [[nodiscard]] bool CloseViews(std::initializer_list<int> numbers);
    /// Closes the document's views but the lists and the main menu; false when one stays
    /// with its edits ("Annuller").
    [[nodiscard]] bool CloseOtherViews();
    /// Asks dialog 105 (and 178) for a number; false when cancelled.
    bool AskNumber(bool skiftMode, std::string& nummer, bool& udland,
                   platform::CDateTime& foedsel);
    /// Asks until the number is free in the company (a new employee: no current row; a
    /// change from *gammel: no row at all); false when cancelled or the test failed.
    bool AskFreeNumber(const std::string* gammel, std::string& nummer, bool& udland,
                       platform::CDateTime& foedsel);
    /// Reads the list again and tells of the chosen employees that are no longer on it
    /// (deleted or moved by another workstation since the list was read); true when every
    /// one of them still is.
    bool ChosenStillListed(const std::vector<std::string>& cprNumre);
    /// ChosenStillListed for the selected rows; false when none is selected. Every command
    /// on the chosen employees asks it first; the selection then stands on the rows read.
    bool ValgteStadigVist();
    /// Reads the list again; the chosen employees no longer on it go into borte, to be told
    /// with those gone while the command runs (FortaelBorte). True when some chosen are
    /// left, the selection standing on them; else those gone have been told. The commands
    /// on several employees that go on with the rest ("Slet", the move to the terminated
    /// employees) ask it first.
    bool ValgteTilbage(std::vector<std::string>& borte);
    /// Reads the list again; the chosen employees no longer on it, as the list showed them.
    std::vector<std::string> GoneAfterReading(const std::vector<std::string>& cprNumre);
    /// Whether a command on the employee of the row as shown was done; one gone or changed
    /// meanwhile, which the command has told, sets laesIgen for the list to be read again.
    static bool Udfoert(VistUdfald udfald, bool& laesIgen);
    /// Tells the chosen employees found gone before the command ran, all in one message, and
    /// reads the list again when there are some or laesIgen is set.
    void FortaelBorte(const std::vector<std::string>& borte, bool laesIgen = false);
    void SelectOnly(long row);
    void SetSelected(long row, bool selected);
    /// Selects or deselects every row at once.
    void SetAllSelected(bool selected);
    /// True when exactly one row is selected and it is a foreign employee.
    bool SingleForeignSelected(const std::vector<long>& rows) const;
    void RemoveRow(long row);
    std::string ColumnText(long row, int column) const;
    std::vector<long> SelectedRows() const;
    AnsatValg MakeValg();

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CAnsatListe m_ansatte;
    int m_sortKolonne = 0;
    bool m_afdelinger = false;
    bool m_flereValgt = false;
    bool m_lukker = false;
    bool m_masseValg = false;
    std::string m_title;
    std::vector<GruppeEntry> m_entries;
    /// The list's rows; the list control shows them on demand.
    CAnsatRaekker m_raekker;

    wxListCtrl* m_liste = nullptr;
    wxComboBox* m_gruppe = nullptr;
};
