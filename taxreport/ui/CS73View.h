#pragma once

#include "data/ui/CStdDialog.h"
#include "data/ui/CView.h"
#include "taxreport/CAarsopgoerelse.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class CUdskrift;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;

/// Dialog 163: the reporting company and the companies of the TastSelv file.
class CTastSelvDlg : public CStdDialog
{
public:
    enum
    {
        ID_INDBERETTER = 1404,
        ID_FIRMAER = 1405,
        ID_ALLE = 100
    };
    CTastSelvDlg(CLoenDatabase* db, std::string& indberetterSe, std::vector<std::string>& firmaer,
                 wxWindow* parent);
    bool TransferDataFromWindow() override;
    wxListBox* GetFirmaer() const { return m_liste; }

private:
    std::string& m_indberetterSe;
    std::vector<std::string>& m_firmaer;
    std::vector<std::string> m_seNumre;
    wxChoice* m_indberetter;
    wxListBox* m_liste;
};

/// View 12: the yearly wage statements of the company: the employees of a year, the
/// TastSelv and S74 files.
class CS73View : public CView
{
public:
    enum
    {
        ID_AAR = 1227,
        ID_SPIN = 1228,
        ID_BASIS_EGEN = 1233,
        ID_BASIS_SLUT = 1234,
        ID_BASIS_DISP = 1235,
        ID_S73 = 1224,
        ID_S74 = 1225,
        ID_VAELG_ALLE = 1221,
        ID_MEDARBEJDERE = 1222,
        ID_UDSKRIFTSINDSTILLINGER = 1231,
        ID_TASTSELV = 1232,
        ID_UDSKRIV = 1223,
        ID_VIS_UDSKRIFT = 1226,
        ID_S74_EKSPORT = 1229,
        ID_LUK = 1230
    };

    CS73View(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    void LoadYear(int aar);
    /// The CPR numbers of the selected entries, in list order.
    std::vector<std::string> CollectSelection() const;
    void UpdateControls();
    void OnSelectAll();
    void ExportTastSelv();
    void ExportS74();
    /// The S73 statement or the S74 statements of the selection on the report writer.
    void Udskriv(CUdskrift& u, int& page, int toOutput) const;
    void Print(bool preview) override;

    CAarsopgoerelse& GetAar() { return *m_aar; }
    wxTextCtrl* GetAarEdit() const { return m_aarEdit; }
    wxListBox* GetListe() const { return m_liste; }
    wxRadioButton* GetS74() const { return m_s74; }

private:
    int Basis() const;

    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::unique_ptr<CAarsopgoerelse> m_aar;
    std::string m_title;
    wxTextCtrl* m_aarEdit = nullptr;
    wxSpinButton* m_spin = nullptr;
    std::array<wxRadioButton*, 3> m_basis{};
    wxRadioButton* m_s73 = nullptr;
    wxRadioButton* m_s74 = nullptr;
    wxListBox* m_liste = nullptr;
};
