#pragma once

#include "employees/CDiverseRegler.h"
#include "employees/ui/CDataSheetPage.h"

#include <vector>

namespace data::services
{
class ILoenBeregning;
}
class CTillaegFradragData;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

/// Page "S&H, dagpenge" (dialog 111): employer-paid benefit days, the SH balances and
/// choices, and two AM-free staff benefits.
class CDiverse : public CDataSheetPage
{
public:
    enum
    {
        ID_TIL_DATO = 1032,
        ID_DAGPENGE = 1033,
        ID_DAGPTXT = 1034,
        ID_SH_SALDO = 1035,
        ID_SH_TIL_BESKAT = 1036,
        ID_SH_TIL_OPSPARING = 1037,
        ID_SH_BESKAT_SALDO = 1038,
        ID_SH_BESKAT_UDBETALING = 1039,
        ID_SYGEDAGPENGE = 1040,
        ID_GODE1_BELOEB = 1041,
        ID_GODE1_TEKST = 1042,
        ID_GODE2_BELOEB = 1043,
        ID_GODE2_TEKST = 1044,
        ID_PERIODE_ANTAL = 1076,
        ID_SH2OPSP = 1344,
        ID_GODE1_TYPE = 1726,
        ID_GODE2_TYPE = 1727,
        ID_OVERFOER = 1777,
        ID_SATSER = 1891
    };

    CDiverse(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    void SaveToRecord(CMedarbejderData& record);
    /// Keeps the pay view's scratch record, calculator and lines (calculator and lines may
    /// be null) and shows the computed amounts again.
    void Recalculate(CMedarbejderData* record, data::services::ILoenBeregning* beregner,
                     const std::vector<CTillaegFradragData>* linjer);
    /// Asks the pay view for fresh computed amounts.
    void OnSetActive() override;

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    DiverseFelter GetFelter() const;

protected:
    void BuildControls() override;

private:
    wxTextCtrl* Edit(int id) const;
    void SetFelter(const DiverseFelter& felter);
    void ShowCounts();
    void Refresh();
    void OnSh2Opsp();
    /// "Overfør til pension...": dialog 197 in S&H mode on the scratch record.
    void OnOverfoer();
    void OnGodeType(int row);

    CDiverseRegler m_regler;
    DiverseFelter m_loaded;
    int m_periodeAntal = 0;
    int m_foerAntal = 0;
    CMedarbejderData* m_beregning = nullptr;
    data::services::ILoenBeregning* m_beregner = nullptr;
    const std::vector<CTillaegFradragData>* m_linjer = nullptr;
    wxStaticText* m_satser = nullptr;
    wxCheckBox* m_sh2opsp = nullptr;
    wxButton* m_overfoer = nullptr;
    wxChoice* m_typer[2] = {nullptr, nullptr};
};
