#pragma once

#include "app/ui/CView.h"
#include "statistics/CKompetence.h"

#include <vector>

class CLoenDatabase;
class CSettings;
class wxChoice;
class wxHyperlinkCtrl;
class wxListCtrl;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

/// View 23 "Kompetencefonde": what the company owes a competence or training fund for a
/// half-year, for the employees marked as covered by the chosen agreement, with the
/// printed documentation and a link to the funds' reporting portal.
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
        ID_SPIN = 1814,
        ID_AAR = 1815,
        ID_ORDNING = 1816,
        ID_OVERENSKOMST = 1817,
        ID_INKLUDER = 1818,
        ID_EKSKLUDER = 1819,
        ID_BEREGN = 1820,
        ID_TOTAL = 1821,
        ID_SATS = 1822,
        ID_PORTAL = 1823
    };
    /// The key in "SettingsExtra" of the portal's address.
    static constexpr const char* kPortalNoegle = "EXTRA_KOMPETENCEFOND_PORTAL";
    static constexpr const char* kPortalStandard = "https://www.kompetencefonde.dk";

    CKompetenceView(wxWindow* parent, CLoenDoc& doc);
    CKompetenceView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db, CSettings* settings);

    void OnInitialUpdate() override;
    std::string GetTitle() override;

    /// Lists the employees of the year and the chosen half-year when either changed.
    void FillEmployees(int aar);
    void FillOverenskomster();
    void ShowSats();
    void ClearResults();
    /// Marks the selected employees as included or not.
    void SetInkluderet(bool inkluderet);
    /// Computes the included employees and the total; false (after its message) without a
    /// rate.
    bool CalculateTotal();
    /// Print or preview of the results; says so when there are none.
    void Print(bool preview);

    const CKompetenceSats* FindSats() const;
    const std::vector<CKompetenceResultat>& Resultater() const { return m_resultater; }
    wxChoice* GetHalvaar() const { return m_halvaar; }
    wxChoice* GetOrdning() const { return m_ordning; }
    wxChoice* GetOverenskomst() const { return m_overenskomst; }
    wxListCtrl* GetListe() const { return m_liste; }
    wxHyperlinkCtrl* GetPortal() const { return m_portal; }
    std::string Text(int id) const;

private:
    void OnSpin(wxSpinEvent& event);

    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::string m_title;
    int m_aar = 0;
    int m_halvaarVist = -1;
    std::vector<CKompetenceMedarbejder> m_medarbejdere;
    std::vector<bool> m_inkluderet;
    std::vector<CKompetenceResultat> m_resultater;

    wxHyperlinkCtrl* m_portal = nullptr;
    wxTextCtrl* m_aarEdit = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxChoice* m_halvaar = nullptr;
    wxChoice* m_ordning = nullptr;
    wxChoice* m_overenskomst = nullptr;
    wxTextCtrl* m_sats = nullptr;
    wxListCtrl* m_liste = nullptr;
    wxTextCtrl* m_total = nullptr;
};
