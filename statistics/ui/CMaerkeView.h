#pragma once

#include "data/ui/CView.h"
#include "statistics/CMaerkedage.h"

#include <string>

class CLoenDatabase;
class wxRadioButton;

/// View 10, "Mærkedage": one of four lists of the company's employees, printed or shown
/// in print preview.
class CMaerkeView : public CView
{
public:
    enum
    {
        ID_ANCIENNITET = 1206,
        ID_JUBILAEER = 1207,
        ID_FOEDSELSDAGE = 1208,
        ID_RUNDE = 1209,
        ID_LUK = 1210,
        ID_UDSKRIV = 1211,
        ID_VIS_UDSKRIFT = 1212
    };

    CMaerkeView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    /// The list of the checked radio button.
    maerkedage::Liste GetListe() const;
    void SetListe(maerkedage::Liste liste);
    /// Loads the chosen list and prints or previews it; a failed load closes the view.
    void Print(bool preview) override;

private:
    CLoenDatabase* m_db;
    std::string m_title;
    wxRadioButton* m_radio[4] = {};
};
