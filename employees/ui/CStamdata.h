/*
 * Declares the page that shows an employee's period record and its extra record as editable
 * controls and moves the values both ways. Values pass through StamdataFelter: GetFelter gathers
 * the controls' contents into one, SetFelter takes one to put on screen, and the page's own
 * CStamdataRegler works on that form rather than on wx controls. Loading takes both records as
 * const, while saving takes them as writable references and fills them in place. Changes that
 * concern other pages leave through std::function callbacks, which the owner installs with the
 * setters.
 */
#pragma once

#include "employees/CStamdataRegler.h"
#include "employees/ui/CDataSheetPage.h"
#include "employees/ui/CLoenDlg.h"

#include <array>
#include <functional>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class CDatoVaelger;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// Page "St&amdata" (dialog 106): the employee's master data in the period and its extra
/// record.
class CStamdata : public CDataSheetPage
{
public:
    // The ids are written out one by one instead of counted up, so adding or removing one cannot
    // shift the others. Each must stay unique within the page, because a wx lookup by id stops at
    // the first match.
    enum
    {
        ID_NAVN = 1035,
        ID_AFDELING = 1036,
        ID_CPR = 1037,
        ID_ADRESSE1 = 1038,
        ID_REGNR = 1039,
        ID_PERSGRP = 1040,
        ID_ADRESSE2 = 1041,
        ID_POSTNR = 1042,
        ID_STILLING = 1043,
        ID_AFLOEN_PERIODE = 1044,
        ID_AFLOEN_FORM = 1045,
        ID_JA = 1046,
        ID_NEJ = 1047,
        ID_MEDARBNR = 1048,
        ID_ANSAT_PICKER = 1049,
        ID_OPHOER_PICKER = 1050,
        ID_EMAIL = 1051,
        ID_BY = 1052,
        ID_KONTO = 1053,
        ID_FORUD_BAGUD = 1054,
        ID_MAILFORMAT = 1055,
        ID_LAND = 1056,
        ID_KOEN = 1057,
        ID_FOEDSEL = 1058,
        ID_TLF = 1059,
        ID_KODEORD = 1060,
        ID_ANSAT_TEKST = 1061,
        ID_OPHOER_TEKST = 1062,
        ID_STORE_BEDEDAG = 1063,
        ID_EGET_KODEORD = 1064,
        ID_FRATRAEDELSE = 1232,
        ID_ORDNING = 1572,
        ID_VIS_FERIEREGNSKAB = 1753,
        ID_INDKOMSTTYPE = 1837,
        ID_KODEORD_LABEL = 1838,
        ID_TIN_LABEL = 1927,
        ID_TIN = 1928,
        ID_STORE_BEDEDAG_LABEL = 1941
    };

    /// Asks the tax-card page to switch its deduction counts; true when it did.
    using FradragSkift = std::function<bool(const std::array<int, 4>&)>;

    CStamdata(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);

    void FillGroupCombos(const CFirmaSettings* firma);
    void LoadFromRecord(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                        bool editable);
    /// False when a bank number was refused (the period keeps its stored one).
    bool SaveToRecord(CMedarbejderData& record, CMedarbejdereExtraData& extra);
    // Replaces an earlier callback. Until one is set the member is empty, and calling an empty
    // std::function throws std::bad_function_call, so it has to be tested before use.
    void SetFradragSkift(FradragSkift skift) { m_fradragSkift = std::move(skift); }
    /// Told the pay type and pay period type when the user changes either.
    using LoenformSkift = std::function<void(int afloenForm, int afloenPeriode)>;
    // Takes the callback by value and moves it in; whatever the callback captures by reference
    // must live as long as this page can still call it.
    void SetLoenformSkift(LoenformSkift skift) { m_loenformSkift = std::move(skift); }
    /// Puts the gross holiday income into the eIndkomst page.
    void SetFerieindkomstSaetter(std::function<void(double)> saetter)
    {
        m_ferieindkomst = std::move(saetter);
    }
    /// The pay view's scratch record and calculator, as the pay page gets them.
    void SetCalcContext(const CLoenDlg::CalcContext& context) { m_context = context; }

    void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                  const DataArkRedigering& redigering) override;
    // Returns nothing, so a caller coming through the base class cannot learn here that a bank
    // number was refused; SaveToRecord is the one that reports it.
    void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra) override;

    // Hands out the page's own object by reference, so changes made through it take effect on this
    // page, and the reference dies with the page.
    CStamdataRegler& Regler() { return m_regler; }
    /// The controls' contents as the rules see them.
    StamdataFelter GetFelter() const;

protected:
    void BuildControls() override;

private:
    void CreateControls();
    void BindHandlers();
    void SetFelter(const StamdataFelter& felter);
    void ShowMailControls();
    void ShowTin();
    void ShowStoreBededag();
    void OnPostnr(wxCommandEvent& event);
    void OnAfloenPeriode(wxCommandEvent& event);
    void OnFratraedelse(wxCommandEvent& event);

    CStamdataRegler m_regler;
    bool m_datePickers = true;
    // Starts false, so a page that has not been loaded counts as read-only.
    bool m_editable = false;
    bool m_harEgetKodeord = false;
    FradragSkift m_fradragSkift;
    LoenformSkift m_loenformSkift;
    std::function<void(double)> m_ferieindkomst;
    // A copy: if the caller changes its own context struct, the page sees it after the next
    // SetCalcContext.
    CLoenDlg::CalcContext m_context;
    std::string m_seNr;
    std::string m_cprNr;

    // The control pointers start as null and may not be used before the controls are built. As
    // child windows they are destroyed by their wx parent, so the page must not delete them.
    wxTextCtrl* m_cpr = nullptr;
    wxChoice* m_afdeling = nullptr;
    wxChoice* m_persgrp = nullptr;
    wxTextCtrl* m_navn = nullptr;
    wxTextCtrl* m_adresse1 = nullptr;
    wxTextCtrl* m_adresse2 = nullptr;
    wxTextCtrl* m_postnr = nullptr;
    wxTextCtrl* m_by = nullptr;
    wxChoice* m_afloenPeriode = nullptr;
    wxChoice* m_afloenForm = nullptr;
    wxComboBox* m_land = nullptr;
    wxChoice* m_koen = nullptr;
    wxStaticText* m_tinLabel = nullptr;
    wxTextCtrl* m_tin = nullptr;
    wxTextCtrl* m_foedsel = nullptr;
    wxTextCtrl* m_medarbnr = nullptr;
    wxTextCtrl* m_stilling = nullptr;
    wxTextCtrl* m_tlf = nullptr;
    wxStaticText* m_kodeordLabel = nullptr;
    wxChoice* m_kodeord = nullptr;
    wxTextCtrl* m_egetKodeord = nullptr;
    wxTextCtrl* m_email = nullptr;
    wxChoice* m_mailFormat = nullptr;
    wxRadioButton* m_ja = nullptr;
    wxRadioButton* m_nej = nullptr;
    wxChoice* m_indkomsttype = nullptr;
    wxChoice* m_forudBagud = nullptr;
    wxChoice* m_ordning = nullptr;
    wxCheckBox* m_visFerieregnskab = nullptr;
    CDatoVaelger* m_ansatPicker = nullptr;
    CDatoVaelger* m_ophoerPicker = nullptr;
    wxTextCtrl* m_ansatTekst = nullptr;
    wxTextCtrl* m_ophoerTekst = nullptr;
    wxTextCtrl* m_regnr = nullptr;
    wxTextCtrl* m_konto = nullptr;
    wxStaticText* m_storeBededagLabel = nullptr;
    wxChoice* m_storeBededag = nullptr;
    wxButton* m_fratraedelse = nullptr;
};
