/*
 * Asks which active company is to be the reporter and hands its SE number back through a string
 * reference owned by the caller. The combo box rows carry the formatted number first, and that
 * text is parsed again when the dialog is accepted.
 */
#include "statistics/ui/CIndberetterSeNrDlg.h"

#include "data/Numre.h"
#include "data/ui/WxText.h"
#include "data/Firmaliste.h"

#include "platform/Text.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// The result is held by reference, so the caller's string must outlive the dialog.
CIndberetterSeNrDlg::CIndberetterSeNrDlg(CLoenDatabase* db, const std::string& preselect,
                                         std::string& result)
    : CStdDialog(nullptr, "Indberetters SE-nr"), m_db(db), m_preselect(preselect),
      m_result(result)
{
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Hvilken virksomhed skal stå som indberetter ?")),
                wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    m_combo = new wxComboBox(this, ID_FIRMA, wxString(), wxDefaultPosition,
                             wxSize(FromDIP(320), -1), 0, nullptr, wxCB_DROPDOWN);
    Body()->Add(m_combo, wxSizerFlags().Expand());
    FinishLayout(wxOK, "&Ok");
}

bool CIndberetterSeNrDlg::TransferDataToWindow()
{
    m_combo->Clear();
    int valgt = 0;
    // A read that gives no value is treated as an empty list, which leaves the combo box without a
    // selection.
    for (const FirmaNavn& f : LaesFirmaliste(m_db, FirmaUdvalg::Aktive, true).value_or(
             std::vector<FirmaNavn>()))
    {
        // The count is taken before the append, so it equals the index this row is about to get.
        // If no number matches, the first row is selected.
        if (f.seNr == m_preselect)
            valgt = static_cast<int>(m_combo->GetCount());
        m_combo->Append(U(numre::FormatSeNr(f.seNr) + "  " + f.navn));
    }
    if (m_combo->GetCount() > 0)
        m_combo->SetSelection(valgt);
    return true;
}

bool CIndberetterSeNrDlg::TransferDataFromWindow()
{
    // The eight digits of the SE number from the entry's "12 34 56 78" start.
    const std::string entry = m_combo->GetValue().utf8_string();
    // The box is editable, so typed text is accepted only if it matches one of the rows.
    if (m_combo->GetSelection() == wxNOT_FOUND && m_combo->FindString(m_combo->GetValue()) ==
                                                      wxNOT_FOUND)
        return false;
    // The formatted number alone takes 11 characters, so anything of 10 or fewer can't contain it.
    // The result stays untouched on both refusals.
    if (platform::text::Length(entry) <= 10)
        return false;
    m_result = numre::UnformatSeNr(entry);
    return true;
}
