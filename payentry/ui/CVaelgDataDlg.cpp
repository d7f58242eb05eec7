/*
 * Lets the user pick the sort order and the data fields of the pay entry sheet, working on the
 * caller's ArkValg by reference. The constructor fills both controls from the arkfelt texts,
 * TransferDataToWindow() marks the stored choice, and TransferDataFromWindow() writes it back once
 * it holds an amount field. The list box mixes two things: row 0 is the flag for lines, and the
 * rows after it are column codes moved down by one.
 */
#include "payentry/ui/CVaelgDataDlg.h"

#include "data/ui/WxText.h"
#include "payentry/CArkModel.h"

#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CVaelgDataDlg::CVaelgDataDlg(wxWindow* parent, ArkValg& valg)
    : CStdDialog(parent, "Vælg data"), m_valg(valg)
{
    auto* forklaring = new wxStaticText(
        this, wxID_ANY,
        U("Vælg hvilke felter der skal medtages i Løn-indtastningsvinduet? Kun medarbejdernes "
          "nyeste lønperiode kan redigeres.\nDe valgte data-felter gemmes til næste gang."));
    forklaring->Wrap(FromDIP(420));
    Body()->Add(forklaring, wxSizerFlags().Border(wxBOTTOM));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Sortering af medarbejdere")));
    m_sortering = new wxChoice(this, ID_SORTERING);
    for (int order = 0; order < arkfelt::kSorteringer; ++order)
        m_sortering->Append(U(arkfelt::SorteringTekst(order)));
    Body()->Add(m_sortering, wxSizerFlags().Expand().Border(wxBOTTOM));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Data-felter der medtages i vinduet")));
    m_felter = new wxListBox(this, ID_FELTER, wxDefaultPosition, FromDIP(wxSize(420, 300)), 0,
                             nullptr, wxLB_MULTIPLE);
    // Must stay the first row: column code 0 is row 1, code 5 is row 6, and both transfers count
    // on that shift.
    m_felter->Append(U("Tillæg og fradrag"));
    for (int code = 0; code <= arkfelt::kSidsteKolonne; ++code)
        m_felter->Append(U(arkfelt::ListeTekst(code)));
    Body()->Add(m_felter, wxSizerFlags(1).Expand().Border(wxBOTTOM));
    auto* alle = new wxButton(this, ID_ALLE, U("Vælg / fravælg alle"));
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAlle(); });
    Body()->Add(alle);
    FinishLayout(wxOK | wxCANCEL);
}

bool CVaelgDataDlg::TransferDataToWindow()
{
    if (m_valg.sortering >= 0 && m_valg.sortering < arkfelt::kSorteringer)
        m_sortering->SetSelection(m_valg.sortering);
    // Cleared first, so that the marks show m_valg alone and nothing left from before.
    m_felter->DeselectAll();
    if (m_valg.linjer)
        m_felter->SetSelection(0);
    // Codes outside 0 to kSidsteKolonne have no row and are passed over.
    for (int code : m_valg.felter)
        if (code >= 0 && code <= arkfelt::kSidsteKolonne)
            m_felter->SetSelection(code + 1);
    // Scrolls back to the top, wherever the marked rows lie.
    m_felter->SetFirstItem(0);
    return true;
}

bool CVaelgDataDlg::TransferDataFromWindow()
{
    std::vector<int> felter;
    // Starts at 1 to leave out the row for lines; the codes are gathered in rising order.
    for (unsigned entry = 1; entry < m_felter->GetCount(); ++entry)
        if (m_felter->IsSelected(static_cast<int>(entry)))
            felter.push_back(static_cast<int>(entry) - 1);
    // Checked before m_valg is touched, so a refusal leaves the caller's choice as it was.
    if (!arkfelt::HarBeloebsfelt(felter))
    {
        platform::ui::Message("Vælg mindst et beløbsfelt!", platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error, "Fejl");
        return false;
    }
    m_valg.sortering = m_sortering->GetSelection();
    m_valg.linjer = m_felter->IsSelected(0);
    m_valg.felter = felter;
    return true;
}

void CVaelgDataDlg::OnAlle()
{
    wxArrayInt valgte;
    // Decided once before the loop, which changes the selection itself. With 9 of 10 rows marked
    // the button marks the last one too; only a full selection is cleared.
    const bool alle = m_felter->GetSelections(valgte) == static_cast<int>(m_felter->GetCount());
    for (unsigned entry = 0; entry < m_felter->GetCount(); ++entry)
        if (alle)
            m_felter->Deselect(static_cast<int>(entry));
        else
            m_felter->SetSelection(static_cast<int>(entry));
}
