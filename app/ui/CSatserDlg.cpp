/*
 * Edits the percentages, the mileage rates and the date the mileage rates apply from. The rate
 * edits sit in m_satser under the same index as in opsaetning::Rates, so loading and reading are
 * plain loops, and m_format does the conversion both ways. The date has two controls, and
 * m_datovaelger picks the one that is shown and read back. On OK the input is read and checked
 * first, then compared with the settings, and only a difference closes the pay view, stores the
 * rates and saves.
 */
#include "app/ui/CSatserDlg.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxDato.h"
#include "app/ui/CLoenApp.h"
#include "data/ui/CommandIds.h"
#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/CFeltKontrol.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

const bool kRegistered = RegisterDialog(IDD_SATSER, [](const DialogCall&, const SkaermKontekst&) {
    CSatserDlg dlg;
    dlg.ShowModal();
});

} // namespace

CSatserDlg::CSatserDlg(wxWindow* parent) : CStdDialog(parent, "Satser")
{
    using namespace opsaetning;
    {
        // Read once and kept for the dialog's lifetime, so the date control shown here is also the
        // one TransferDataFromWindow reads.
        CSettingsExtraTabel extra(CLoenApp::Get().GetDatabase());
        m_datovaelger = extra.UseDatePickers();
    }
    // Creates the edit for one rate and files it under its index. Both transfer methods go through
    // the whole of m_satser without a null check, so each index below kSatsCount needs a call to
    // this helper.
    const auto rate = [this](int index, int id)
    {
        auto* edit = new CTekstFelt(this, id, SatsArt(static_cast<Sats>(index)), wxString(),
                                    wxDefaultPosition, wxSize(FromDIP(90), -1), wxTE_RIGHT);
        edit->Bind(wxEVT_KILL_FOCUS, &CSatserDlg::OnRateKillFocus, this);
        m_satser[index] = edit;
        return edit;
    };
    const auto label = [this](const char* text) {
        return new wxStaticText(this, wxID_ANY, U(text));
    };
    const auto centre = wxSizerFlags().CenterVertical();

    auto* pct = new wxFlexGridSizer(2, FromDIP(6), FromDIP(10));
    pct->Add(label("&Feriepenge procent"), centre);
    pct->Add(rate(kFeriepengePct, ID_FERIEPENGE_PCT));
    pct->Add(label("&Søgnehelligdags procent"), centre);
    pct->Add(rate(kShPct, ID_SH_PCT));
    pct->Add(label("&Arbejdsmarkedsbidrags procent"), centre);
    pct->Add(rate(kAmbPct, ID_AMB_PCT));
    Body()->Add(pct, wxSizerFlags().Border(wxBOTTOM, FromDIP(10)));

    auto* koersel = new wxStaticBoxSizer(wxVERTICAL, this, U("Kørselsgodtgørelse"));
    auto* fra = new wxBoxSizer(wxHORIZONTAL);
    fra->Add(label("Nye satser gældende fra :"),
             wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(8)));
    // Both date controls are created whatever the setting, because TransferDataToWindow writes to
    // them without asking which is in use.
    m_datoEdit = new CTekstFelt(this, ID_SATSER_FRA, CFeltArt::Dato(), wxString(),
                                wxDefaultPosition, wxSize(FromDIP(100), -1));
    m_datoVaelger = new CDatoVaelger(this, ID_SATSER_FRA_VAELGER);
    fra->Add(m_datoEdit);
    fra->Add(m_datoVaelger);
    // One of the two date fields is in use; the other is hidden and disabled.
    m_datoEdit->Show(!m_datovaelger);
    m_datoEdit->Enable(!m_datovaelger);
    m_datoVaelger->Show(m_datovaelger);
    m_datoVaelger->Enable(m_datovaelger);
    koersel->Add(fra, wxSizerFlags().Border(wxALL, FromDIP(6)));

    auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(10));
    // The first row fills all three columns: a spacer over the row labels, an empty label over the
    // current rates and the heading over the old ones.
    grid->AddSpacer(0);
    grid->Add(label(""));
    grid->Add(label("Gamle satser"));
    // Each entry becomes one grid row with text, current rate and old rate. The first puts
    // kSatsF20 in the middle column and kSatsF20Gl in the right one.
    const struct
    {
        const char* text;
        int index;
        int id;
        int oldIndex;
        int oldId;
    } rows[] = {
        {"Sa&ts før 20.000 km", kSatsF20, ID_SATS_F_20, kSatsF20Gl, ID_SATS_F_20_GL},
        {"Sats &efter 20.000 km", kSatsE20, ID_SATS_E_20, kSatsE20Gl, ID_SATS_E_20_GL},
        {"Sats for cykel, EU-knallert", kSatsEU, ID_SATS_EU, kSatsEUGl, ID_SATS_EU_GL},
    };
    for (const auto& row : rows)
    {
        grid->Add(label(row.text), centre);
        grid->Add(rate(row.index, row.id));
        grid->Add(rate(row.oldIndex, row.oldId));
    }
    koersel->Add(grid, wxSizerFlags().Border(wxALL, FromDIP(6)));
    Body()->Add(koersel, wxSizerFlags().Expand());

    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    auto* atp = new wxButton(this, ID_ATP_SATSER, U("ATP satser..."));
    auto* daBarsel = new wxButton(this, ID_DABARSEL_SATSER, U("DA-Barsel satser..."));
    knapper->Add(atp, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    knapper->Add(daBarsel);
    Body()->Add(knapper, wxSizerFlags().Border(wxTOP, FromDIP(10)));
    // Both buttons open the same dialog; the flag tells it which rates to show, true for ATP and
    // false for DA-Barsel.
    atp->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        RunDialog(IDD_ATP_SATSER, CLoenApp::Get().Kontekst(), {{}, true});
    });
    daBarsel->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        RunDialog(IDD_ATP_SATSER, CLoenApp::Get().Kontekst(), {{}, false});
    });

    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

void CSatserDlg::OnRateKillFocus(wxFocusEvent& event)
{
    // "12,5" shows as "12,50"; a point is a thousands separator, so "12.5" as "125,00".
    if (auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject()))
    {
        m_format.SetText(edit->GetValue().utf8_string());
        // ChangeValue sends no text event, so reformatting does not look like typing.
        edit->ChangeValue(wxString::FromUTF8(m_format.Reformat()));
    }
    // wxWidgets needs focus events to be skipped, so that the native control can finish its own
    // handling.
    event.Skip();
}

bool CSatserDlg::TransferDataToWindow()
{
    const opsaetning::Rates r = opsaetning::ReadRates(CLoenApp::Get().GetSettings());
    for (std::size_t i = 0; i < m_satser.size(); ++i)
        m_satser[i]->ChangeValue(wxString::FromUTF8(m_format.Format(r.satser[i])));
    const platform::CDateTime& fra = r.satserFra;
    m_datoEdit->ChangeValue(wxString::FromUTF8(SkaermDato(fra)));
    // The picker is set only from a valid date in 1901 or later. With a date in 1900 or earlier it
    // keeps the value it already has, while the edit still gets the text SkaermDato makes.
    if (fra.IsValid() && fra.GetYear() > 1900)
        m_datoVaelger->SetValue(ToWx(fra));
    return true;
}

bool CSatserDlg::TransferDataFromWindow()
{
    opsaetning::Rates r;
    // The text is parsed as it stands, so a rate counts even if its field has not lost focus and
    // been reformatted.
    for (std::size_t i = 0; i < m_satser.size(); ++i)
        r.satser[i] = m_format.Parse(m_satser[i]->GetValue().utf8_string());
    if (m_datovaelger)
    {
        const wxDateTime d = m_datoVaelger->GetValue();
        if (!d.IsValid())
        {
            platform::ui::Message("Fejl i dato");
            m_datoVaelger->SetFocus();
            return false;
        }
        r.satserFra = FromWx(d);
    }
    else if (!feltkontrol::Dato(m_datoEdit, r.satserFra))
    {
        platform::ui::Message("Fejl i dato");
        m_datoEdit->SetFocus();
        // Selecting the whole text lets the next keystroke replace the wrong date.
        m_datoEdit->SelectAll();
        m_datoEdit->ShowPosition(0);
        return false;
    }

    CLoenApp& app = CLoenApp::Get();
    // With nothing changed the dialog closes here, and an open pay view is left alone. The test
    // must come before StoreRates, while the settings still hold the old rates.
    if (!opsaetning::RatesChanged(app.GetSettings(), r))
        return true;
    // The pay view starts afresh with the new rates; one that stays with its edits
    // ("Annuller") keeps the dialog open and the old rates.
    if (!app.CloseView(4))
        return false;
    // Stored only after the view has agreed to close, since a refusal must leave the old rates in
    // place.
    opsaetning::StoreRates(app.GetSettings(), r);
    app.SaveSettings();
    return true;
}
