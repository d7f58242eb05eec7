#pragma once

#include "app/ui/CView.h"
#include "statistics/CAarsTotal.h"

#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;
class CSettings;
class wxListBox;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

/// View 15 "Årstotal pr. medarbejder": the company's employees with pay rows in a year and,
/// for those chosen, the printed annual totals.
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
        ID_SPIN = 1270,
        ID_MEDARBEJDERE = 1304
    };

    CStatView(wxWindow* parent, CLoenDoc& doc);
    CStatView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db, CSettings* settings);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool OnViewCommand(int id) override;

    /// Lists the employees of the year.
    void LoadEmployees(int aar);
    /// The year edit was left: a changed year is loaded.
    void OnYearEdited();
    void OnSelectAll();
    /// The chosen employees' CPR numbers, in list order.
    std::vector<std::string> Valgte() const;
    /// Nothing happens with no employee chosen.
    void Print(bool preview);

    int GetYear() const { return m_aar; }
    wxListBox* GetListe() const { return m_liste; }
    wxTextCtrl* GetAar() const { return m_aarEdit; }

private:
    void OnSpin(wxSpinEvent& event);

    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::string m_title;
    int m_aar = 0;
    std::vector<std::pair<std::string, std::string>> m_medarbejdere;
    wxTextCtrl* m_aarEdit = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxListBox* m_liste = nullptr;
};
