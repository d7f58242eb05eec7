#pragma once

#include "app/ui/CView.h"
#include "statistics/CMaerkedage.h"

#include <array>

class CLoenDatabase;
class CSettings;
class wxRadioButton;

/// View 10 "Mærkedage": the seniority list, the jubilees, the birthdays and the round
/// birthdays of the company's current employees, printed or previewed.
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

    CMaerkeView(wxWindow* parent, CLoenDoc& doc);
    CMaerkeView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db, CSettings* settings);

    std::string GetTitle() override;
    bool OnViewCommand(int id) override;

    MaerkeListe Valgt() const;
    void Vaelg(MaerkeListe liste);
    /// Reads the chosen list and prints or previews it; a failed read closes the view and
    /// prints nothing. False then.
    bool Print(bool preview);

private:
    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::string m_title;
    std::array<wxRadioButton*, 4> m_radios{};
};
