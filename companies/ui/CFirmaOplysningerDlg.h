/*
 * Declares the dialog that shows and edits the master data of one company. The field values travel
 * together as one FirmaFelter: VisFelter puts them into the controls and GetFelter gathers them
 * back, while the company itself is held by m_core. The two transfer overrides are the wxWidgets
 * hooks for filling the controls and for taking their contents over.
 */
#pragma once

#include "companies/CFirmaOplysninger.h"
#include "data/ui/CStdDialog.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;

/// Dialog 121 "Firma oplysninger": the master data of one company.
class CFirmaOplysningerDlg : public CStdDialog
{
public:
    // Two enumerators with the same value would still compile, so check a new id against the whole
    // list, gaps included.
    enum
    {
        ID_SE_NR = 1151,
        ID_NAVN = 1152,
        ID_ADRESSE1 = 1153,
        ID_ADRESSE2 = 1154,
        ID_POSTNR = 1155,
        ID_TELEFON = 1156,
        ID_BANK_VEJ = 1158,
        ID_KONTO = 1159,
        ID_BANK = 1160,
        ID_REGNR = 1161,
        ID_BANK_POSTNR = 1162,
        ID_BY = 1163,
        ID_BANK_BY = 1164,
        ID_DS_KODE = 1165,
        ID_DA_KODE = 1166,
        ID_CVR_NR = 1167,
        ID_PBS = 1447,
        ID_PBSDATA = 1448,
        ID_CVR_SOM_SE = 1722,
        ID_MO_KODE = 1724,
        ID_ORDNING = 1725,
        ID_PENSION_AF_FERIE = 1926,
        ID_VIS_ALTID_TIMER = 1927
    };

    /// The company of seNr (under the placeholder number, the one named navn) on the
    /// database; app hears of changed numbers and names.
    CFirmaOplysningerDlg(CLoenDatabase* db, CSettings* settings, const std::string& seNr,
                         const std::string& navn = {}, IFirmaNotifikation* app = nullptr,
                         wxWindow* parent = nullptr);

    // wxWidgets calls this from its default handling of wxEVT_INIT_DIALOG, before the user sees
    // the controls.
    bool TransferDataToWindow() override;
    // The standard OK handling of wxWidgets keeps the dialog open when this returns false.
    bool TransferDataFromWindow() override;

    /// The contents of the controls.
    FirmaFelter GetFelter() const;
    // The reference points into the dialog and must not be used after the dialog is gone.
    CFirmaOplysninger& GetCore() { return m_core; }

    void OnOk(wxCommandEvent& event);

private:
    void CreateControls();
    /// Fills the controls with the fields' texts and states.
    void VisFelter(const FirmaFelter& f);
    void OnPostnrChanged(wxCommandEvent& event);
    void OnCvrSomSe(wxCommandEvent& event);
    void OnSeNrKillFocus(wxFocusEvent& event);
    void CopySeToCvr();

    CFirmaOplysninger m_core;
    // These pointers start as null and do not own: wxWidgets deletes child windows together with
    // their parent.
    wxTextCtrl* m_seNr = nullptr;
    wxTextCtrl* m_cvrNr = nullptr;
    wxCheckBox* m_cvrSomSe = nullptr;
    wxTextCtrl* m_navn = nullptr;
    wxTextCtrl* m_adresse1 = nullptr;
    wxTextCtrl* m_adresse2 = nullptr;
    wxTextCtrl* m_postnr = nullptr;
    wxTextCtrl* m_by = nullptr;
    wxTextCtrl* m_telefon = nullptr;
    wxTextCtrl* m_dsKode = nullptr;
    wxTextCtrl* m_daKode = nullptr;
    wxComboBox* m_moKode = nullptr;
    wxChoice* m_ordning = nullptr;
    wxCheckBox* m_pensionAfFerie = nullptr;
    wxCheckBox* m_visAltidTimer = nullptr;
    wxCheckBox* m_pbs = nullptr;
    wxCheckBox* m_pbsdata = nullptr;
    wxTextCtrl* m_bank = nullptr;
    wxTextCtrl* m_bankVej = nullptr;
    wxTextCtrl* m_bankPostnr = nullptr;
    wxTextCtrl* m_bankBy = nullptr;
    wxTextCtrl* m_regnr = nullptr;
    wxTextCtrl* m_konto = nullptr;
};
