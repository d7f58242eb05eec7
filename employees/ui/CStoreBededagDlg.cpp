/*
 * Lets the user pick a from-month and a to-month and has CStoreBededagBeregner add one supplement
 * line for that range to the employee's current row. The constructor reads that row once and
 * builds the controls with both ends set to today's month. TransferDataFromWindow checks the order
 * of the range and passes it on, and its result decides whether the dialog closes.
 */
#include "employees/ui/CStoreBededagDlg.h"

#include "data/Datoer.h"
#include "data/ui/WxText.h"
#include "employees/CStoreBededagBeregner.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace ui = platform::ui;

CStoreBededagDlg::CStoreBededagDlg(const std::string& seNr, const std::string& cprNr,
                                   CLoenDatabase* database, wxWindow* parent)
    : CStdDialog(parent, "Store bededag tillæg"), m_seNr(seNr), m_cprNr(cprNr),
      m_database(database)
{
    // If no current row is found, m_vist stays empty and the dialog still opens;
    // TransferDataFromWindow tests for this before it uses the row.
    if (const auto raekke = LaesVistAnsat(database, seNr, cprNr))
        m_vist = VistAnsat{cprNr, {}, *raekke};
    auto tekst = [&](const char* text) {
        auto* t = new wxStaticText(this, wxID_ANY, U(text));
        t->Wrap(FromDIP(400));
        Body()->Add(t, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    };
    tekst("Udbetaling af kompensation for Store bededag sættes op under fanebladet Stamdata i "
          "feltet Store bededag kompensation.");
    tekst("Dette vindue, og Indsæt tillæg-knappen, skal kun bruges i særlige situationer, "
          "f.eks. hvis en medarbejder stopper og skal have udbetalt kompensation siden der "
          "senest blev udbetalt kompensation (f.eks. maj eller august).");
    tekst("Vælg den periode, tillægget skal dække:");

    const platform::CDateTime today = platform::clock::Today();
    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(8, 4)));
    // Month and year come in as references to the member pointers, so one lambda creates and
    // stores the controls for both rows.
    auto row = [&](const char* label, int monthId, int yearId, wxChoice*& month,
                   wxSpinCtrl*& year) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        month = new wxChoice(this, monthId);
        for (int i = 0; i < 12; ++i)
            month->Append(U(datoer::GetMaanedNavn(i)));
        // The list is filled from index 0 while months count from 1, so May (5) selects index 4.
        month->SetSelection(today.GetMonth() - 1);
        year = new wxSpinCtrl(this, yearId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 1900, 2200, today.GetYear());
        grid->Add(month);
        grid->Add(year);
    };
    row("Fra:", ID_FRA_MAANED, ID_FRA_AAR, m_fraMaaned, m_fraAar);
    row("Til:", ID_TIL_MAANED, ID_TIL_AAR, m_tilMaaned, m_tilAar);
    Body()->Add(grid);
    FinishLayout(wxOK | wxCANCEL, "Indsæt tillæg");
    // The buttons have to exist before they can be relabelled, so this comes after FinishLayout.
    // The cast gives null if there is no such button, and the label is then left alone.
    if (auto* luk = wxDynamicCast(FindWindow(wxID_CANCEL), wxButton))
        luk->SetLabel(U("Luk vindue"));
}

// Months are given as 1 to 12: SetRange(3, 2024, 8, 2024) selects list indexes 2 and 7.
void CStoreBededagDlg::SetRange(int fraMaaned, int fraAar, int tilMaaned, int tilAar)
{
    m_fraMaaned->SetSelection(fraMaaned - 1);
    m_fraAar->SetValue(fraAar);
    m_tilMaaned->SetSelection(tilMaaned - 1);
    m_tilAar->SetValue(tilAar);
}

bool CStoreBededagDlg::TransferDataFromWindow()
{
    // No current row when the dialog opened: nothing to add the line to.
    if (!m_vist)
        return true;
    const int fraMaaned = m_fraMaaned->GetSelection() + 1;
    const int tilMaaned = m_tilMaaned->GetSelection() + 1;
    const int fraAar = m_fraAar->GetValue();
    const int tilAar = m_tilAar->GetValue();
    // The year decides first: November 2023 to February 2024 passes, May 2024 to April 2024 is
    // refused. Equal ends are allowed and give a range of one month.
    if (tilAar < fraAar || (tilAar == fraAar && tilMaaned < fraMaaned))
    {
        ui::Message("Fra-måned må ikke være senere end Til-måned", ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
        return false;
    }
    // The year goes before the month here, the opposite of SetRange; all four are ints, so the
    // compiler will not catch a swap.
    return CStoreBededagBeregner(m_database)
        .IndsaetTillaeg(m_seNr, *m_vist, fraAar, fraMaaned, tilAar, tilMaaned);
}
