#pragma once

#include "app/ui/CView.h"
#include "statistics/CDABarsel.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class CLoenDatabase;
class CSettings;
class wxButton;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxListEvent;

/// View 18 "DA-Barsel": the quarterly report to DA-Barsel of the chosen companies; the
/// employees' schemes are set here, and the report is printed or written as a file.
class CDABarselView : public CView
{
public:
    enum
    {
        ID_LUK = 1354,
        ID_UDSKRIV = 1355,
        ID_VIS_UDSKRIFT = 1356,
        ID_EKSPORT = 1357,
        ID_VAELG_ALLE = 1358,
        ID_INGEN = 1359,
        ID_OBLIGATORISK = 1360,
        ID_FRIVILLIG = 1361,
        ID_SATSER = 1362,
        ID_ALDER = 1367,
        ID_LISTE = 1368,
        ID_FIRMAER = 1369,
        ID_KVARTAL = 1370
    };

    CDABarselView(wxWindow* parent, CLoenDoc& doc);
    CDABarselView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db, CSettings* settings);

    void OnInitialUpdate() override;
    std::string GetTitle() override { return "DA-Barsel"; }
    bool OnViewCommand(int id) override;

    /// The companies chosen in the list box: their quarters, the newest chosen.
    void FillQuarters();
    /// The employees of the chosen quarter.
    void FillEmployees();
    void FillList();
    /// The scheme of the marked employees (closes an open pay view first).
    void SetOrdning(int ordning);
    void OnSelectAll();
    void SortBy(int column);
    void Print(bool preview);
    /// "&Eksporter fil": the reporter (dialog 159 when several companies are chosen), the
    /// folder, then the file.
    void WriteDabFile();
    /// Replaces the folder dialog of the file (the GTK folder dialog takes no answer from a
    /// test hook).
    void SetMappeValg(std::function<std::optional<std::filesystem::path>()> valg)
    {
        m_mappeValg = std::move(valg);
    }
    /// Whether print, preview and the file can be made: a quarter is chosen.
    bool HarKvartal() const { return m_data.HarKvartal(); }

    const CDABarsel& GetData() const { return m_data; }
    wxListBox* GetFirmaer() const { return m_firmaer; }
    wxChoice* GetKvartal() const { return m_kvartal; }
    wxChoice* GetAlder() const { return m_alder; }
    wxListCtrl* GetListe() const { return m_liste; }

private:
    void CreateControls();

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CDABarsel m_data;
    /// The rows in list order.
    std::vector<std::size_t> m_orden;
    int m_sortKey = 0;
    std::function<std::optional<std::filesystem::path>()> m_mappeValg;

    wxListBox* m_firmaer = nullptr;
    wxChoice* m_kvartal = nullptr;
    wxChoice* m_alder = nullptr;
    wxListCtrl* m_liste = nullptr;
};
