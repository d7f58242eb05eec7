#pragma once

#include "companies/CFirmaData.h"
#include "data/CImportLoenSettings.h"
#include "data/CSettingsObject.h"
#include "data/Firmaliste.h"
#include "data/ui/CView.h"

#include <map>

class wxButton;
class wxChoice;

/// True when the active company is the one meant by a number (a document's, a setting's):
/// under the placeholder number, which several new companies share, by its name too when
/// the name is known.
bool ErFirmaet(const FirmaNavn& firma, const std::string& seNr, const std::string& navn);

/// Reads the active companies again; true when the company is still among them. One that
/// another workstation deleted or archived meanwhile is told as gone; a list that could not
/// be read has been told.
bool FirmaStadigAktivt(CLoenDatabase* db, const std::string& seNr, const std::string& navn);

/// View 2, the main function menu: the company chosen at the top, and buttons in five
/// groups that open the company's screens or run its dialogs.
class CLoenView : public CView
{
public:
    enum
    {
        ID_VIRKSOMHEDER = 1004,
        ID_VIRKSOMHED = 1005,
        ID_LOEN = 1006,
        ID_AFDELINGER = 1007,
        ID_BOGFOERING = 1008,
        ID_PERSONALEGRUPPER = 1009,
        ID_PENSION = 1011,
        ID_FERIEKONTO = 1012,
        ID_BELOEB_SKAT = 1014,
        ID_BELOEB_FERIEKONTO = 1015,
        ID_SATSER = 1016,
        ID_STATISTIK = 1017,
        ID_FIRMA = 1018,
        ID_TILBAGEHOLDT_ATP = 1019,
        ID_FERIEREGNSKAB = 1022,
        ID_UDSKRIFT = 1023,
        ID_IMPORT = 1024,
        ID_EKSPORT_EXCEL = 1025,
        ID_CHECK_LOENKOERSEL = 1026,
        ID_FUNKTIONAER = 1027,
        ID_DABARSEL = 1358,
        ID_LOEN_INDTASTNING = 1359,
        ID_MEDARBEJDERE = 1362,
        ID_LETLOEN = 1363,
        ID_AFREGN_BANK = 1364,
        ID_TOTAL = 1365,
        ID_NETS = 1366,
        ID_EINDKOMST = 1367
    };

    /// The pay-import dialog: shows the formats, and on OK fills edited with the whole
    /// set as edited and returns true.
    using ImportDialogRunner = bool (*)(const CSettingsListe<CImportLoenSettings>& formats,
                                        CSettingsListe<CImportLoenSettings>& edited,
                                        const SkaermKontekst& kontekst);
    /// Replaces the pay-import dialog (the program's own by default); returns true.
    static bool SetImportDialog(ImportDialogRunner runner);

    CLoenView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    /// Reads the companies again, the chosen one staying chosen; when it is gone (told by
    /// the caller), the menu goes on with the first company, as VirksomhedStadigVist does.
    void ReloadRows() override;
    /// This program changed a company's SE number or data: the entry of that company, known
    /// by its row, shows it as it now is and becomes the menu's company.
    void OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr) override;
    /// For a command of the main window on the menu's company: the check of the buttons
    /// (VirksomhedStadigVist), and while the company is there it goes into the document.
    bool TagVistFirma();
    /// The "DS/DA Statistik" button: the list of statistics runs.
    void OnStatistik();

    /// Takes the selected entry (the first when none is) into the document and the view, which
    /// knows it by its row from then on.
    void TakeSelectedCompany();
    /// Enables the buttons, and sets the application's company flags, by the company.
    void EnableButtons();

    wxChoice* GetCompanyChoice() const { return m_virksomhed; }
    wxButton* GetButton(int id) const;

private:
    void CreateControls();
    void OnCompanyChosen(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnImport();
    /// Fills the company choice with the active companies; false (the menu closing itself)
    /// when they cannot be read.
    bool FyldVirksomheder();
    /// Reads the companies again; true when the menu's company, known by its row, is still
    /// among them as it was taken. One gone or archived meanwhile, or given another number
    /// (its number perhaps now another company's) by another workstation, is told as gone,
    /// and the menu goes on with the first company.
    bool VirksomhedStadigVist();
    enum class Genlaest
    {
        Vist,
        Borte,
        /// The companies could not be read (told; the menu closes itself).
        Fejl
    };
    /// Fills the choice again and chooses the company when its row is still there as shown.
    Genlaest LaesIgen(const VistFirma& vist);
    /// After the chosen company went: its work screens close, and the menu takes the first
    /// company; one screen that stays with its edits keeps it chosen.
    void VidereUdenFirmaet();
    /// The entry of the company meant by a number (ErFirmaet); -1 if none.
    int FindEntry(const std::string& seNr, const std::string& navn = {}) const;
    /// The entry of the company known by its row id; -1 if none.
    int FindId(long long id) const;
    /// The employee check of the two pay buttons.
    bool HasCurrentEmployees();
    void OpenAnew(int n);

    wxChoice* m_virksomhed = nullptr;
    /// The companies in the order of the choice's entries.
    std::vector<FirmaNavn> m_firmaer;
    /// The menu's company as it took it, known by its row: what every button checks. This
    /// program's own changes of it reach the menu (OnCompanySeNrChanged); the document's
    /// company, which other commands change, is not it.
    VistFirma m_vist;
    std::map<int, wxButton*> m_buttons;
};
