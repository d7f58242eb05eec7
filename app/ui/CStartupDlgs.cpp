/*
 * Builds two start-up dialogs on CStdDialog. Each constructor fills Body() first and calls
 * FinishLayout after that, because the window is sized to what the body holds at that moment. The
 * typed password leaves through TransferDataFromWindow, into a string that the caller owns.
 */
#include "app/ui/CStartupDlgs.h"

#include "data/ui/CFeltKontrol.h"
#include "data/ui/WxText.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CKodeordDlg::CKodeordDlg(std::string* password, wxWindow* parent)
    : CStdDialog(parent, "Indtast kodeord"), m_password(password)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY,
                                wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)),
             wxSizerFlags().Border(wxRIGHT, FromDIP(10)));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, U("Mirvandtal 2025 version 1")));
    texts->AddSpacer(FromDIP(8));
    texts->Add(new wxStaticText(this, wxID_ANY,
                                U("Indtast kodeord for at få adgang til systemet")));
    m_kodeord = new CTekstFelt(this, ID_KODEORD, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                               wxSize(FromDIP(240), -1), wxTE_PASSWORD);
    texts->Add(m_kodeord, wxSizerFlags().Expand().Border(wxTOP, FromDIP(4)));
    top->Add(texts, wxSizerFlags(1).Expand());
    Body()->Add(top, wxSizerFlags(1).Expand());
    FinishLayout(wxOK | wxCANCEL);
    m_kodeord->SetFocus();
}

// wx's OK handling calls this once validation has passed. The string is written through the stored
// pointer, so it must outlive the dialog.
bool CKodeordDlg::TransferDataFromWindow()
{
    *m_password = m_kodeord->GetValue().utf8_string();
    return true;
}

COpstartFejlDlg::COpstartFejlDlg(const std::string& message, wxWindow* parent)
    : CStdDialog(parent, "Fejl ved opstart af programmet")
{
    auto* text = new wxStaticText(this, ID_MESSAGE, wxString());
    // SetLabelText shows an & in the message as itself; a plain label would take it as a mnemonic
    // mark.
    text->SetLabelText(wxString::FromUTF8(message));
    // Wrap breaks the text that is already set, and must come before FinishLayout measures the
    // dialog.
    text->Wrap(FromDIP(360));
    Body()->Add(text, wxSizerFlags(1).Expand());
    FinishLayout(wxOK);
}
