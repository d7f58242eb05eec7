/*
 * Edits the account of one voucher line. The constructor creates either the combo box or the plain
 * edit, so exactly one of m_kontoplan and m_kontonr is non-null, and the other methods branch on
 * that. Values go from m_copy to the controls in TransferDataToWindow and return in
 * TransferDataFromWindow, the one place where the caller's line is written.
 */
#include "bookkeeping/ui/CKontonummerDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"
#include "bookkeeping/CBogfUdskrift.h"
#include "platform/Text.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cstdlib>

// line and numbers are held by reference and must outlive the dialog; names is read only here.
CKontonummerDlg::CKontonummerDlg(CBogfLinie& line, bool departmentAllowed,
                                 const std::vector<int>& numbers,
                                 const std::vector<std::string>& names, wxWindow* parent)
    : CStdDialog(parent, "Kontonummer"), m_line(line), m_copy(line),
      m_departmentAllowed(departmentAllowed), m_numbers(numbers)
{
    wxBoxSizer* body = Body();
    body->Add(new wxStaticText(this, wxID_ANY, U("Konto beskrivelse")));
    m_beskrivelse = new CTekstFelt(this, ID_BESKRIVELSE, CFeltArt::Tekst(), wxString(),
                                   wxDefaultPosition, FromDIP(wxSize(320, -1)), wxTE_READONLY);
    body->Add(m_beskrivelse, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(8)));
    body->Add(new wxStaticText(this, wxID_ANY, U("&Kontonummer")));
    if (!numbers.empty())
    {
        m_kontoplan = new wxComboBox(this, ID_KONTOPLAN, wxString(), wxDefaultPosition,
                                     FromDIP(wxSize(320, -1)));
        // Items keep the order of numbers, since SetAccountText selects by the same index. A
        // missing name leaves the number alone: a second number 2000 with one name given shows as
        // "2000 ".
        for (std::size_t i = 0; i < numbers.size(); ++i)
            m_kontoplan->Append(U(platform::text::Format(
                "%d %s", numbers[i], i < names.size() ? names[i].c_str() : "")));
        body->Add(m_kontoplan, wxSizerFlags().Expand());
    }
    else
    {
        m_kontonr = new CTekstFelt(this, ID_KONTONR, CFeltArt::Cifre(20), wxString(),
                                   wxDefaultPosition, FromDIP(wxSize(160, -1)));
        m_kontonr->SetMaxLength(20);
        body->Add(m_kontonr);
    }
    m_afdeling = new wxCheckBox(this, ID_AFDELING, U("gælder specielt for denne afdeling"));
    body->Add(m_afdeling, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    m_afdeling->Show(departmentAllowed);
    m_afdeling->Enable(departmentAllowed);
    m_afdeling->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSpecielAfdeling(); });
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

void CKontonummerDlg::SetAccountText(const std::string& account)
{
    if (m_kontonr)
    {
        m_kontonr->ChangeValue(U(account));
        m_kontonr->SelectAll();
        return;
    }
    const long wanted = std::atol(account.c_str());
    // atol gives 0 for empty text, so the empty check keeps a blank account from selecting an
    // account numbered 0.
    for (std::size_t i = 0; i < m_numbers.size(); ++i)
        if (!account.empty() && m_numbers[i] == wanted)
        {
            m_kontoplan->SetSelection(static_cast<int>(i));
            return;
        }
    // An account outside the chart is still shown, as free text.
    m_kontoplan->SetValue(U(account));
}

bool CKontonummerDlg::TransferDataToWindow()
{
    m_beskrivelse->ChangeValue(U(m_copy.label));
    SetAccountText(m_copy.account);
    m_afdeling->SetValue(m_departmentAllowed && m_copy.departmentAccount);
    return true;
}

void CKontonummerDlg::OnSpecielAfdeling()
{
    // m_copy.departmentAccount changes only on OK, so here it still tells how the line was when
    // opened.
    if (!m_afdeling->GetValue() && m_copy.departmentAccount)
        SetAccountText(m_copy.generalAccount);
}

bool CKontonummerDlg::TransferDataFromWindow()
{
    // The combo's text holds number and name, as in "1000 Kasse", so it passes through
    // KontoFraTekst; the edit's text is taken as it stands.
    m_copy.account = m_kontonr ? m_kontonr->GetValue().utf8_string()
                               : bogfudskrift::KontoFraTekst(m_kontoplan->GetValue().utf8_string());
    m_copy.departmentAccount = m_departmentAllowed && m_afdeling->GetValue();
    m_line = m_copy;
    return true;
}
