#pragma once

#include "data/ui/CView.h"
#include "employees/ui/CDataSheetPage.h"
#include "employees/ui/IDataSheetHost.h"
#include "pay/CLoenVisning.h"
#include "pay/CLoenVisningUdskrift.h"
#include "pay/CPeriodeFjern.h"
#include "pay/CPeriodeLager.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CDataPropertySheet;
class CGemmerVindue;
class CLoenDatabase;
class CLandeListe;
class CSettings;
class CSorteretVaelger;
class IPeriodeDialoger;
class IUdskriftDevice;
class wxButton;
class wxComboBox;
class wxTextCtrl;

/// View 4, the pay view: one employee's pay period in the data sheet, the employee and
/// period selectors, and the period buttons (start, remove, close or re-open, dates).
class CDataView : public CView, public IDataSheetHost
{
public:
    enum
    {
        ID_START_DATO = 1031,
        ID_DISP_DATO = 1033,
        ID_START = 1050,
        ID_FJERN = 1051,
        ID_UDSKRIV = 1052,
        ID_VIS = 1053,
        ID_CPR = 1054,
        ID_NAVN = 1055,
        ID_PERIODE = 1056,
        ID_MAIL = 1057,
        ID_AENDR_DATOER = 1058,
        ID_PDF = 1059,
        ID_AFSLUT = 1060,
        ID_LAAS_OP = 1370
    };

    /// dialoger: the period dialogs (204 and 108); the view's own wx ones when null.
    CDataView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst,
              IPeriodeDialoger* dialoger = nullptr);
    ~CDataView() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    void ReloadRows() override;
    bool OnViewCommand(int id) override;
    /// The menu's print commands: the shown payslip, while it has a dated period.
    bool HasPrintout() const override;
    void Print(bool preview) override;

    // IDataSheetHost
    void RefreshPages() override;
    void ReloadEmployee() override;
    void OnNameChanged(const std::string& navn) override;
    void OnEmployeeNumberChanged(const std::string& medarbnr) override;
    void CopyPNummerToStatistik(const std::string& pnummer) override;
    void CopyPNummerToEIndkomst(const std::string& pnummer) override;
    std::string GetEIndkomstPNummer() override;
    double GetAtpTimer() override;
    bool HandleAltKey(int key) override;
    bool IsAfterDispositionDate() const override;
    const wxFont* GetDialogFont() const override { return nullptr; }

    /// Shows the employee of the CPR selector and the chosen period, after storing the
    /// edits of what was shown. False when that store failed, or the period could not be
    /// read (told, with the cause): the pages keep what they showed, and the selectors go
    /// back to it.
    [[nodiscard]] bool SelectEmployee(bool newPeriodList);
    /// Stores the edited current period without the question (ask false), or as printed:
    /// stores Store cannot make. With the question and not printed, Store does the same.
    /// False when a store failed (nothing was written, the edits stay shown).
    bool SaveCurrent(bool ask, bool printed);
    void SelectCpr(const std::string& cprNr);
    void SelectPeriode(int index);

    void OnStartNyLoenperiode();
    void OnFjernNyLoenperiode();
    void OnAfslutGenaabenPeriode();
    void OnChangePeriodDates();
    void OnLaasOp();
    /// Stores the edits, then prints (printer) or previews the shown payslip; a finished
    /// print marks the current row printed. Several mode prints the chosen employees.
    void PrintPayslip(bool printer);
    /// Draws the shown payslip, or in several mode the chosen employees' (a printout's
    /// page, or all pages counted with -1).
    void DrawPayslip(IUdskriftDevice& dc, bool printing, int& page, int toOutput);
    /// "&Gem som PDF": stores the edits, saves the shown payslip as PDF; a saved PDF marks
    /// the current row printed.
    void OnGemSomPdf();
    /// "Mail lønafregning": stores the edits, mails the shown payslip; an accepted mail
    /// marks the current row printed.
    void OnMailLoenafregning();
    /// The view's tab lost the activation: the edits are stored (with the question).
    void OnDeactivateView() override;
    /// A selector's drop-down closed without a choice: it shows again what the pages show.
    void RestoreSelection(int id);

    /// The screen side of the PDF and mail output; the view's own wx one by default.
    void SetSkaerm(const LoenVisningSkaerm& skaerm) { m_skaerm = skaerm; }
    /// The mail sender; CMailLoensedler by default.
    void SetMailFunktion(CLoenVisningUdskrift::MailFunktion send) { m_send = std::move(send); }

    const CMedarbejderData& GetRecord() const { return Vist(); }
    CDataPropertySheet* GetSheet() const { return m_sheet; }
    wxComboBox* GetPeriodChoice() const { return m_periode; }
    CSorteretVaelger* GetCprChoice() const { return m_cpr; }
    CSorteretVaelger* GetNameChoice() const { return m_navn; }
    wxButton* GetButton(int id) const;
    bool IsLocked() const { return m_lager.Laast(); }

private:
    /// The store of a close. One the user may call off stores the edits once, as answered
    /// ("Ja", "Nej", "Annuller"); the view stays with its edits shown after "Annuller", a
    /// field that refuses its text, a page to fill in, or a failed write. One that cannot
    /// be refused asks "Ja"/"Nej" (Escape "Ja") and stores what it can; a refused field
    /// keeps its stored value. After a store that let the view close nothing is left to ask.
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    /// The pages' store before a holiday step (IDataSheetHost::SaveCurrent): SaveCurrent
    /// without the question; Fejlet when the edits stay unstored (refused or failed, told).
    lagring::Udfald DoSaveCurrent() override
    {
        return SaveCurrent(false, false) ? lagring::Udfald::Gemt : lagring::Udfald::Fejlet;
    }
    class CLagerSkaerm;

    /// The shown period as edited.
    const CMedarbejderData& Vist() const { return m_lager.Redigeret(); }
    void CreateControls();
    void FillPeriodChoice(const std::vector<std::string>& perioder);
    /// The selectors go back to the employee and period the pages show.
    void ShowSelectionOfShown();
    /// Reads the shown employee's stored period again, after a change or a refused store.
    void ShowStoredAgain(bool newPeriodList);
    /// The pages show a current period from before a change, which could not be read
    /// again: locked, and neither stored, output nor re-dated until it is read.
    bool VistForaeldet() const;
    /// The periods shown, with the current row as the view last read or stored it.
    VistePerioder VistePerioderNu() const;
    /// Every command that acts on the shown period (start, remove, close or re-open,
    /// re-date, output) goes through this first: a period shown from before a change is
    /// read again. False when it still cannot be read (told): the command does nothing.
    [[nodiscard]] bool LaesForaeldetIgen();
    std::string SelectedCpr() const;
    /// Selects the employee in the CPR and name selectors.
    void ShowChoice(const std::string& cprNr);
    void LoadPages();
    /// How far the pages may edit the shown period.
    DataArkRedigering Redigering() const;
    /// Shows the period as edited again after a refused store kept the edit over what is
    /// stored now (IPeriodeSkaerm::ShowEdited).
    void ShowEdited(const CMedarbejderData& record, const CMedarbejdereExtraData& extra);
    void UpdateButtons();
    void PaintBackground();
    void ClosePeriodeOfShown();
    /// Shows what a removal of the newest period came to (each outcome but Fjernet told).
    void VisEfterFjernelse(const std::string& cprNr, CPeriodeFjern::Udfald udfald,
                           const std::string& navn);
    /// The employee was deleted by another copy of the program (told): nothing of him is
    /// shown or output any more; the next employee is shown, or the view closes when none
    /// is left.
    void FjernVistAnsat(const std::string& cprNr);
    void FillSeveral();
    /// Stores the edits before an output; false when there is no dated period to output.
    bool PrepareOutput();
    void MarkShownPrinted();
    void OnFunctionKey(int id);
    /// Shows another name for the employee in the name selector and the open employee list.
    void ShowName(const std::string& cprNr, const std::string& ny);

    CLoenDatabase* m_db;
    CSettings* m_settings;
    const CLandeListe* m_lande;
    std::unique_ptr<IPeriodeDialoger> m_egneDialoger;
    IPeriodeDialoger* m_dialoger;
    CLoenVisning m_visning;
    std::unique_ptr<CLagerSkaerm> m_lagerSkaerm;
    /// The shown period, as edited and as stored, and the rules of storing it.
    CPeriodeLager m_lager;
    bool m_several = false;
    std::vector<std::string> m_valgte;
    /// Several mode: the chosen employees as the view read them.
    std::vector<VistAnsat> m_visteValgte;
    std::vector<std::pair<std::string, std::string>> m_medarbejdere;
    CMedarbejderData m_scratch;
    /// The line page's lines of the last refresh; the pages calculate with them.
    std::vector<CTillaegFradragData> m_linjer;
    /// A tab change was refused: the view is being brought back to the front.
    bool m_tilbage = false;
    std::string m_periodeTekst = CLoenVisning::kIngenSlutdato;
    /// The periods the period selector lists, which the remove and re-open commands act on.
    VistePerioder m_vistePerioder;
    // Selector positions of the shown employee and period.
    int m_cprPos = 0;
    int m_navnPos = 0;
    int m_periodePos = 0;
    LoenVisningSkaerm m_skaerm;
    CLoenVisningUdskrift::MailFunktion m_send;
    /// The output of a running printout (several mode keeps its start pages in it).
    std::unique_ptr<CLoenVisningUdskrift> m_udskrift;
    /// The "Gemmer..." and "Sender mail..." note.
    std::unique_ptr<CGemmerVindue> m_note;

    CDataPropertySheet* m_sheet = nullptr;
    CSorteretVaelger* m_cpr = nullptr;
    CSorteretVaelger* m_navn = nullptr;
    wxComboBox* m_periode = nullptr;
    wxTextCtrl* m_start = nullptr;
    wxTextCtrl* m_disp = nullptr;
};
