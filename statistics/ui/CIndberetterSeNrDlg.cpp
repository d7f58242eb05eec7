#include "statistics/ui/CIndberetterSeNrDlg.h"

#include "app/ui/WxText.h"
#include "data/CVaerktoej.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CIndberetterSeNrDlg::CIndberetterSeNrDlg(const std::vector<DABarselFirma>& firmaer,
                                         const std::string& valgt, std::string& resultat,
                                         wxWindow* parent)
    : CStdDialog(parent, "Indberetters SE-nr"), m_firmaer(firmaer), m_resultat(resultat)
{
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Hvilken virksomhed skal stå som indberetter ?")),
                wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    m_firma = new wxChoice(this, ID_FIRMA);
    int selection = 0;
    for (std::size_t i = 0; i < m_firmaer.size(); ++i)
    {
        m_firma->Append(U(CVaerktoej::FormatSeNr(m_firmaer[i].seNr) + "  " + m_firmaer[i].navn));
        if (m_firmaer[i].seNr == valgt)
            selection = static_cast<int>(i);
    }
    if (!m_firmaer.empty())
        m_firma->SetSelection(selection);
    Body()->Add(m_firma, wxSizerFlags().Expand());
    FinishLayout(wxOK, "&Ok");
}

bool CIndberetterSeNrDlg::TransferDataFromWindow()
{
    const int i = m_firma->GetSelection();
    if (i == wxNOT_FOUND)
        return false;
    m_resultat = m_firmaer[static_cast<std::size_t>(i)].seNr;
    return true;
}
