/*
 * Ties a panel to its document and tells the application when the panel is destroyed.
 */
#include "app/ui/CView.h"

#include "app/CLoenDoc.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CViewRegistry.h"

CView::CView(wxWindow* parent, CLoenDoc& doc) : wxPanel(parent, wxID_ANY), m_doc(doc)
{
}

CView::~CView()
{
    // Find can give null; the view then has nobody to tell.
    if (auto* app = CLoenApp::Find())
        app->ForgetView(this);
}

void CView::OnInitialUpdate()
{
    m_seNr = m_doc.GetSeNr();
}

std::string CView::GetTitle()
{
    return DefaultViewTitle(m_viewNumber, m_doc);
}
