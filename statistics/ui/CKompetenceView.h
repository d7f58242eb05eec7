#pragma once

#include "data/ui/CView.h"
#include "statistics/CKompetencefonde.h"

#include <optional>
#include <wx/defs.h>
#include <string>
#include <vector>

class CLoenDatabase;
class wxChoice;
class CHyperLink;
class wxListCtrl;
class wxSpinCtrl;
class wxTextCtrl;

/// View 23, "Kompetencefonde": the employees paid in a half-year, which of them have the
/// chosen agreement, their hours and what the company owes the chosen fund.
class CKompetenceView : public CView
{
public:
    enum
    {
        ID_LISTE = 1809,
        ID_UDSKRIV = 1810,
        ID_VIS_UDSKRIFT = 1811,
        ID_LUK = 1812,
        ID_HALVAAR = 1813,
        ID_AAR = 1815,
        ID_ORDNING = 1816,
        ID_OVERENSKOMST = 1817,
        ID_INKLUDER = 1818,
        ID_EKSKLUDER = 1819,
        ID_BEREGN = 1820,
        ID_TOTAL = 1821,
        ID_SATS = 1822,
        ID_LINK = 1823
    };

    CKompetenceView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;

    /// Refills the list for the year and the chosen half-year when either changed.
    void FillEmployees(int aar);
    void FillOverenskomster();
    void ShowSats();
    /// Marks the selected employees as included or excluded.
    void SetInkluderet(bool inkluderet);
    void CalculateTotal();
    /// The printout of the view's own buttons; the main menu's print commands stay grey here.
    void Print(bool preview) override;

    int GetAar() const { return m_aar; }
    int GetHalvaar() const { return m_halvaar; }
    bool IsInkluderet(long item) const;
    const std::vector<CKompetenceResultat>& GetResults() const { return m_resultater; }
    wxChoice* GetHalvaarChoice() const { return m_halvaarValg; }
    wxChoice* GetOrdning() const { return m_ordning; }
    wxChoice* GetOverenskomst() const { return m_overenskomst; }
    wxTextCtrl* GetSatsText() const { return m_sats; }
    wxTextCtrl* GetTotal() const { return m_total; }
    wxListCtrl* GetList() const { return m_liste; }
    CHyperLink* GetLink() const { return m_link; }

private:
    void CreateControls();
    void ClearResults();
    std::optional<double> FindSats() const;

    CLoenDatabase* m_db;
    std::string m_portal;
    int m_aar = 0;
    int m_halvaar = -1;
    std::vector<CKompetenceResultat> m_resultater;
    std::string m_title;
    CHyperLink* m_link = nullptr;
    wxSpinCtrl* m_aarFelt = nullptr;
    wxChoice* m_halvaarValg = nullptr;
    wxChoice* m_ordning = nullptr;
    wxChoice* m_overenskomst = nullptr;
    wxTextCtrl* m_sats = nullptr;
    wxListCtrl* m_liste = nullptr;
    wxTextCtrl* m_total = nullptr;
};
