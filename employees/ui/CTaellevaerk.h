#pragma once

#include "employees/CTaellevaerkSide.h"
#include "employees/ui/CDataSheetPage.h"

#include <functional>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

/// Page "Tælleværk" (dialog 161): the company's counters with this period's figure,
/// adjustment and status for the employee; new, define, delete, start and stop.
class CTaellevaerk : public CDataSheetPage
{
public:
    enum
    {
        ID_NYT = 1374,
        ID_SLET = 1375,
        ID_DEFINER = 1376,
        ID_START = 1377,
        ID_LISTE = 1378,
        ID_STOP = 1380,
        ID_PERIODE = 1381,
        ID_OPNED = 1382,
        ID_STATUS = 1383,
        ID_KOMMENTAR = 1384,
        ID_PERIODE_LABEL = 1385,
        ID_TXT = 1386
    };

    /// Opens dialog 162 for a counter; true when a changed definition was stored.
    using DefinerDialog = std::function<bool(int id, bool laast, bool scope)>;

    CTaellevaerk(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    /// Writes the period's values; the pay view calls it when the period is stored.
    [[nodiscard]] bool SaveToRecord();
    /// SaveToRecord would write: the user's edits count as a change of the period.
    bool HasChanges();
    void SetTaellerSum(CTaellevaerkSide::TaellerSum sum) { m_side.SetTaellerSum(std::move(sum)); }
    void SetDefinerDialog(DefinerDialog dialog) { m_definer = std::move(dialog); }
    void OnSetActive() override;

    void SelectRow(int row);
    void OnNew();
    void OnDefine();
    void OnDelete();
    void OnStart();
    void OnStop();
    /// The kill-focus steps of the adjustment, comment and payslip-text fields.
    void StoreFields();
    int GetSelected() const { return m_selected; }
    CTaellevaerkSide& GetSide() { return m_side; }

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;

protected:
    void BuildControls() override;

private:
    wxTextCtrl* Edit(int id) const;
    void FillList();
    void ShowState(int row);
    /// Every row's name and state and the chosen row's fields as the page holds them now.
    void ShowRows();
    void ShowSelected();
    void OnAdjustment();
    void OnItemSelected(wxListEvent& event);

    CTaellevaerkSide m_side;
    CBeloebFormat m_format;
    DefinerDialog m_definer;
    std::string m_seNr;
    int m_selected = -1;
    wxListCtrl* m_liste = nullptr;
    wxButton* m_nyt = nullptr;
    wxButton* m_slet = nullptr;
    wxButton* m_definerKnap = nullptr;
    wxButton* m_start = nullptr;
    wxButton* m_stop = nullptr;
    wxStaticText* m_periodeLabel = nullptr;
};
