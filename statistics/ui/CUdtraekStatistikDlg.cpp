/*
 * Lets the user mark the sources that add up to one statistics field, for one employee or for all.
 * m_udtraek holds the choices, and the list box mirrors its Shown() list entry by entry. The marks
 * are copied back before the scope changes and when OK stores them.
 */
#include "statistics/ui/CUdtraekStatistikDlg.h"

#include "data/ui/WxText.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CUdtraekStatistikDlg::CUdtraekStatistikDlg(CLoenDatabase* database, const CStatinfoData& run,
                                           const std::string& cprNr, int felt)
    : CStdDialog(nullptr, "Udtræk til statistik"), m_udtraek(database, run, cprNr, felt)
{
    auto* intro = new wxStaticText(
        this, wxID_ANY,
        U("I listen vælges de tillæg/fradrag og tælleværk, der tilsammen udgør udtrækket"));
    intro->Wrap(FromDIP(420));
    Body()->Add(intro, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Antal / beløb, der kan indgå i udtrækket")));
    m_kilder = new wxListBox(this, ID_KILDER, wxDefaultPosition, FromDIP(wxSize(420, 260)), 0,
                             nullptr, wxLB_MULTIPLE);
    Body()->Add(m_kilder, wxSizerFlags(1).Expand());
    m_alle = new wxCheckBox(this, ID_ALLE, U("Brug udtræk til alle medarbejdere"));
    Body()->Add(m_alle, wxSizerFlags().Border(wxTOP, FromDIP(6)));
    FinishLayout(wxOK | wxCANCEL, "&Ok");
    m_alle->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnBrugTilAlle(); });

    // The scope is known only after Load, and FillListBox shows the sources of that scope.
    m_udtraek.Load();
    m_alle->SetValue(m_udtraek.BrugTilAlle());
    FillListBox();
}

void CUdtraekStatistikDlg::FillListBox()
{
    m_kilder->Clear();
    const auto& kilder = m_udtraek.Shown();
    for (std::size_t i = 0; i < kilder.size(); ++i)
    {
        m_kilder->Append(U(kilder[i].Linje()));
        if (kilder[i].valgt)
            m_kilder->SetSelection(static_cast<int>(i));
    }
}

void CUdtraekStatistikDlg::ReadSelection()
{
    auto& kilder = m_udtraek.Shown();
    // Marks are matched by position, so a box with another number of entries is not read at all.
    if (m_kilder->GetCount() != kilder.size())
        return;
    for (std::size_t i = 0; i < kilder.size(); ++i)
        kilder[i].valgt = m_kilder->IsSelected(static_cast<int>(i));
}

void CUdtraekStatistikDlg::OnBrugTilAlle()
{
    if (m_alle->GetValue() == m_udtraek.BrugTilAlle())
        return;
    // The marks must be read before the scope changes, because FillListBox clears the box and
    // shows what Shown() gives afterwards.
    ReadSelection();
    m_udtraek.SetBrugTilAlle(m_alle->GetValue());
    FillListBox();
}

bool CUdtraekStatistikDlg::TransferDataFromWindow()
{
    // wxWidgets calls this on OK, so Cancel leaves the choices unstored.
    ReadSelection();
    // A choice that could not be stored keeps the dialog open; the user has been told.
    return m_udtraek.Store();
}
