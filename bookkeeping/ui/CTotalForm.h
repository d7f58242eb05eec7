#pragma once

#include "data/ui/CView.h"
#include "bookkeeping/CTotaler.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

class CLoenDatabase;
class CSettings;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// View 11 "Total for virksomhed": ten pay totals of the company for a month and its year.
class CTotalForm : public CView
{
public:
    enum
    {
        ID_DISPDATO = 1214,
        ID_SLUTDATO = 1215,
        ID_LUK = 1216,
        ID_UDSKRIV = 1217,
        ID_VIS_UDSKRIFT = 1218,
        ID_MAANED = 1219,
        ID_AAR = 1220,
        ID_FORRIGE = 1221,
        ID_NAESTE = 1222,
        ID_BLANDET = 1223,
        ID_PDF = 1224
    };

    CTotalForm(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CTotalForm() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    void OnPrevious();
    void OnNext();
    /// Shows the shown month and year for the checked date basis.
    void ShowTotals();
    void Print(bool preview) override;
    void SaveAsPdf();
    void SaveAsPdfTo(const std::filesystem::path& path);

    /// The text of a line's month (or year) edit; line as in CTotalRaekke, SP excepted.
    std::string GetValue(int line, bool year) const;
    std::string GetMonthHeading() const;
    wxRadioButton* GetBasis(CTotaler::Grundlag g) const;

private:
    CTotaler::Grundlag CheckedBasis() const;

    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::unique_ptr<CTotaler> m_totaler;
    int m_aar = 0;
    int m_maaned = 1;
    std::string m_title;
    std::array<wxTextCtrl*, CTotalRaekke::kAntal> m_maanedFelt{};
    std::array<wxTextCtrl*, CTotalRaekke::kAntal> m_aarFelt{};
    wxStaticText* m_maanedLabel = nullptr;
    wxStaticText* m_aarLabel = nullptr;
    wxRadioButton* m_blandet = nullptr;
    wxRadioButton* m_disp = nullptr;
    wxRadioButton* m_slut = nullptr;
};
