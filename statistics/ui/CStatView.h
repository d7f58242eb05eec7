#pragma once

#include "data/ui/CView.h"

#include <string>
#include <vector>

class CLoenDatabase;
class wxListBox;
class wxSpinCtrl;

/// View 15, "Årstotal pr. medarbejder": the employees paid in a year, and for those chosen
/// a printed block of the year's totals.
class CStatView : public CView
{
public:
    enum
    {
        ID_UDSKRIV = 1265,
        ID_VIS_UDSKRIFT = 1266,
        ID_VAELG_ALLE = 1267,
        ID_LUK = 1268,
        ID_AAR = 1269,
        ID_LISTE = 1304
    };

    CStatView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    /// Sets the loaded year and refills the list; -1 takes the year field's number.
    void LoadEmployees(int aar);
    void OnSelectAll();
    /// The CPR numbers of the selected entries, in list order.
    std::vector<std::string> SelectedCprNumre() const;
    /// Prints or previews the selected employees; nothing when none is selected.
    void Print(bool preview) override;

    int GetAar() const { return m_aar; }
    wxListBox* GetList() const { return m_liste; }
    wxSpinCtrl* GetYear() const { return m_aarFelt; }

private:
    CLoenDatabase* m_db;
    int m_aar = 0;
    std::vector<std::string> m_cprNumre;
    std::string m_title;
    wxSpinCtrl* m_aarFelt = nullptr;
    wxListBox* m_liste = nullptr;
};
