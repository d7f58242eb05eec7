#include "payentry/ui/CArkChildFrame.h"
#include "data/ui/CChildFrame.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "data/ui/CView.h"
#include "data/ui/CViewRegistry.h"

#include <algorithm>

namespace sb = switchboard;

namespace
{

/// Asks the frame to close; true when it is gone or going, false when its view stays.
bool CloseFrame(const wxWeakRef<CChildFrame>& frame)
{
    if (frame && !frame->IsClosing())
        frame->Close();
    return !frame || frame->IsClosing();
}

} // namespace

CLoenDoc* CLoenApp::GetActiveDoc()
{
    return m_mainFrame ? &m_doc : nullptr;
}

std::vector<CView*> CLoenApp::GetViews() const
{
    std::vector<CView*> views;
    for (const auto& e : m_views)
        if (e.frame && !e.frame->IsClosing())
            views.push_back(e.view);
    return views;
}

std::vector<sb::OpenView> CLoenApp::Snapshot() const
{
    std::vector<sb::OpenView> views;
    for (CView* v : GetViews())
        views.push_back({v->GetViewNumber(), v->GetSeNr()});
    return views;
}

void CLoenApp::ForgetView(CView* view)
{
    std::erase_if(m_views, [view](const OpenEntry& e) { return e.view == view; });
}

CView* CLoenApp::GetActiveView() const
{
    auto* child = m_mainFrame ? dynamic_cast<CChildFrame*>(m_mainFrame->GetActiveChild())
                              : nullptr;
    return child ? child->GetView() : nullptr;
}

void CLoenApp::OpenView(int n)
{
    RefreshViewFrames();
    if (IsViewOpen(n))
    {
        if (CChildFrame* frame = FrameOf(n))
            frame->Activate();
        return;
    }
    CreateView(n);
}

void CLoenApp::CreateView(int n)
{
    if (!sb::IsViewNumber(n) || !m_mainFrame)
        return;
    // A view that stays (its edits kept by "Annuller") keeps out the view it excludes.
    for (int excluded : sb::Exclusions(n))
        if (!CloseView(excluded))
            return;

    CChildFrame* frame = n == sb::kPayEntrySheet ? new CArkChildFrame(m_mainFrame, n, *this)
                                                 : new CChildFrame(m_mainFrame, n, *this);
    CView* view = MakeView(n, frame->GetViewParent(), m_doc, Kontekst());
    view->SetViewNumber(n);
    m_views.push_back({view, frame});
    m_frames[n] = frame;
    frame->SetView(view);
    frame->Show();
    frame->Activate();
    view->OnInitialUpdate();
    frame->UpdateTitle();
    // The main menu keeps the first tab, where it stays in reach however many are open.
    if (n == sb::kMainMenu)
        m_mainFrame->PutTabFirst(frame);
}

CView* CLoenApp::IsViewOpen(int n) const
{
    if (!sb::IsViewNumber(n))
        return nullptr;
    for (CView* v : GetViews())
        if (v->GetViewNumber() == n)
            return v;
    return nullptr;
}

CChildFrame* CLoenApp::FrameOf(int n)
{
    if (!sb::IsViewNumber(n))
        return nullptr;
    // A slot whose frame is gone is filled again from the open views, so that a second
    // frame of the same number can still be reached.
    if (!m_frames[n] || m_frames[n]->IsClosing())
    {
        m_frames[n] = nullptr;
        RefreshViewFrames();
    }
    return m_frames[n].get();
}

bool CLoenApp::DoCloseView(int n)
{
    return CloseFrame(FrameOf(n));
}

void CLoenApp::RefreshViewFrames()
{
    for (const auto& e : m_views)
    {
        if (!e.frame || e.frame->IsClosing())
            continue;
        const int n = e.view->GetViewNumber();
        if (sb::IsViewNumber(n) && (!m_frames[n] || m_frames[n]->IsClosing()))
            m_frames[n] = e.frame.get();
    }
}

bool CLoenApp::QueryCloseView(CView*)
{
    switch (sb::QueryClose(Snapshot()))
    {
    case sb::CloseAnswer::Allow: return true;
    case sb::CloseAnswer::Refuse: return false;
    case sb::CloseAnswer::AllowAfterMainMenu:
        // The last work screen gives way to the main menu of its company.
        m_doc.SetSeNr(GetViewSeNr(false));
        OpenView(sb::kMainMenu);
        return true;
    }
    return true;
}

std::string CLoenApp::GetViewSeNr(bool includeMainMenu) const
{
    return sb::ViewSeNr(Snapshot(), includeMainMenu);
}

std::string CLoenApp::GetCurrentSeNr() const
{
    std::string marked;
    if (CView* list = IsViewOpen(sb::kCompanyList))
        marked = list->GetMarkedSeNr();
    return sb::CurrentSeNr(Snapshot(), marked);
}

std::optional<std::string> CLoenApp::GetMarkedNavn() const
{
    CView* list = IsViewOpen(sb::kCompanyList);
    if (list == nullptr || !GetViewSeNr(true).empty() || list->GetMarkedSeNr().empty())
        return std::nullopt;
    return list->GetMarkedNavn();
}

bool CLoenApp::CloseFrames(const std::vector<std::size_t>& positions)
{
    // Gather first, each frame once, then close: a close may destroy further views.
    const std::vector<CView*> views = GetViews();
    std::vector<wxWeakRef<CChildFrame>> frames;
    for (std::size_t pos : positions)
    {
        auto it = std::find_if(m_views.begin(), m_views.end(),
                               [&](const OpenEntry& e) { return e.view == views[pos]; });
        if (it == m_views.end() || !it->frame)
            continue;
        if (std::none_of(frames.begin(), frames.end(),
                         [&](const wxWeakRef<CChildFrame>& f) { return f == it->frame; }))
            frames.push_back(it->frame);
    }
    // The first that stays (its edits kept by "Annuller") ends the round: the rest stay too.
    return std::all_of(frames.begin(), frames.end(), CloseFrame);
}

bool CLoenApp::DoCloseCompanyViews(const std::string& seNr, bool includeMainMenu)
{
    RefreshViewFrames();
    return CloseFrames(sb::CompanyViews(Snapshot(), seNr, includeMainMenu));
}

bool CLoenApp::DoCloseAllButCompanyList()
{
    return CloseFrames(sb::AllButCompanyList(Snapshot()));
}

bool CLoenApp::DoCloseWorkViews()
{
    return CloseFrames(sb::WorkViews(Snapshot()));
}

bool CLoenApp::DoCloseViews(const std::vector<int>& numbers)
{
    return CloseFrames(sb::ViewsNumbered(Snapshot(), numbers));
}

void CLoenApp::OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr)
{
    // Screens keyed by a number that no longer exists close; a company whose number stays
    // keeps its open screens.
    // Their edits were stored or dropped before the number changed, so none stays.
    if (oldSeNr != newSeNr)
        (void)CloseCompanyViews(oldSeNr, false);
    for (CView* v : GetViews())
        if (v->GetViewNumber() == sb::kMainMenu || v->GetViewNumber() == sb::kCompanyList)
            v->OnCompanySeNrChanged(oldSeNr, newSeNr);
}

void CLoenApp::OnCompanyChanged(const std::string& seNr)
{
    OnCompanySeNrChanged(seNr, seNr);
}

void CLoenApp::UpdateEmployeeListName(const std::string& cprNr, const std::string& navn)
{
    if (CView* list = IsViewOpen(3))
        list->SetRowName(cprNr, navn);
}

void CLoenApp::UpdateEmployeeListNumber(const std::string& cprNr, const std::string& medarbNr)
{
    if (CView* list = IsViewOpen(3))
        list->SetRowMedarbNr(cprNr, medarbNr);
}
