/*
 * Asks whether a new version should be installed and shows one changing line of text while it is
 * fetched. CWxOpdateringVisning drives both windows: Spoerg runs the question modally and turns
 * the answer into a bool, VisFremskridt opens the progress window when there is none and then
 * changes its line, and LukFremskridt or the destructor removes it.
 */
#include "app/ui/COpdateringDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

CNyOpdateringDlg::CNyOpdateringDlg(const std::string& nyheder, wxWindow* parent)
    : CStdDialog(parent, "Ny opdatering")
{
    const int gap = FromDIP(6);
    Body()->Add(new wxStaticText(this, wxID_ANY, U("En ny opdatering af Mirvandtal er klar!")));
    auto* tekst = new CTekstFelt(this, ID_NYHEDER, CFeltArt::Tekst(), U(nyheder), wxDefaultPosition,
                                 wxSize(FromDIP(420), FromDIP(260)),
                                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    Body()->Add(tekst, wxSizerFlags(1).Expand().Border(wxTOP | wxBOTTOM, gap));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Ønsker du at opdatere?")));
    FinishLayout(wxOK | wxCANCEL, "&Ja");
    // Only the OK label goes in through FinishLayout, so the cancel button is renamed here. It
    // keeps wxID_CANCEL, which is why "&Nej" makes Spoerg return false.
    if (auto* nej = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        nej->SetLabel(U("&Nej"));
    if (auto* ja = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
        ja->SetDefault();
}

COpdateringHentesDlg::COpdateringHentesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("Opdatering hentes"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The label has a fixed width and does not resize itself, because the window is fitted once,
    // before the later texts are known.
    sizer->Add(new wxStaticText(this, ID_TEKST, U("Opdatering hentes"), wxDefaultPosition,
                                wxSize(FromDIP(360), -1), wxST_NO_AUTORESIZE),
               wxSizerFlags().Expand().Border(wxALL, FromDIP(12)));
    SetSizerAndFit(sizer);
}

void COpdateringHentesDlg::SetTekst(const std::string& tekst)
{
    if (auto* linje = FindWindow(ID_TEKST))
        linje->SetLabel(U(tekst));
    // Only this window takes events meanwhile, so nothing else can be started.
    wxSafeYield(this, true);
}

CWxOpdateringVisning::~CWxOpdateringVisning()
{
    LukFremskridt();
}

bool CWxOpdateringVisning::Spoerg(const std::string& nyheder)
{
    CNyOpdateringDlg dlg(nyheder, m_parent);
    return dlg.ShowModal() == wxID_OK;
}

void CWxOpdateringVisning::VisFremskridt(const std::string& tekst)
{
    // The weak reference also turns null when the parent has destroyed the window, so the next
    // text then opens a new one.
    if (!m_hentes)
    {
        m_hentes = new COpdateringHentesDlg(m_parent);
        m_hentes->CentreOnScreen();
        m_hentes->Show();
        m_hentes->Raise();
    }
    m_hentes->SetTekst(tekst);
}

void CWxOpdateringVisning::LukFremskridt()
{
    if (COpdateringHentesDlg* hentes = m_hentes.get())
    {
        // Destroy may delete a top-level window later, so the reference is cleared first:
        // Fremskridt gives null at once and a second call does nothing.
        m_hentes = nullptr;
        hentes->Destroy();
    }
}
