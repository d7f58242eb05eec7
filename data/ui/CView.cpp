#include "data/ui/CView.h"

#include "data/CLoenDoc.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/Udsat.h"
#include "platform/MessageHook.h"

CView::CView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : wxPanel(parent, wxID_ANY), m_doc(doc), m_kontekst(kontekst)
{
}

CView::~CView()
{
    Switchboard().ForgetView(this);
}

void CView::OnInitialUpdate()
{
    m_seNr = m_doc.GetSeNr();
}

std::string CView::GetTitle()
{
    return DefaultViewTitle(m_viewNumber, m_doc);
}

CChildFrame* CView::OwnFrame() const
{
    // On GTK a child frame is no top-level window, and the pay-entry sheet's panes sit in
    // a splitter inside it: the frame is looked for by class.
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

void CView::CloseFrame()
{
    if (CChildFrame* frame = OwnFrame())
        frame->Close();
}

void CView::RefreshFrameTitle()
{
    if (CChildFrame* frame = OwnFrame())
        frame->UpdateTitle();
}

void CView::FollowTabShown()
{
    // Bound with the view as the handler: the binding goes when the view goes.
    CChildFrame* frame = OwnFrame();
    if (frame == nullptr || m_followsTab)
        return;
    m_followsTab = true;
    frame->Bind(wxEVT_ACTIVATE, &CView::OnFrameActivate, this);
}

void CView::OnFrameActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive() && udsat::Lever(this))
        ReloadRows();
}

lagring::Udfald CView::FortaelFirmaVaek()
{
    // Told once: a close that follows finds nothing left to store.
    if (!m_firmaVaek)
        platform::ui::Warning(std::string(lagring::kFirmaVaek) + " " + lagring::kVinduetLukkes);
    return FirmaVaekFortalt();
}

lagring::Udfald CView::FirmaVaekFortalt()
{
    if (!m_firmaVaek)
    {
        m_firmaVaek = true;
        udsat::Kald(this, [this] { CloseFrame(); });
    }
    return lagring::Udfald::Fejlet;
}
