/*
 * Shows a company's withheld ATP and DA-Barsel for the four quarters of a year, with payment
 * dates, and prints them as a statement. The year comes from typing or from the spin button, and
 * both ways end in CalculateQuarters, which stores the result in m_data and fills the fields.
 * Printing uses m_data and not the screen, so it shows the last calculated year. The controls must
 * exist before the first calculation, because it looks them up by id and uses them unchecked.
 */
#include "payments/ui/CTilbageholdtATPDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::text::Format;

namespace
{

// The registered function runs the dialog modally for the company number in the call; the dialog
// lives on the stack and is gone when it closes.
const bool kRegistered = RegisterDialog(
    CTilbageholdtATPDlg::IDD, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    CTilbageholdtATPDlg dlg(kontekst.db, kontekst.settings, call.seNr);
    dlg.ShowModal();
});

} // namespace

CTilbageholdtATPDlg::CTilbageholdtATPDlg(CLoenDatabase* database, const CSettings& settings,
                                         const std::string& seNr, wxWindow* parent)
    : CStdDialog(parent, "Tilbageholdt ATP"), m_database(database), m_settings(settings),
      m_seNr(seNr), m_beregner(database, settings)
{
    (void)kRegistered;
    CVirksomhedsdataTabel firmaer(database);
    // Replaces the plain title given to the base class, once the company table can supply the
    // display name. PrintStatement uses this title for the print job.
    SetTitle(U("Tilbageholdt ATP - " + firmaer.GetVisningsnavn(seNr)));
    CFirmaData firma;
    // If the company cannot be read, m_firmaNavn stays empty and the statement is printed with an
    // empty name.
    if (firmaer.ReadBySeNr(seNr, &firma))
        m_firmaNavn = firma.navn;

    const int gap = FromDIP(4);
    auto* aar = new wxBoxSizer(wxHORIZONTAL);
    aar->Add(new wxStaticText(this, wxID_ANY, U("År")),
             wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_aarEdit = new CTekstFelt(this, ID_AAR, CFeltArt::Heltal(1900, 2200));
    m_aarEdit->SetMaxLength(4);
    aar->Add(m_aarEdit);
    m_spin = new wxSpinButton(this, ID_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The same limits as the year field above and the checks in OnSpin and OnYearEdited; they need
    // to change together.
    m_spin->SetRange(1900, 2200);
    aar->Add(m_spin);
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    aar->Add(udskriv, wxSizerFlags().Border(wxLEFT, FromDIP(20)));
    Body()->Add(aar, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));

    auto* grid = new wxFlexGridSizer(2, gap, FromDIP(8));
    // Each quarter adds six cells, three rows of two: ATP text and amount, DA-Barsel text and
    // amount, payment date and a spacer. The spacer fills the second column; without it the next
    // quarter would start there and shift the grid.
    for (std::size_t i = 0; i < 4; ++i)
    {
        grid->Add(new wxStaticText(this, kTekstIds[i], wxEmptyString),
                  wxSizerFlags().CenterVertical());
        grid->Add(new CTekstFelt(this, kAtpIds[i], CFeltArt::Beloeb(), wxEmptyString,
                                 wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_READONLY));
        grid->Add(new wxStaticText(this, wxID_ANY,
                                   U(Format("DA-Barsel for %d. kvartal",
                                            static_cast<int>(i) + 1))),
                  wxSizerFlags().CenterVertical());
        grid->Add(new CTekstFelt(this, kDabIds[i], CFeltArt::Beloeb(), wxEmptyString,
                                 wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_READONLY));
        grid->Add(new wxStaticText(this, kDatoIds[i], wxEmptyString,
                                   wxDefaultPosition, FromDIP(wxSize(300, -1))));
        grid->AddSpacer(FromDIP(10));
    }
    Body()->Add(grid);

    m_spin->Bind(wxEVT_SPIN, &CTilbageholdtATPDlg::OnSpin, this);
    m_aarEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnYearEdited();
        // Skip lets the text control do its own handling of the lost focus, which it needs to work
        // properly.
        e.Skip();
    });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintStatement(); });
    FinishLayout(wxCANCEL);
    // The button is looked up after FinishLayout has been asked for it, and gets a label that
    // suits a dialog with nothing to cancel.
    if (auto* luk = FindWindow(wxID_CANCEL))
        luk->SetLabel(U("&Luk vinduet"));
    CalculateQuarters(platform::clock::Today().GetYear());
}

// Gives the value of a text field, the label of another control, or an empty string for an unknown
// id.
std::string CTilbageholdtATPDlg::Text(int id) const
{
    wxWindow* w = FindWindow(id);
    if (auto* edit = wxDynamicCast(w, wxTextCtrl))
        return edit->GetValue().utf8_string();
    return w != nullptr ? w->GetLabel().utf8_string() : std::string();
}

void CTilbageholdtATPDlg::CalculateQuarters(int aar)
{
    m_data = m_beregner.Beregn(m_seNr, aar);
    // A read error is reported, but the fields are still filled from the result; the flag stays in
    // m_data and stops PrintStatement.
    if (m_data.laesefejl)
        platform::ui::Message(CMedarbejdereTabel::kLaesefejl, platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error, "Fejl");
    CBeloebFormat fmt;
    m_aarEdit->ChangeValue(wxString::Format("%d", aar));
    // OnSpin takes the button's position minus m_data.aar as the step, so the button must follow
    // the calculated year.
    m_spin->SetValue(aar);
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Arrays count from 0 and quarters from 1: i = 2 reads atp[2] and is shown as quarter 3.
        const int k = static_cast<int>(i) + 1;
        static_cast<wxTextCtrl*>(FindWindow(kAtpIds[i]))->ChangeValue(U(fmt.Format(m_data.atp[i])));
        // When DaBarselIndfoert says no for the quarter, the field shows "ej indført" instead of
        // an amount, so it is not mistaken for a zero.
        static_cast<wxTextCtrl*>(FindWindow(kDabIds[i]))
            ->ChangeValue(U(CTilbageholdtATP::DaBarselIndfoert(aar, k)
                                ? fmt.Format(m_data.daBarsel[i])
                                : std::string("ej indført")));
        FindWindow(kTekstIds[i])
            ->SetLabel(U(Format("ATP til indbetaling for %d. kvartal %d", k, aar)));
        FindWindow(kDatoIds[i])->SetLabel(U(CTilbageholdtATP::Betalingsdato(aar, k)));
    }
}

void CTilbageholdtATPDlg::OnSpin(wxSpinEvent& event)
{
    // The new year is the number typed plus the button's step.
    long aar = 0;
    // An empty or non-numeric field falls back to the last calculated year.
    if (!m_aarEdit->GetValue().ToLong(&aar))
        aar = m_data.aar;
    // With 2020 calculated, 2015 typed but not yet taken over, and a step up to position 2021, the
    // new year is 2015 + (2021 - 2020) = 2016. The clamp brings a typed 9999 down to 2200.
    const long ny = aar + (event.GetPosition() - m_data.aar);
    CalculateQuarters(static_cast<int>(std::clamp(ny, 1900L, 2200L)));
}

void CTilbageholdtATPDlg::OnYearEdited()
{
    long aar = 0;
    // Text that is no number or lies outside 1900 to 2200 is ignored and stays in the field. An
    // unchanged year is skipped, so merely leaving the field does not calculate again.
    if (m_aarEdit->GetValue().ToLong(&aar) && aar >= 1900 && aar <= 2200 && aar != m_data.aar)
        CalculateQuarters(static_cast<int>(aar));
}

void CTilbageholdtATPDlg::PrintStatement()
{
    // After a failed read the message is repeated and nothing is printed, since the amounts may be
    // incomplete.
    if (m_data.laesefejl)
    {
        platform::ui::Message(CMedarbejdereTabel::kLaesefejl, platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error, "Fejl");
        return;
    }
    // The document function captures copies of data, name and date, so it does not refer back to
    // the dialog, and the date is the same each time it runs.
    const TilbageholdtATP data = m_data;
    const std::string navn = m_firmaNavn;
    const platform::CDateTime idag = platform::clock::Today();
    const UdskriftDocument document = [data, navn, idag](CUdskrift& u, int& page, int toOutput) {
        CTilbageholdtATP::Skriv(u, page, toOutput, data, navn, idag);
    };
    PrintUdskrift(this, GetTitle(), document, MakeUdskriftSettings(m_settings), false);
}
