#pragma once

#include "data/CImportLoenSettings.h"
#include "data/ui/CStdDialog.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SkaermKontekst;
class CLoenDatabase;
class CSettings;
class IImportPeriode;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

/// Dialog 182 "Importér løn": the saved import formats, edited on working copies, and the
/// import run on the format shown. OK hands copies of the working formats to the caller;
/// Afbryd drops every edit (imports already run stay).
class CImporterLoenDlg : public CStdDialog
{
public:
    static constexpr int IDD = 182;
    static constexpr int ID_NYT_FORMAT = 1610;
    static constexpr int ID_SLET_FORMAT = 1611;
    static constexpr int ID_FORMAT = 1612;
    static constexpr int ID_KOMMA = 1613;
    static constexpr int ID_SEMIKOLON = 1614;
    static constexpr int ID_ANTAL = 1615;
    static constexpr int ID_ANTAL_SPIN = 1616;
    static constexpr int ID_FELTER = 1617;
    static constexpr int ID_FELTNR = 1618;
    static constexpr int ID_VAERDI = 1619;
    static constexpr int ID_OMSLUT = 1620;
    static constexpr int ID_SUMMER = 1621;
    static constexpr int ID_DOS = 1626;
    static constexpr int ID_WINDOWS = 1627;
    static constexpr int ID_FIL = 1628;
    static constexpr int ID_PLACERING = 1629;
    static constexpr int ID_KOER = 1630;
    static constexpr int ID_SLET_IMPORT = 1631;
    static constexpr int ID_OVERSKRIFT2 = 1632;
    static constexpr int ID_OVERSKRIFT3 = 1633;
    static constexpr int ID_TYPE2 = 1634;
    static constexpr int ID_TYPE3 = 1635;
    static constexpr int ID_TYPE4 = 1636;
    static constexpr int ID_OVERSKRIFT4 = 1637;
    static constexpr int ID_JA = 1638;
    static constexpr int ID_TYPE1 = 1639;
    static constexpr int ID_NEJ = 1640;
    static constexpr int ID_OVERSKRIFT1 = 1641;
    static constexpr int ID_FORMATVALG = 1642;
    static constexpr int ID_HJAELP = 1643;
    static constexpr int ID_SENR = 1668;

    /// Copies the input formats into working formats; output receives copies on OK.
    CImporterLoenDlg(CLoenDatabase* db, const CSettings& settings,
                     const CSettingsListe<CImportLoenSettings>& input,
                     CSettingsListe<CImportLoenSettings>& output, IImportPeriode& periode,
                     wxWindow* parent = nullptr);
    ~CImporterLoenDlg() override;

    /// Called before every import run or deletion of an import (closes the pay views); when
    /// it is false (a view stayed with its edits) nothing is imported or deleted.
    void SetFoerImport(std::function<bool()> foerImport) { m_foerImport = std::move(foerImport); }

    /// Shows the first working format, or the empty state.
    bool TransferDataToWindow() override;
    /// Copies the working formats, in order, into the output list.
    bool TransferDataFromWindow() override;

    /// Makes the format with that number current; the empty state for -1 or an unknown one.
    void SelectFormat(int nr);
    void OnFieldSelected();
    void ShowFieldSettings(int kind);
    void StoreFieldSettings();
    void SetFieldCount(int antal);

    void OnFormatValgt();
    void OnFormatNavnRettet();
    void OnNytFormat();
    void OnSletFormat();
    /// The field count typed in 1615 takes effect.
    void OnAntalFelter();
    void OnVaerdiValgt();
    void OnOmslutningValgt();
    void OnSummer();
    void OnFilnavnRettet();
    void OnPlacering();
    void OnSeNrValgt();
    void OnKoerImport();
    void OnSletSidsteImport();

    const CSettingsListe<CImportLoenSettings>& GetWorking() const { return m_working; }
    CImportLoenSettings* GetCurrent() const { return m_current; }

private:
    void BuildControls();
    void ShowEmptyState();
    void EnableFormatControls(bool enable);
    void HideSettings();
    CImportLoenFeltSettings* CurrentField() const;

    CLoenDatabase* m_db;
    const CSettings& m_settings;
    CSettingsListe<CImportLoenSettings>& m_output;
    IImportPeriode& m_periode;
    std::function<bool()> m_foerImport;
    CSettingsListe<CImportLoenSettings> m_working;
    CImportLoenSettings* m_current = nullptr;
    int m_currentNr = -1;
    int m_currentPos = -1;
    int m_fieldPos = -1;
    int m_editMode = -1;
    bool m_updating = false;
    /// SE number and list text of every company offered in 1668.
    std::vector<std::pair<std::string, std::string>> m_firmaer;

    wxComboBox* m_format = nullptr;
    wxButton* m_nytFormat = nullptr;
    wxButton* m_sletFormat = nullptr;
    wxRadioButton* m_komma = nullptr;
    wxRadioButton* m_semikolon = nullptr;
    wxTextCtrl* m_antal = nullptr;
    wxSpinButton* m_antalSpin = nullptr;
    wxListBox* m_felter = nullptr;
    wxTextCtrl* m_feltNr = nullptr;
    wxChoice* m_vaerdi = nullptr;
    wxChoice* m_omslut = nullptr;
    std::array<wxStaticText*, 4> m_overskrifter{};
    wxChoice* m_formatValg = nullptr;
    std::array<wxTextCtrl*, 4> m_typer{};
    wxChoice* m_ja = nullptr;
    wxChoice* m_nej = nullptr;
    wxStaticText* m_hjaelp = nullptr;
    wxCheckBox* m_summer = nullptr;
    wxRadioButton* m_dos = nullptr;
    wxRadioButton* m_windows = nullptr;
    wxTextCtrl* m_fil = nullptr;
    wxButton* m_placering = nullptr;
    wxChoice* m_seNr = nullptr;
    wxButton* m_koer = nullptr;
    wxButton* m_sletImport = nullptr;
};

/// The main function menu's "&Import": dialog 182 on the screen's database and settings,
/// asking for new pay periods through dialog 108; true on OK.
bool KoerImportDialog(const CSettingsListe<CImportLoenSettings>& formats,
                      CSettingsListe<CImportLoenSettings>& edited,
                      const SkaermKontekst& kontekst);
