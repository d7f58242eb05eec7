#pragma once

#include "holiday/CFerieKontoBeloeb.h"

#include "data/ui/CView.h"

#include <optional>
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

private:
    /// The payment line and the mail text are stored as they are left, and as the screen
    /// closes or prints; Fejlet when they could not be stored (told).
    lagring::Udfald DoStore(lagring::Lukning lukning) override;
    void ShowFigures();
    /// The texts as the fields hold them, and shown in them.
    CFerieKontoTekster Tekster() const;
    void ShowTexts(const CFerieKontoTekster& tekster);
    /// Stores the texts the user changed and shows the company's texts as stored; Fejlet
    /// when they could not be stored (told), or the company is gone (told, the tab closes).
    [[nodiscard]] lagring::Udfald SaveTexts();
    /// A text field was left: the texts are stored, unless they are the very texts whose
    /// store failed and was told already; those stay in the fields for the screen's store.
    void OnTextLeft();

    CLoenDatabase* m_db;
    /// The texts whose store failed (told).
    std::optional<CFerieKontoTekster> m_ikkeGemt;
    CSettings* m_settings;
    std::unique_ptr<CFerieKontoBeloeb> m_beloeb;
    std::string m_title;
    wxStaticText* m_maaned = nullptr;
};
