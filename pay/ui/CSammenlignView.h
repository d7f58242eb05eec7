#pragma once

#include "data/ui/CView.h"
#include "pay/CSammenligning.h"

#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class CDatoVaelger;
class wxListCtrl;
class wxRadioButton;
class wxTextCtrl;

/// View 21, "Check lønkørsel": a pay run of the company against each employee's previous
/// pay run, listed in blocks and printable.
class CSammenlignView : public CView
{
public:
    enum
    {
        ID_LUK = 1693,
        ID_VIS_UDSKRIFT = 1694,
        ID_UDSKRIV = 1695,
        ID_DATO_VAELGER = 1696,
        ID_CPR = 1697,
        ID_NAVN = 1698,
        ID_SAMMENLIGN = 1699,
        ID_LISTE = 1700,
        ID_DATO_TEKST = 1886
    };

    CSammenlignView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    /// Compares and fills the list; false when the date does not parse or there is nothing.
    bool OnSammenlign();
    /// Compares, then previews or prints.
    void Print(bool preview) override;

    wxListCtrl* GetList() const { return m_liste; }
    CDatoVaelger* GetPicker() const { return m_vaelger; }
    wxTextCtrl* GetDateText() const { return m_tekst; }
    wxRadioButton* GetNameRadio() const { return m_navn; }
    /// The rows compared, as the printout prints them; the list shows them wrapped.
    const std::vector<sammenligning::Raekke>& GetRows() const { return m_raekker; }

private:
    void CreateControls();
    /// The date chosen; nothing (after the message) when the text does not parse.
    std::optional<platform::CDateTime> ReadDate();
    void SetColumnWidths();
    /// Shows the rows, each text wrapped at its column's width onto the rows below.
    void FillList();

    CLoenDatabase* m_db;
    const CSettings* m_settings;
    bool m_brugVaelger = true;
    CDatoVaelger* m_vaelger = nullptr;
    wxTextCtrl* m_tekst = nullptr;
    wxRadioButton* m_cpr = nullptr;
    wxRadioButton* m_navn = nullptr;
    wxListCtrl* m_liste = nullptr;
    std::vector<sammenligning::Raekke> m_raekker;
    std::string m_title;
};
