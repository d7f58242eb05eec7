#pragma once

#include "data/CBeloebFormat.h"
#include "employees/CTFSideRegler.h"
#include "employees/CTillaegFradragData.h"
#include "employees/ui/CDataSheetPage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CTaellevaerkData;
class CTFLinjeListe;
class CTFTekstHistorik;
class CTfStockData;
class CTfStockTabel;
class CTillaegFradragTabel;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// Page "&Tillæg og fradrag" (dialog 109): the addition/deduction lines of the period, one
/// edited at a time, kept in memory until the pay view stores them.
class CTFDlg : public CDataSheetPage
{
public:
    enum
    {
        ID_GENBRUG1 = 1002,
        ID_GENBRUG2 = 1003,
        ID_GENBRUG3 = 1004,
        ID_GENBRUG4 = 1005,
        ID_SLET = 1006,
        ID_TILFOEJ = 1007,
        ID_VAELG = 1008,
        ID_VEDLIGEHOLD = 1009,
        ID_LISTE = 1079,
        ID_TYPE1 = 1080,
        ID_TYPE2 = 1081,
        ID_TYPE3 = 1082,
        ID_TYPE4 = 1083,
        ID_KUN_BELOEB = 1084,
        ID_PENS = 1085,
        ID_AMBI = 1086,
        ID_SH = 1087,
        ID_FERIE = 1088,
        ID_SYGEDAGP = 1089,
        ID_ANTAL = 1090,
        ID_SATS = 1091,
        ID_BELOEB = 1092,
        ID_SLET_ALT = 1093,
        ID_TEKST = 1094,
        ID_OVERSKRIFT = 1095,
        ID_ATP = 1102,
        ID_NOEGLE = 1103,
        ID_FRITVALG = 1105,
        ID_FAST = 1231,
        ID_FERIEBERETTIGET = 1232,
        ID_STORE_BEDEDAG = 1931
    };

    /// Dialog 128: in the kind to check first, out the chosen kind (-1: none) and line id.
    using GenbrugDialog = std::function<void(int& kode, int& id)>;
    /// Dialog 181: true and the chosen id when a predefined line was chosen.
    using VaelgDialog = std::function<bool(int& id)>;

    CTFDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);
    ~CTFDlg() override;

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    /// Writes the edited line into the list; true when the list has changes.
    bool CommitEditedLine();
    /// The lines not deleted, for the payslip calculation (new lines with negative ids).
    std::vector<CTillaegFradragData> GetLines();
    /// Stores the lines; true when anything was written.
    bool SaveLines();
    /// The writes of SaveLines inside the pay view's transaction; false on a failure (the
    /// page keeps its lines). A line refused for another's change is told by line and
    /// field, and the page shows the user's changes over the lines as they now stand (the
    /// next store stores them over those). LinesStored shows the lines read again once it
    /// is committed.
    [[nodiscard]] bool WriteLines();
    void LinesStored();
    /// The ATP hours of the lines, the edited line as it stands included.
    double GetAtpTimer();
    /// What the lines, the edited line as it stands included, give a line counter.
    double GetTaellerVaerdi(const CTaellevaerkData& taeller);

    void SelectLine(int index);
    void OnKind(int kode);
    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void ReuseLine(int kode);
    void OnKeyLost();
    void OnVaelgFraListe();
    void OnStoreBededag();
    void ApplyForuddefineret(const CTfStockData& stock);

    int GetSelectedIndex() const { return m_selected; }
    const CTillaegFradragData& GetEdited() const { return m_edited; }
    CTFLinjeListe* GetListe() const { return m_liste.get(); }
    void SetGenbrugDialog(GenbrugDialog dialog) { m_genbrug = std::move(dialog); }
    void SetVaelgDialog(VaelgDialog dialog) { m_vaelg = std::move(dialog); }
    /// Replaces dialog 214 (tests): true when a compensation line was stored.
    void SetStoreBededagDialog(std::function<bool()> dialog) { m_storeBededag = std::move(dialog); }

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;

protected:
    void BuildControls() override;

private:
    wxTextCtrl* Edit(int id) const;
    wxCheckBox* Box(int id) const;
    /// The change step of every user edit of a line.
    void NoteEdit();
    void ShowLine(const CTillaegFradragData& line, bool enabled);
    void ShowFlagControls(const CTillaegFradragData& line, bool enabled);
    void ClearEditor();
    /// The stored lines shown again, the edited line selected where it is found.
    void ShowStoredLines();
    /// The list after a refused store: the lines kept, the edited line found again by id.
    void ShowKeptLines();
    void FillListBox();
    std::vector<std::string> Entries() const;
    /// Inserts the edited line at the position of its kind and selects it.
    void InsertEdited();
    void SetEntry(int index, const std::string& entry);
    void OnText();
    void OnFlag(int id);
    void OnKunBeloeb();
    void OnAmountLost(int id);
    /// The editor's line as the controls stand (for the counters and ATP hours).
    CTillaegFradragData EditorLine();

    std::unique_ptr<CTFLinjeListe> m_liste;
    std::unique_ptr<CTillaegFradragTabel> m_tabel;
    std::unique_ptr<CTfStockTabel> m_stock;
    /// The earlier texts when no application keeps them for the run.
    std::unique_ptr<CTFTekstHistorik> m_egenHistorik;
    CBeloebFormat m_format;
    CTillaegFradragData m_edited;
    int m_selected = -1;
    bool m_editable = false;
    std::string m_seNr;
    std::string m_cprNr;
    platform::CDateTime m_startdato;
    platform::CDateTime m_slutdato;
    int m_persgrp = -1;
    TFStandard m_standard;
    std::string m_lastKey;
    GenbrugDialog m_genbrug;
    VaelgDialog m_vaelg;
    std::function<bool()> m_storeBededag;

    wxListBox* m_listBox = nullptr;
    std::array<wxRadioButton*, 4> m_typer{};
    wxStaticText* m_overskrift = nullptr;
    std::array<wxButton*, 4> m_genbrugKnapper{};
    wxButton* m_tilfoej = nullptr;
    wxButton* m_slet = nullptr;
    wxButton* m_sletAlt = nullptr;
    wxButton* m_vaelgKnap = nullptr;
    wxButton* m_storeBededagKnap = nullptr;
};
