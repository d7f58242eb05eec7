#pragma once

#include "data/ui/CView.h"
#include "statistics/CDABarsel.h"

#include <string>
#include <vector>

class wxChoice;
class wxListBox;
class wxListCtrl;

/// View 18, the quarterly report to DA-Barsel: companies, quarter, age filter, the
/// employees with their schemes, the printout and the report file.
class CDABarselView : public CView
{
public:
    enum
    {
        ID_LUK = 1354,
        ID_UDSKRIV = 1355,
        ID_VIS_UDSKRIFT = 1356,
        ID_EKSPORTER = 1357,
        ID_VAELG_ALLE = 1358,
        ID_IKKE_TILMELDT = 1359,
        ID_OBLIGATORISK = 1360,
        ID_FRIVILLIG = 1361,
        ID_SATSER = 1362,
        ID_ALDER = 1367,
        ID_LISTE = 1368,
        ID_FIRMAER = 1369,
        ID_KVARTAL = 1370
    };

    CDABarselView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override { return "DA-Barsel"; }
    bool HasPrintout() const override;

    /// The list box's selection changed: the quarters and employees are refilled.
    void OnCompaniesChanged();
    void OnQuarterChanged();
    void OnAgeFilterChanged();
    void OnColumnClick(int column);
    void OnSelectAll();
    /// Sets the scheme of the selected employees (closing an open pay view first).
    void SetOrdning(int ordning);
    void OnSatser();
    /// Writes the report file into the folder the user chooses.
    void WriteDabFile();
    void Print(bool preview) override;

    const CDABarsel& GetCore() const { return m_core; }
    wxListBox* GetCompanies() const { return m_firmaer; }
    wxChoice* GetQuarters() const { return m_kvartal; }
    wxChoice* GetAgeFilter() const { return m_alder; }
    wxListCtrl* GetList() const { return m_liste; }

private:
    void CreateControls();
    void FillCompanies();
    void FillQuarters();
    void FillList();

    CLoenDatabase* m_db;
    CDABarsel m_core;
    wxListBox* m_firmaer = nullptr;
    wxChoice* m_kvartal = nullptr;
    wxChoice* m_alder = nullptr;
    wxListCtrl* m_liste = nullptr;
};
