#pragma once

#include "data/ui/CView.h"
#include "payments/CPensionListe.h"

#include <string>

class CLoenDatabase;
class CSettings;
class wxChoice;
class wxStaticText;

/// View 7, the pension list of the current company: the chosen pay runs described in a
/// sentence, the printed list of every employee's pension schemes with totals, and the
/// export of the rows as a pension company's file.
class CPensionView : public CView
{
public:
    enum
    {
        ID_PERIODE = 1165,
        ID_VAELG_DATA = 1166,
        ID_VIS_UDSKRIFT = 1167,
        ID_UDSKRIV = 1168,
        ID_LUK = 1169,
        ID_EKSPORT = 1175,
        ID_FORMAT = 1752
    };

    CPensionView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    /// Asks for the pay runs (dialog 114); Afbryd closes the view.
    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    /// "< V&ælg data": the selection dialog again, filled with the current choice.
    void OnSelectData();
    void Print(bool preview) override;
    /// "&Eksporter fil...": the file of the format chosen in the list.
    void OnExport();

    const CPensionListe& GetListe() const { return m_liste; }
    wxStaticText* GetPeriode() const { return m_periode; }
    wxChoice* GetFormat() const { return m_format; }

private:
    /// Shows dialog 114; true for OK.
    bool VaelgData(bool preset);

    CLoenDatabase* m_db;
    CSettings* m_settings;
    CPensionListe m_liste;
    std::string m_title;
    wxStaticText* m_periode = nullptr;
    wxChoice* m_format = nullptr;
};
