/*
 * Lets the user choose between overwriting and extending an existing file. The constructor lays
 * out the text and three buttons; two of them go through Finish, which writes the answer through
 * the caller's pointer and then ends the dialog with wxID_OK. The cancel button writes nothing, so
 * the flag holds an answer only when the dialog ended with wxID_OK.
 */
#include "data/ui/CFilFindesDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CFilFindesDlg::CFilFindesDlg(bool* overskriv, wxWindow* parent)
    : CStdDialog(parent, "Filen findes allerede"), m_overskriv(overskriv)
{
    wxBoxSizer* sizer = Body();
    auto* tekst = new wxStaticText(
        this, wxID_ANY,
        wxString::FromUTF8("Den angivne fil findes allerede. Skal filen overskrives (slettes og "
                           "gendannes) eller skal filen bevares og udvides ?"));
    // The wrap width is in dialog units, so the line breaks follow the dialog's font.
    tekst->Wrap(ConvertDialogToPixels(wxSize(265, 0)).x);
    sizer->Add(tekst, wxSizerFlags().Border(wxBOTTOM, FromDIP(10)));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* overskrivKnap = new wxButton(this, ID_OVERSKRIV, wxString::FromUTF8("&Overskriv filen"));
    auto* tilfoejKnap = new wxButton(this, ID_TILFOEJ, wxString::FromUTF8("&Tilføj til filen"));
    auto* afbrydKnap = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("&Afbryd"));
    // Enter therefore picks overwriting.
    overskrivKnap->SetDefault();
    for (wxButton* button : {overskrivKnap, tilfoejKnap, afbrydKnap})
        buttons->Add(button, wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(8)));
    sizer->Add(buttons, wxSizerFlags().Center());
    // The three buttons above are the dialog's own: no standard row.
    FinishLayout(0);

    overskrivKnap->Bind(wxEVT_BUTTON, &CFilFindesDlg::OnOverskriv, this);
    tilfoejKnap->Bind(wxEVT_BUTTON, &CFilFindesDlg::OnTilfoej, this);
}

void CFilFindesDlg::OnOverskriv(wxCommandEvent&)
{
    Finish(true);
}

void CFilFindesDlg::OnTilfoej(wxCommandEvent&)
{
    Finish(false);
}

void CFilFindesDlg::Finish(bool overskriv)
{
    // With a null pointer the dialog still ends with wxID_OK, but the choice isn't reported.
    if (m_overskriv)
        *m_overskriv = overskriv;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
