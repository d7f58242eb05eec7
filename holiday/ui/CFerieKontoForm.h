#pragma once

#include "holiday/CFerieKontoBeloeb.h"

#include "data/ui/CView.h"

#include <map>
#include <memory>
#include <string>

class CLoenDatabase;
class CSettings;
class wxStaticText;
class wxTextCtrl;

/// View 25 "Betaling til FerieKonto": a month's amounts to FerieKonto and their deadlines,
/// with the company's payment line and mail/info text.
class CFerieKontoForm : public CView
{
public:
    enum
    {
        ID_LUK = 1925,
        ID_MAANED = 1924,
        ID_FRIST1 = 1918,
        ID_TIL15 = 1919,
        ID_FRATRAADT = 1922,
        ID_IALT = 1923,
        ID_FRIST2 = 1920,
        ID_EFTER15 = 1921,
        ID_BETALINGSLINJE = 1926,
        ID_MAIL = 1927,
        ID_FORRIGE = 1916,
        ID_NAESTE = 1917,
        ID_UDSKRIV = 1914,
        ID_VIS = 1915
    };

    CFerieKontoForm(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    bool HasPrintout() const override { return true; }

    void OnPrevMonth();
    void OnNextMonth();
    void Print(bool preview) override;
    wxTextCtrl* GetText(int id) const;
    wxStaticText* GetMaaned() const { return m_maaned; }
    CFerieKontoBeloeb* GetBeloeb() { return m_beloeb.get(); }

private:
    /// The payment line and the mail text are stored as they are left, and as the screen
    /// closes or prints; Fejlet when one could not be stored (told).
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    void ShowFigures();
    /// Stores the text of the payment line or the mail field (id) when the user changed it;
    /// Fejlet when it could not be stored (told), or the company is gone (told, the tab
    /// closes).
    [[nodiscard]] lagring::Udfald SaveText(int id);
    /// The field (id) was left: its text is stored, unless it is the very text whose store
    /// failed and was told already; that one stays in the field for the screen's store.
    void OnTextLeft(int id);

    CLoenDatabase* m_db;
    /// Per field, the text whose store failed (told).
    std::map<int, std::string> m_ikkeGemt;
    CSettings* m_settings;
    std::unique_ptr<CFerieKontoBeloeb> m_beloeb;
    std::string m_title;
    wxStaticText* m_maaned = nullptr;
};
