#pragma once

#include "data/ui/CView.h"
#include "taxreport/CToldSkatBeloeb.h"

#include <array>
#include <memory>
#include <string>

class CLoenDatabase;
class CSettings;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// View 14, "Beløb til Skat": the AM contribution and A-tax of the company's pay runs
/// month by month, with the year's printout.
class CToldSkat : public CView
{
public:
    enum
    {
        ID_LUK = 1258,
        ID_BASIS_EGEN = 1408,
        ID_BASIS_SLUT = 1409,
        ID_BASIS_DISP = 1410,
        ID_MAANED = 1261,
        ID_AM_LABEL = 1342,
        ID_AM = 1262,
        ID_ASKAT = 1263,
        ID_TOTAL = 1264,
        ID_FORRIGE = 1260,
        ID_NAESTE = 1259,
        ID_UDSKRIV = 1265,
        ID_VIS_UDSKRIFT = 1266
    };

    CToldSkat(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    int GetBasis() const;
    void ShowMonth();
    void Step(bool naeste);
    /// The year's printout on the report writer (print and preview use it).
    void Udskriv(CUdskrift& u, int& page, int toOutput) const;
    void Print(bool preview) override;

    std::string GetMaanedTekst() const;
    std::string GetFelt(int id) const;
    std::string GetAmTekst() const;

private:
    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::unique_ptr<CToldSkatBeloeb> m_beloeb;
    std::string m_title;
    int m_aar = 0;
    int m_maaned = 1;
    std::array<wxRadioButton*, 3> m_basis{};
    wxStaticText* m_maanedTekst = nullptr;
    wxStaticText* m_amTekst = nullptr;
    wxTextCtrl* m_felter[3] = {};
};
