/*
 * Asks for a customer number and an agreement code and hands them back through the two strings the
 * caller passed by reference. The form number selects the wording, and two forms treat the
 * customer number specially. The strings are read when the dialog opens and written when its data
 * is accepted, so they must outlive it.
 */
#include "payments/ui/CPensionEksportDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

struct Form
{
    const char* titel;
    const char* kundenr;
    const char* ovkode;
};

// Indexed by the form number. PensionDanmark has no customer number text because its field is
// hidden.
constexpr Form kForms[4] = {
    {"HTS Pension", "Kundenummer hos HTS (5 tegn)", "Overenskomstkode hos HTS (5 tegn)"},
    {"Nordea Pension", "Kundenummer hos Nordea (5 tegn)", "Overenskomstkode (5 tegn)"},
    {"Industriens Pension", "Kundenummer hos Industriens Pension (5 tegn)",
     "Overenskomstkode (5 tegn)"},
    {"PensionDanmark", "", "Overenskomstkode (5 tegn)"},
};

} // namespace

// A form outside 0 to 3 falls back to 0. The test stands twice because the base class needs the
// title before m_form is initialised.
CPensionEksportDlg::CPensionEksportDlg(std::string& kundenr, std::string& ovkode, int form,
                                       wxWindow* parent)
    : CStdDialog(parent, kForms[form >= 0 && form <= 3 ? form : 0].titel), m_kundenrUd(kundenr),
      m_ovkodeUd(ovkode), m_form(form >= 0 && form <= 3 ? form : 0)
{
    const Form& f = kForms[m_form];
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(10));
    auto* kundenrLabel = new wxStaticText(this, ID_KUNDENR_LABEL, U(f.kundenr));
    grid->Add(kundenrLabel, wxSizerFlags().CenterVertical());
    m_kundenr = new CTekstFelt(this, ID_KUNDENR, CFeltArt::Tekst(), wxEmptyString,
                               wxDefaultPosition, FromDIP(wxSize(70, -1)), wxTE_RIGHT);
    grid->Add(m_kundenr);
    grid->Add(new wxStaticText(this, ID_OVKODE_LABEL, U(f.ovkode)),
              wxSizerFlags().CenterVertical());
    m_ovkode = new CTekstFelt(this, ID_OVKODE, CFeltArt::Tekst(), wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(70, -1)), wxTE_RIGHT);
    grid->Add(m_ovkode);
    Body()->Add(grid);
    // The field is created even here, so the transfer methods can use m_kundenr without a null
    // check.
    if (m_form == 3)
    {
        kundenrLabel->Hide();
        m_kundenr->Hide();
        m_kundenr->Disable();
    }
    FinishLayout(wxOK | wxCANCEL, "&Eksporter fil");
}

bool CPensionEksportDlg::TransferDataToWindow()
{
    // Form 2 opens with "99999" whatever the caller's string holds. For form 3 the hidden field
    // carries the caller's number through unchanged.
    m_kundenr->ChangeValue(U(m_form == 2 ? std::string("99999") : m_kundenrUd));
    m_ovkode->ChangeValue(U(m_ovkodeUd));
    return true;
}

bool CPensionEksportDlg::TransferDataFromWindow()
{
    // Both strings are overwritten together, and neither is trimmed or checked for the five
    // characters named in the labels.
    m_kundenrUd = m_kundenr->GetValue().utf8_string();
    m_ovkodeUd = m_ovkode->GetValue().utf8_string();
    return true;
}
