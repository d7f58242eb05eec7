#pragma once

#include "employees/CSkattekortSide.h"
#include "employees/ui/CDataSheetPage.h"

#include <array>
#include <functional>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class CTekstFelt;

/// Page "S&kattekort" (dialog 107): the employee's tax-card history for the period, the
/// tax values of the period, own rates and, before 2009, the wage-garnishment fields.
class CSkattekort : public CDataSheetPage
{
public:
    enum
    {
        ID_ANTAL_MD = 1036,
        ID_14DAGE = 1037,
        ID_ANTAL_14DAGE = 1039,
        ID_UGE = 1040,
        ID_ANTAL_UGE = 1044,
        ID_DAG = 1045,
        ID_ANTAL_DAG = 1046,
        ID_GRUNDFRADRAG = 1047,
        ID_EGEN_FERIE = 1048,
        ID_TRAEKPCT = 1049,
        ID_FRIKORT = 1050,
        ID_EGEN_SH = 1051,
        ID_EGEN_INDEN20K = 1052,
        ID_EGEN_EFTER20K = 1053,
        ID_LONINDHOLD_PCT = 1054,
        ID_LONINDHOLDKODE = 1055,
        ID_OFF_REST = 1056,
        ID_ANGIV_DAGE = 1057,
        ID_HOEJTRAEK = 1058,
        ID_MD = 1065,
        ID_EGEN_FERIE_BOKS = 1066,
        ID_EGEN_SH_BOKS = 1067,
        ID_EGEN_INDEN20K_BOKS = 1068,
        ID_EGEN_EFTER20K_BOKS = 1069,
        ID_DAGE_FERIEFRADRAG = 1070,
        ID_NEDSKRIV_OFFREST = 1343,
        ID_BANGIVDAGE = 1344,
        ID_ANVEND_FRA = 1467,
        ID_NY = 1468,
        ID_SLET = 1469,
        ID_TYPE = 1470
    };

    /// Opens dialog 170 with the proposed date and lower bound; false on cancel.
    using DatoDialog = std::function<bool(platform::CDateTime& dato,
                                          const platform::CDateTime& lower)>;

    CSkattekort(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void LoadFromRecord(const CMedarbejderData& record, bool editable);
    void SaveToRecord(CMedarbejderData& record);
    /// The master-data page's switch of the deduction counts (month, 14 days, week, day);
    /// true when the counts were switched.
    bool SetFradragAntal(const std::array<int, 4>& antal);
    bool IsTaxCardChanged() const { return m_changed; }
    void ResetTaxCardChanged() { m_changed = false; }

    void OnSelectCard();
    void OnNewCard();
    void OnDeleteCard();
    void RecalcGrundfradrag();
    /// Replaces dialog 170 (tests).
    void SetDatoDialog(DatoDialog dialog) { m_datoDialog = std::move(dialog); }

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    const CSkattekortSide& GetSide() const { return m_side; }

protected:
    void BuildControls() override;

private:
    CTekstFelt* Edit(int id) const;
    /// The field's whole number, or fallback when its text does not fit its kind.
    int Heltal(int id, int fallback) const;
    wxCheckBox* Box(int id) const;
    std::string Text(int id) const;
    void SetQuiet(int id, const std::string& text);
    void FillCombo();
    void ShowCard(int entry);
    void ShowType();
    SkattekortVaerdiFelter ReadFelter() const;
    /// Stores the fields into the selected card and shows the cards as stored; false when
    /// refused, the fields then keeping the user's typing where the page says so.
    bool Commit();
    /// Shows the card's value fields as given.
    void VisFelter(const SkattekortVaerdiFelter& felter);
    void OnEgenBoks(int boks, int edit);
    void OnAngivDage();
    std::array<int, 4> Counts() const;

    CSkattekortSide m_side;
    CBeloebFormat m_format;
    DatoDialog m_datoDialog;
    bool m_editable = false;
    bool m_changed = false;
    bool m_nyFerielov = false;
    wxChoice* m_anvendFra = nullptr;
    wxButton* m_ny = nullptr;
    wxButton* m_slet = nullptr;
    wxStaticText* m_type = nullptr;
    std::array<wxWindow*, 7> m_foer2009{};
};
