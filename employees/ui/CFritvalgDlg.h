#pragma once

#include "employees/CFritvalgRegler.h"
#include "employees/ui/CDataSheetPage.h"

#include <vector>

namespace data::services
{
class ILoenBeregning;
}
class CSettings;
class CTillaegFradragData;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

/// Page "Fritvalg" (dialog 183): how the free-choice account accrues, pension of the
/// accrual, the balances and what is taxed and paid out or saved in the period.
class CFritvalgDlg : public CDataSheetPage
{
public:
    enum
    {
        ID_SALDO = 1642,
        ID_TIL_BESKAT = 1643,
        ID_FV2OPSP = 1644,
        ID_TIL_OPSPARING = 1645,
        ID_BESKAT_SALDO = 1646,
        ID_BESKAT_UDBETALING = 1647,
        ID_PCT = 1649,
        ID_TIMER = 1650,
        ID_ATPTIMER = 1651,
        ID_SATS = 1652,
        ID_KONSEKVENS = 1654,
        ID_GENERELT = 1655,
        ID_EGNE = 1656,
        ID_BEREGN_PENS = 1657,
        ID_OVERFOER = 1771
    };

    CFritvalgDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    void SaveToRecord(CMedarbejderData& record);
    /// Keeps the pay view's scratch record, calculator and lines (calculator and lines may
    /// be null) and shows the computed amounts again.
    void Recalculate(CMedarbejderData* record, data::services::ILoenBeregning* beregner,
                     const std::vector<CTillaegFradragData>* linjer);
    void RefreshBalances();
    /// Shows the pay page's ATP hours when they count as worked hours, then asks the pay
    /// view for fresh computed amounts.
    void OnSetActive() override;

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    FritvalgFelter GetFelter() const;

protected:
    void BuildControls() override;

private:
    wxTextCtrl* Edit(int id) const;
    bool Generelt() const;
    void ShowKonsekvens();
    void OnFv2Opsp();
    void OnOverfoer();

    const CSettings* m_settings;
    CFritvalgRegler m_regler;
    FritvalgFelter m_loaded;
    CMedarbejderData* m_beregning = nullptr;
    data::services::ILoenBeregning* m_beregner = nullptr;
    const std::vector<CTillaegFradragData>* m_linjer = nullptr;
    wxCheckBox* m_atpTimer = nullptr;
    wxCheckBox* m_fv2opsp = nullptr;
    wxCheckBox* m_beregnPens = nullptr;
    wxRadioButton* m_generelt = nullptr;
    wxRadioButton* m_egne = nullptr;
    wxButton* m_overfoer = nullptr;
};
