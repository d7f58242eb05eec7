/*
 * Puts up a small text window while the calling thread works, and takes it down again. Show first
 * closes any earlier note, then creates and paints the new one before it returns; Close hides and
 * destroys it. The note is held by a weak reference, which turns null if wx deletes the window
 * first, for example along with its parent.
 */
#include "data/ui/CGemmerVindue.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

CGemmerDlg::CGemmerDlg(const std::string& text, wxWindow* parent)
    : wxDialog(parent, IDD, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
               wxCAPTION)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tekst = new wxStaticText(this, ID_TEKST, wxString::FromUTF8(text));
    m_tekst->SetMinSize(ConvertDialogToPixels(wxSize(208, 19)));
    sizer->Add(m_tekst, wxSizerFlags().Border(wxALL, FromDIP(10)));
    SetSizerAndFit(sizer);
}

void CGemmerDlg::SetTekst(const std::string& text)
{
    m_tekst->SetLabel(wxString::FromUTF8(text));
}

std::string CGemmerDlg::GetTekst() const
{
    return m_tekst->GetLabel().utf8_string();
}

CGemmerVindue::~CGemmerVindue()
{
    Close(0);
}

void CGemmerVindue::Show(const std::string& text)
{
    Close(0);
    wxWindow* mainWindow = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    auto* note = new CGemmerDlg(text, mainWindow);
    m_note = note;
    note->CentreOnParent();
    note->Show();
    note->Raise();
    note->SetTekst(text);
    // The caller keeps the thread busy: let the note paint now, without taking input.
    note->Update();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

void CGemmerVindue::Close(int milliseconds)
{
    if (!m_note)
        return;
    // Blocks the thread with the note still visible, so a short operation's text can be read.
    if (milliseconds > 0)
        wxMilliSleep(milliseconds);
    CGemmerDlg* note = m_note.get();
    // Forgotten before Destroy, which may delete a top-level window later: GetNote returns null at
    // once.
    m_note = nullptr;
    note->Hide();
    note->Destroy();
}
