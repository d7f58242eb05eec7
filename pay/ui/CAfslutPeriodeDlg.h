#pragma once

#include "data/ui/CStdDialog.h"
#include "pay/AfslutPeriode.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class IPeriodeDialoger;
class wxButton;
class wxListCtrl;

/// Dialog 208 "Afslut periode": the company's open pay periods with their employee
/// counts; closes the chosen one for all its employees.
class CAfslutPeriodeDlg : public CStdDialog
{
public:
    static constexpr int IDD = 208;
    static constexpr int ID_AFSLUT = 1876;
    static constexpr int ID_LISTE = 1877;

    CAfslutPeriodeDlg(const std::string& seNr, CLoenDatabase* database, const CSettings& settings,
                      IPeriodeDialoger& dialoger, wxWindow* parent = nullptr);

    /// "&Afslut periode" on the selected row.
    void OnAfslut();
    wxListCtrl* GetList() const { return m_liste; }

private:
    void FillList();

    std::string m_seNr;
    CLoenDatabase* m_database;
    const CSettings& m_settings;
    IPeriodeDialoger& m_dialoger;
    std::vector<afslutperiode::AabenPeriode> m_perioder;
    wxListCtrl* m_liste = nullptr;
    wxButton* m_afslut = nullptr;
};
