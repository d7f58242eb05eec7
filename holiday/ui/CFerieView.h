#pragma once

#include "holiday/CFeriepengeRapport.h"

#include "data/ui/CView.h"

#include <string>

class CLoenDatabase;
class CSettings;
class wxRadioButton;
class wxSpinCtrl;

/// View 8 "Feriepenge": the holiday-pay report of a quarter (FerieKonto) or a year (own
/// holiday cards), printed or previewed.
class CFerieView : public CView
{
public:
    enum
    {
        ID_FERIEKONTO = 1171,
        ID_EGEN = 1172,
        ID_KVARTAL_1 = 1173,
        ID_AAR = 1031,
        ID_UDSKRIV = 1177,
        ID_VIS = 1178,
        ID_LUK = 1179
    };

    CFerieView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    void OnFerieKonto();
    void OnEgenFeriekort();
    /// Collects the rows of the chosen period; false (after the message) when there is no
    /// holiday pay in it.
    bool Collect();
    void Print(bool preview) override;

    wxRadioButton* GetRadio(int id) const;
    wxSpinCtrl* GetAar() const { return m_aar; }
    CFeriepengeRapport& GetRapport() { return m_rapport; }

private:
    CLoenDatabase* m_db;
    CSettings* m_settings;
    CFeriepengeRapport m_rapport;
    std::string m_title;
    wxSpinCtrl* m_aar = nullptr;
};
