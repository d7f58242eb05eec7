#pragma once

#include "holiday/CFerie9999Rapport.h"

#include "data/ui/CView.h"

#include <memory>
#include <string>

class CLoenDatabase;
class CSettings;
class wxChoice;

/// View 24 "Fortsættende funktionærer i ferieår 9999": the gross holiday pay of salaried
/// employees in a month of the freeze year and in the whole year, printed or previewed.
class CFerie9999View : public CView
{
public:
    enum
    {
        ID_LUK = 1033,
        ID_MAANED = 1905,
        ID_UDSKRIV = 1903,
        ID_VIS = 1904
    };

    CFerie9999View(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }
    void Print(bool preview) override;
    wxChoice* GetMaaned() const { return m_maaned; }

private:
    CLoenDatabase* m_db;
    CSettings* m_settings;
    std::unique_ptr<CFerie9999Rapport> m_rapport;
    std::string m_title;
    wxChoice* m_maaned = nullptr;
};
