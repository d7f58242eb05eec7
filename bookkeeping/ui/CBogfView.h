#pragma once

#include "data/ui/CView.h"
#include "bookkeeping/CBogfBilag.h"
#include "bookkeeping/CBogfUdskrift.h"
#include "bookkeeping/COekonomiskTabel.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;

/// View 5, the bookkeeping voucher: asks which pay runs it covers, shows the posting lines
/// with their accounts, lets a line be given an account, prints it and exports it.
class CBogfView : public CView
{
public:
    enum
    {
        ID_NYT_KONTONUMMER = 1012,
        ID_LISTE = 1124,
        ID_VIS_ALLE = 1125,
        ID_VIS_BELOEB = 1126,
        ID_UDSKRIV = 1127,
        ID_VIS_UDSKRIFT = 1128,
        ID_VAELG_DATA = 1129,
        ID_BOGVIK = 1130,
        ID_OEKONOMISYSTEM = 1131,
        ID_ECONOMIC = 1132,
        ID_PDF = 1133,
        ID_LUK = 1193,
        ID_HOVED = 1194
    };

    CBogfView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CBogfView() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    /// "< V&ælg data": a new selection; cancel changes nothing.
    void OnVaelgData();
    void OnVisAlle(bool all);
    void FillList();
    /// "&Nyt kontonummer" and activation of a line: dialog 117 on the selected line.
    void OnNytKontonummer();
    /// Fetches the chart of accounts from e-conomic when a connection is set up.
    void FetchKontoplan();
    void Print(bool preview) override;
    void SaveAsPdf();
    void SaveAsPdfTo(const std::filesystem::path& path);
    /// "&Eksport til Bogvik".
    void ExportBogvik();
    /// "&Eksport til økonomisystem": dialog 165.
    void ExportOekonomisystem();
    /// "&Eksport til e-conomic": dialog 198.
    void ExportEconomic();
    /// The e-conomic connection as stored; none when it cannot be had.
    void LoadEconomic();
    /// Writes the column widths, the show-all choice and the account mapping when changed.
    void SaveColumnWidths();

    CBogfBilag& GetBilag() { return *m_bilag; }
    wxListCtrl* GetList() const { return m_liste; }
    std::string GetHeader() const;
    const std::vector<int>& GetKontoNumre() const { return m_kontoNumre; }

private:
    /// The column widths and the account mapping are kept in the settings.
    lagring::Udfald DoStore(lagring::Lukning /*lukning*/) override
    {
        SaveColumnWidths();
        return lagring::Udfald::Gemt;
    }
    void CreateControls();
    /// Builds the voucher of the selection; false (and the frame closes) when it failed.
    bool Build();
    const std::vector<CBogfLinie>& ShownLines() const;
    bogfudskrift::Data PrintData();

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CFirmaSettings* m_firma = nullptr;
    std::unique_ptr<CBogfBilag> m_bilag;
    bool m_visAlle = true;
    /// The user has dragged a column's edge: the widths are then stored at the end.
    bool m_kolonnerTrukket = false;
    COekonomiskData m_oekonomisk;
    std::vector<int> m_kontoNumre;
    std::vector<std::string> m_kontoNavne;
    std::string m_title;

    wxRadioButton* m_alle = nullptr;
    wxRadioButton* m_kunBeloeb = nullptr;
    wxStaticText* m_hoved = nullptr;
    wxListCtrl* m_liste = nullptr;
    wxButton* m_nytKonto = nullptr;
};
