#include "payentry/ui/CArkView.h"

#include "data/CSettings.h"
#include "payentry/ui/CArkChildFrame.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CViewRegistry.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "employees/CTFTekstListe.h"
#include "employees/ui/CGenbrugTFDlg.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkOverskriftView.h"

#include <wx/sizer.h>
#include <wx/splitter.h>

namespace
{
const bool kRegistered = RegisterView<CArkView>(19);
} // namespace

CArkView::CArkView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_lande(&kontekst.switchboard.GetLandeListe()), m_model(kontekst.db, kontekst.settings)
{
    (void)kRegistered;
    m_canvas = new CArkCanvas(this, m_model);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    // The heading pane stands over the sheet in the frame's splitter.
    m_heading = new CArkOverskriftView(parent, *this);
    if (auto* splitter = dynamic_cast<wxSplitterWindow*>(parent))
    {
        splitter->SetMinimumPaneSize(10);
        splitter->SetSashGravity(0.0);
        splitter->SplitHorizontally(m_heading, this, 88);
    }
    m_canvas->SetScrollListener([this](int x) { m_heading->SetScrollX(x); });
    m_canvas->SetArchiveChooser([this](const std::string& seNr, const std::string& cprNr) {
        return ChooseArchivedLine(seNr, cprNr);
    });
}

int CArkView::ChooseArchivedLine(const std::string& seNr, const std::string& cprNr)
{
    int kode = 1;
    int id = -1;
    ISwitchboard& switchboard = Switchboard();
    CGenbrugTFDlg dlg(kode, id, seNr, cprNr, m_db, m_settings, switchboard.GetTFTekster(),
                      [&switchboard] { switchboard.SaveSettings(); }, this);
    dlg.ShowModal();
    return kode == -1 ? -1 : id;
}

CArkView::~CArkView()
{
    if (m_frame)
        m_frame->Unbind(wxEVT_ACTIVATE, &CArkView::OnFrameActivate, this);
    // The sheet's windows refer to the model, which dies with this object.
    DestroyChildren();
}

void CArkView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Leaving the window commits the row, as moving to another row does.
    if (CChildFrame* frame = OwnFrame())
    {
        m_frame = frame;
        frame->Bind(wxEVT_ACTIVATE, &CArkView::OnFrameActivate, this);
    }
    m_model.SetSeNr(m_seNr);
    m_model.Valg() = {m_settings->arkFelter, m_settings->iArkSortering,
                      m_settings->bArkTillaegFradrag};
    Reload();
}

void CArkView::OnFrameActivate(wxActivateEvent& event)
{
    event.Skip();
    // A row that could not be stored stays as it is shown, as when moving to another row.
    if (!event.GetActive() && m_model.CommitTypedRow())
        m_model.RepaintRow();
}

std::string CArkView::GetTitle()
{
    if (m_title.empty())
        m_title = "Løn-indtastning - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CArkView::Reload()
{
    m_model.LoadSheet();
    RecalcRows();
    m_heading->Refresh();
}

void CArkView::RecalcRows()
{
    auto* splitter = dynamic_cast<wxSplitterWindow*>(GetParent());
    auto* frame = splitter ? dynamic_cast<CArkChildFrame*>(splitter->GetParent()) : nullptr;
    if (frame)
        frame->SetHeadingLines(m_model.Valg().linjer);
}

std::string CArkView::CommitForPayslip()
{
    const int row = m_model.GetCurrentRow();
    if (row < 0 || row >= m_model.GetRowCount())
        return {};
    // A payslip of what is stored while a cell shows something else would mislead: a text
    // the cell refuses, or a row that could not be stored, keeps the sheet as it is.
    if (!m_model.CommitTypedRow())
        return {};
    m_model.RepaintRow();
    return m_model.CprNumre()[row];
}

void CArkView::StoreChoice()
{
    const ArkValg& valg = m_model.Valg();
    if (valg.felter == m_settings->arkFelter && valg.sortering == m_settings->iArkSortering
        && valg.linjer == m_settings->bArkTillaegFradrag)
        return;
    m_settings->arkFelter = valg.felter;
    m_settings->iArkSortering = valg.sortering;
    m_settings->bArkTillaegFradrag = valg.linjer;
    Switchboard().SaveSettings();
}
