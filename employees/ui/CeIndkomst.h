#pragma once

#include "employees/CeIndkomstRegler.h"
#include "employees/ui/CDataSheetPage.h"

class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class CTekstFelt;

/// Page "eIndkomst" (dialog 169): what is reported to eIndkomst besides the pay: pay hours,
/// maternity fund, production unit, workplace, and the holiday field of the period.
class CeIndkomst : public CDataSheetPage
{
public:
    enum
    {
        ID_ATP_SOM_LOENTIMER = 1472,
        ID_ANGIV_SELV = 1473,
        ID_ATP_TIMER = 1474,
        ID_EGNE_TIMER = 1475,
        ID_BARSEL = 1476,
        ID_PNUMMER = 1477,
        ID_FERIE_VAERDI = 1478,
        ID_ARBEJDSSTED = 1479,
        ID_INGEN_FORHOLD = 1878,
        ID_FERIE_GRUPPE = 1899,
        ID_FERIE_TEKST1 = 1900,
        ID_FERIE_TEKST2 = 1901,
        ID_FERIE_FELT = 1902
    };

    CeIndkomst(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                        bool editable);
    void SaveToRecord(CMedarbejderData& record, CMedarbejdereExtraData& extra);
    /// The production-unit number field.
    std::string GetPNummer() const;
    /// Takes a number typed on the statistics page, without the change step.
    void SetPNummer(const std::string& pnummer) override;
    /// The gross holiday income the leaving allowance found; stored by the next save.
    void SetFerieVaerdi(double beloeb);
    /// Shows the pay page's ATP hours.
    void OnSetActive() override;

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    EIndkomstFelter GetFelter() const;

protected:
    void BuildControls() override;

private:
    void CreateControls();
    void BindHandlers();
    void EnableHours();
    double AtpTimer() const;

    CeIndkomstRegler m_regler;
    EIndkomstFelter m_loaded;
    wxCheckBox* m_ingenForhold = nullptr;
    wxRadioButton* m_atpSomLoentimer = nullptr;
    wxTextCtrl* m_atpTimer = nullptr;
    wxRadioButton* m_angivSelv = nullptr;
    wxTextCtrl* m_egneTimer = nullptr;
    wxComboBox* m_barsel = nullptr;
    wxTextCtrl* m_pnummer = nullptr;
    wxCheckBox* m_arbejdssted = nullptr;
    wxStaticBox* m_ferieGruppe = nullptr;
    wxStaticText* m_ferieTekst1 = nullptr;
    wxStaticText* m_ferieTekst2 = nullptr;
    wxStaticText* m_ferieFelt = nullptr;
    CTekstFelt* m_ferieVaerdi = nullptr;
};
