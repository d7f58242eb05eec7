#pragma once

#include "employees/CLoenRegler.h"
#include "employees/ui/CDataSheetPage.h"

#include <functional>
#include <memory>
#include <vector>

namespace data::services
{
class ILoenBeregning;
}
class CMedarbejdereTabel;
class CTillaegFradragData;
class CTillaegFradragTabel;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// Page "&Løn" (dialog 110): the pay items of the period, the ATP hours and rate, and the
/// taxable staff benefits with what is computed of them.
class CLoenDlg : public CDataSheetPage
{
public:
    enum
    {
        ID_ATP_SUM = 1076,
        ID_ATP_EGNE = 1077,
        ID_BRUGTIMER = 1305,
        ID_ANGIV_TIMER = 1306,
        ID_FERIETILLAEG = 1351,
        ID_ATPSATS = 1484,
        ID_ATPLIVSLANG = 1680,
        ID_FRITLF_LABEL = 1685,
        ID_PERIODETYPE = 1686,
        ID_SUNDHED_LABEL = 1754,
        ID_BEREGN_SUNDHED = 1760,
        ID_BEREGN_FRITLF = 1761,
        ID_BEREGN_FRIBIL = 1762,
        ID_BEREGN_KOSTLOGI = 1763
    };

    /// What the calculation needs of the pay view, handed over by RefreshPages.
    struct CalcContext
    {
        CMedarbejderData* scratch = nullptr;
        data::services::ILoenBeregning* beregner = nullptr;
        CTillaegFradragTabel* tabel = nullptr;
        const std::vector<CTillaegFradragData>* linjer = nullptr;
    };

    CLoenDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);
    ~CLoenDlg() override;

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    void SaveToRecord(CMedarbejderData& record);
    void SetCalcContext(const CalcContext& context) { m_context = context; }
    const CalcContext& GetCalcContext() const { return m_context; }
    /// Hand-typed ATP hours, or hourly hours plus the ATP hours of the period's lines.
    double GetAtpTimer();
    /// The line page's ATP hours (0 until the line page is there).
    void SetLinjeAtpTimer(std::function<double()> source) { m_linjeAtpTimer = std::move(source); }
    void OnSetActive() override;

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    LoenFelter GetFelter() const;
    /// The pay type or period type changed on the master-data page: the pay choices that
    /// fit it are proposed (when the page may be edited) and count as the user's change.
    void ForeslaaTilLoenform(int afloenForm, int afloenPeriode);
    /// Adds the holiday-supplement line to the period; false (after saying so) when it
    /// could not be stored.
    bool StoreFerietillaeg(double grundlag, double pct, int fraMd, int fraAar, int tilMd,
                           int tilAar);
    CLoenRegler& Regler() { return m_regler; }

protected:
    void BuildControls() override;

private:
    void CreateControls();
    void BindHandlers();
    double LinjeAtpTimer() const;
    void ShowSumAtpTimer();
    void OnPeriodeType();
    void OnMultimedieKillFocus();
    void OpenBenefitDialog(int kind);
    /// The holiday supplement: stores the period, asks for months and amounts and adds the
    /// addition line.
    void OnFerietillaeg();
    wxTextCtrl* Edit(int id) const;

    CLoenRegler m_regler;
    LoenFelter m_loaded;
    std::array<bool, 16> m_beregn{};
    CalcContext m_context;
    /// The look the period was shown under (see LoadFromRecord).
    platform::db::Stand m_blik;
    std::function<double()> m_linjeAtpTimer;
    std::unique_ptr<CMedarbejdereTabel> m_tabel;

    wxRadioButton* m_brugtimer = nullptr;
    wxRadioButton* m_angivTimer = nullptr;
    wxTextCtrl* m_atpSum = nullptr;
    wxTextCtrl* m_atpEgne = nullptr;
    wxChoice* m_atpsats = nullptr;
    wxCheckBox* m_atplivslang = nullptr;
    wxStaticText* m_fritlfLabel = nullptr;
    wxChoice* m_periodeType = nullptr;
    wxStaticText* m_sundhedLabel = nullptr;
    wxButton* m_beregnSundhed = nullptr;
    wxButton* m_beregnFritlf = nullptr;
    wxButton* m_ferietillaeg = nullptr;
};
