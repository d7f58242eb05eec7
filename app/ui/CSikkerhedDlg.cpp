/*
 * Lets the user change the password that protects the database. The rules live in m_model: each
 * handler passes the input on to it, and ShowTilstand then copies the resulting state to the
 * controls, so no handler enables or disables anything itself. OK goes through Gem, which asks the
 * model for a new password, applies it to the database, and then updates and saves the settings.
 */
#include "app/ui/CSikkerhedDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/ui/CDialogRegistry.h"
#include "app/ui/CLoenApp.h"
#include "data/ui/WxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

const bool kRegistered = RegisterDialog(
    CSikkerhedDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    // Without an open database there is nothing to protect, so the dialog is not shown.
    if (kontekst.db == nullptr)
        return;
    // The save callback holds the context by reference. That holds up because the dialog is modal
    // and gone before this call returns.
    CSikkerhedDlg dlg(*kontekst.db, kontekst.settings,
                      [&kontekst] { kontekst.switchboard.SaveSettings(); });
    dlg.ShowModal();
});

} // namespace

CSikkerhedDlg::CSikkerhedDlg(CLoenDatabase& database, CSettings& settings,
                             std::function<void()> save, wxWindow* parent)
    : CStdDialog(parent, "Sikkerhed"),
      m_database(database),
      m_settings(settings),
      m_save(std::move(save)),
      m_model(settings.sDbKodeord)
{
    const int gap = FromDIP(6);
    auto* forklaring = new wxStaticText(
        this, wxID_ANY,
        U("Hvis der indtastes et kodeord herunder vil samme kodeord beskytte databasen, der "
          "indeholder programmets data."));
    forklaring->Wrap(FromDIP(360));
    Body()->Add(forklaring, wxSizerFlags().Border(wxBOTTOM, gap));
    m_beskyt = new wxCheckBox(this, ID_BESKYT, U("&Beskyt Mirvandtal med et kodeord"));
    Body()->Add(m_beskyt, wxSizerFlags().Border(wxBOTTOM, gap));

    auto* grid = new wxFlexGridSizer(2, gap, 2 * gap);
    // The label is created just before its edit because, on Windows, the mnemonic of a static text
    // moves the focus to the next control in tab order.
    const auto edit = [&](int id, const char* label) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* ctrl = new CTekstFelt(this, id, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                                    wxSize(FromDIP(160), -1), wxTE_PASSWORD);
        grid->Add(ctrl, wxSizerFlags().Expand());
        return ctrl;
    };
    m_kodeord = edit(ID_KODEORD, "&Indtast kodeord");
    m_nyt = edit(ID_NYT_KODEORD, "I&ndtast nyt kodeord");
    m_gentag = edit(ID_GENTAG, "&Gentag nyt kodeord");
    Body()->Add(grid);
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Kodeordet kan indeholde alle slags tegn og kan være op til "
                                   "14 tegn langt.")),
                wxSizerFlags().Border(wxTOP, gap));
    FinishLayout(wxOK | wxCANCEL);

    m_beskyt->Bind(wxEVT_CHECKBOX, &CSikkerhedDlg::OnBeskyt, this);
    m_kodeord->Bind(wxEVT_TEXT, &CSikkerhedDlg::OnKodeord, this);
    m_nyt->Bind(wxEVT_TEXT, &CSikkerhedDlg::OnNytKodeord, this);
    m_gentag->Bind(wxEVT_TEXT, &CSikkerhedDlg::OnNytKodeord, this);
    // OnOK does not skip the event, so wxDialog's own OK handling does not close the window, and a
    // password that Gem fails to apply keeps it open.
    Bind(wxEVT_BUTTON, &CSikkerhedDlg::OnOK, this, wxID_OK);
    // Brings the controls in line with the model's starting state before the dialog is shown.
    ShowTilstand();
}

void CSikkerhedDlg::ShowTilstand()
{
    const CSikkerhed::Tilstand& t = m_model.GetTilstand();
    // SetValue sends no wxEVT_CHECKBOX, so showing the state does not call OnBeskyt again.
    m_beskyt->SetValue(t.beskyt);
    m_beskyt->Enable(t.beskytEnabled);
    m_kodeord->Enable(t.kodeordEnabled);
    m_nyt->Enable(t.nytEnabled);
    m_gentag->Enable(t.gentagEnabled);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(t.okEnabled);
    // The focus is moved after the enabling above, as a disabled control cannot take it. Standard
    // leaves it where it is, so typing is not interrupted.
    switch (t.fokus)
    {
    case CSikkerhed::Fokus::Kodeord: m_kodeord->SetFocus(); break;
    case CSikkerhed::Fokus::NytKodeord: m_nyt->SetFocus(); break;
    case CSikkerhed::Fokus::Beskyt: m_beskyt->SetFocus(); break;
    case CSikkerhed::Fokus::Standard: break;
    }
}

void CSikkerhedDlg::OnBeskyt(wxCommandEvent&)
{
    // Emptying the edits must not run their own rules.
    m_kodeord->ChangeValue(wxString());
    m_nyt->ChangeValue(wxString());
    m_gentag->ChangeValue(wxString());
    // The box has already switched when the event arrives, so the model gets the new value.
    m_model.OnBeskyt(m_beskyt->GetValue());
    ShowTilstand();
}

void CSikkerhedDlg::OnKodeord(wxCommandEvent&)
{
    m_model.OnKodeord(m_kodeord->GetValue().utf8_string());
    ShowTilstand();
}

void CSikkerhedDlg::OnNytKodeord(wxCommandEvent&)
{
    // Both edits share this handler and the model gets both texts whichever one changed, since the
    // repeat must be judged against the new password.
    m_model.OnNytKodeord(m_nyt->GetValue().utf8_string(), m_gentag->GetValue().utf8_string());
    ShowTilstand();
}

void CSikkerhedDlg::OnOK(wxCommandEvent&)
{
    if (Gem())
        EndModal(wxID_OK);
}

bool CSikkerhedDlg::Gem()
{
    const auto nyt =
        m_model.NytKodeord(m_nyt->GetValue().utf8_string(), m_gentag->GetValue().utf8_string());
    // This tests whether the model gave a password at all, not whether its text is empty. Without
    // one, nothing is stored and the dialog may close.
    if (nyt)
    {
        // The database first: a refusal leaves the database and the settings as they were.
        if (!m_model.Anvend(m_database, *nyt))
            return false;
        m_settings.sDbKodeord = *nyt;
        // An empty std::function throws when called, so the callback is optional only because of
        // this test.
        if (m_save)
            m_save();
    }
    return true;
}
