/*
 * Lays out a dialog in two steps: the constructor makes an empty body sizer, and FinishLayout
 * hangs it in the window above the buttons. The derived class fills the body in between and ends
 * with one call of FinishLayout.
 */
#include "app/ui/CStdDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

CStdDialog::CStdDialog(wxWindow* parent, const char* title)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title)), m_body(new wxBoxSizer(wxVERTICAL))
{
}

void CStdDialog::FinishLayout(long buttons, const char* okLabel)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_body, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    if (wxStdDialogButtonSizer* row = CreateStdDialogButtonSizer(buttons))
    {
        if (wxButton* ok = row->GetAffirmativeButton())
            ok->SetLabel(wxString::FromUTF8(okLabel));
        if (wxButton* cancel = row->GetCancelButton())
            cancel->SetLabel(wxString::FromUTF8("&Afbryd"));
        outer->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
    }
    SetSizerAndFit(outer);
    // The fitted size becomes the smallest, so resizing cannot squeeze the controls.
    SetMinSize(GetSize());
    CentreOnScreen();
}
