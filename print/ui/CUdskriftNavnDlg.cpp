/*
 * Edits a caller's string in a one-field dialog: one transfer method copies it into the field, the
 * other writes the trimmed text back through the reference.
 */
#include "print/ui/CUdskriftNavnDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "platform/Text.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Only a reference to navn is kept, so the string must outlive the dialog.
CUdskriftNavnDlg::CUdskriftNavnDlg(std::string& navn, wxWindow* parent)
    : CStdDialog(parent, "Navn på udskrift"), m_navn(navn)
{
    Body()->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Navn på udskrift")),
                wxSizerFlags().Border(wxBOTTOM, FromDIP(4)));
    m_edit = new CTekstFelt(this, ID_NAVN, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                            wxSize(FromDIP(360), -1));
    // The name's column holds 255 characters.
    m_edit->SetMaxLength(255);
    Body()->Add(m_edit, wxSizerFlags().Expand());
    FinishLayout(wxOK | wxCANCEL, "Ok");
}

bool CUdskriftNavnDlg::TransferDataToWindow()
{
    m_edit->ChangeValue(wxString::FromUTF8(m_navn));
    return true;
}

bool CUdskriftNavnDlg::TransferDataFromWindow()
{
    // A name of blanks alone is accepted and comes back as an empty string.
    m_navn = platform::text::Trim(m_edit->GetValue().utf8_string());
    return true;
}
