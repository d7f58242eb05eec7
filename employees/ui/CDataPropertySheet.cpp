#include "employees/ui/CDataPropertySheet.h"

#include "data/ui/WxText.h"
#include "employees/ui/CBesked.h"
#include "data/CMedarbejderData.h"
#include "employees/ui/CDiverse.h"
#include "employees/ui/CFeriefridageDlg.h"
#include "employees/ui/CFritvalgDlg.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CSkattekort.h"
#include "employees/ui/CTFDlg.h"
#include "employees/ui/CTaellevaerk.h"
#include "employees/ui/CStamdata.h"
#include "employees/ui/CeIndkomst.h"
#include "employees/ui/IDataSheetHost.h"
#include "payments/ui/CPension.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

namespace
{

constexpr const char* kCaptions[CDataPropertySheet::kAntalSider] = {
    "&Tillæg og fradrag", "St&amdata", "S&kattekort", "&Løn",
    "S&H, dagpenge",      "P&ension",  "&Besked",     "Tælleværk",
    "eIndkomst",          "Statistik", "Fritvalg",    "Feriefridage"};

CDataPropertySheet::PageFactory& Factory(int index)
{
    static CDataPropertySheet::PageFactory factories[CDataPropertySheet::kAntalSider] = {};
    return factories[index];
}

/// wx reads '&' in a tab caption as a mnemonic marker only on some ports; shown plainly.
wxString TabText(const char* caption)
{
    wxString text = U(caption);
    text.Replace("&", "");
    return text;
}

} // namespace

bool CDataPropertySheet::RegisterPage(int index, PageFactory factory)
{
    if (index < 0 || index >= kAntalSider)
        return false;
    Factory(index) = factory;
    return true;
}

const char* CDataPropertySheet::GetCaption(int index)
{
    return index >= 0 && index < kAntalSider ? kCaptions[index] : "";
}

CDataPropertySheet::CDataPropertySheet(wxWindow* parent, IDataSheetHost* host,
                                       const DataArkKontekst& kontekst, bool several)
    : wxPanel(parent, wxID_ANY), m_host(host), m_several(several)
{
    m_notebook = new wxNotebook(this, wxID_ANY);
    CreatePages(kontekst);
    for (int i = 0; i < kAntalSider; ++i)
    {
        if (!several || i == kBesked)
            m_notebook->AddPage(m_pages[i], TabText(kCaptions[i]));
        else
            m_pages[i]->Hide();
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, wxSizerFlags(1).Expand());
    SetSizer(sizer);

    if (m_host != nullptr && m_host->GetDialogFont() != nullptr)
    {
        m_notebook->SetFont(*m_host->GetDialogFont());
        for (CDataSheetPage* page : m_pages)
            CDataSheetPage::ApplyFont(page, *m_host->GetDialogFont());
    }
    GetStamdata()->SetFradragSkift(
        [this](const std::array<int, 4>& antal) { return GetSkattekort()->SetFradragAntal(antal); });
    GetLoen()->SetLinjeAtpTimer([this] { return GetTF()->GetAtpTimer(); });
    GetStamdata()->SetLoenformSkift(
        [this](int form, int periode) { GetLoen()->ForeslaaTilLoenform(form, periode); });
    GetTaellevaerk()->SetTaellerSum(
        [this](const CTaellevaerkData& taeller) { return GetTF()->GetTaellerVaerdi(taeller); });
    GetStamdata()->SetFerieindkomstSaetter(
        [this](double beloeb) { GetEIndkomst()->SetFerieVaerdi(beloeb); });
    Bind(wxEVT_CHAR_HOOK, &CDataPropertySheet::OnCharHook, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CDataPropertySheet::OnPageChanged, this);
    UpdateBackground();
}

CDataPropertySheet::~CDataPropertySheet() = default;

void CDataPropertySheet::CreatePages(const DataArkKontekst& kontekst)
{
    for (int i = 0; i < kAntalSider; ++i)
    {
        switch (i)
        {
        case kStamdata:
            m_pages[i] = new CStamdata(m_notebook, m_host, kontekst);
            break;
        case kEIndkomst:
            m_pages[i] = new CeIndkomst(m_notebook, m_host, kontekst);
            break;
        case kFeriefridage:
            m_pages[i] = new CFeriefridageDlg(m_notebook, m_host, kontekst);
            break;
        case kLoen:
            m_pages[i] = new CLoenDlg(m_notebook, m_host, kontekst);
            break;
        case kDiverse:
            m_pages[i] = new CDiverse(m_notebook, m_host, kontekst);
            break;
        case kFritvalg:
            m_pages[i] = new CFritvalgDlg(m_notebook, m_host, kontekst);
            break;
        case kBesked:
            m_pages[i] = new CBesked(m_notebook, m_host, kontekst);
            break;
        case kPension:
            m_pages[i] = new CPension(m_notebook, m_host, kontekst);
            break;
        case kSkattekort:
            m_pages[i] = new CSkattekort(m_notebook, m_host, kontekst);
            break;
        case kTillaegFradrag:
            m_pages[i] = new CTFDlg(m_notebook, m_host, kontekst);
            break;
        case kTaellevaerk:
            m_pages[i] = new CTaellevaerk(m_notebook, m_host, kontekst);
            break;
        default:
            // Every other page registers its factory; a missing one is a build fault, and
            // the sheet keeps working with an empty page.
            wxASSERT(Factory(i) != nullptr);
            m_pages[i] = Factory(i) != nullptr ? Factory(i)(m_notebook, m_host, kontekst)
                                               : new CDataSheetPage(m_notebook, m_host, kontekst);
            break;
        }
    }
}

CStamdata* CDataPropertySheet::GetStamdata() const
{
    return static_cast<CStamdata*>(m_pages[kStamdata]);
}

CTFDlg* CDataPropertySheet::GetTF() const
{
    return static_cast<CTFDlg*>(m_pages[kTillaegFradrag]);
}

CTaellevaerk* CDataPropertySheet::GetTaellevaerk() const
{
    return static_cast<CTaellevaerk*>(m_pages[kTaellevaerk]);
}

CSkattekort* CDataPropertySheet::GetSkattekort() const
{
    return static_cast<CSkattekort*>(m_pages[kSkattekort]);
}

CLoenDlg* CDataPropertySheet::GetLoen() const
{
    return static_cast<CLoenDlg*>(m_pages[kLoen]);
}

double CDataPropertySheet::GetAtpTimer() const
{
    return GetLoen()->GetAtpTimer();
}

CDiverse* CDataPropertySheet::GetDiverse() const
{
    return static_cast<CDiverse*>(m_pages[kDiverse]);
}

CFritvalgDlg* CDataPropertySheet::GetFritvalg() const
{
    return static_cast<CFritvalgDlg*>(m_pages[kFritvalg]);
}

CBesked* CDataPropertySheet::GetBesked() const
{
    return static_cast<CBesked*>(m_pages[kBesked]);
}

CeIndkomst* CDataPropertySheet::GetEIndkomst() const
{
    return static_cast<CeIndkomst*>(m_pages[kEIndkomst]);
}

CDataSheetPage* CDataPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < kAntalSider ? m_pages[index] : nullptr;
}

int CDataPropertySheet::GetShownCount() const
{
    return static_cast<int>(m_notebook->GetPageCount());
}

int CDataPropertySheet::GetActiveIndex() const
{
    const int selection = m_notebook->GetSelection();
    if (selection == wxNOT_FOUND)
        return -1;
    wxWindow* page = m_notebook->GetPage(selection);
    for (int i = 0; i < kAntalSider; ++i)
        if (m_pages[i] == page)
            return i;
    return -1;
}

bool CDataPropertySheet::SetActivePage(int index)
{
    CDataSheetPage* page = GetPage(index);
    const int position = page != nullptr ? m_notebook->FindPage(page) : wxNOT_FOUND;
    if (position == wxNOT_FOUND)
        return false;
    if (m_notebook->GetSelection() == position)
        page->OnSetActive();
    else
        m_notebook->SetSelection(position);
    return true;
}

void CDataPropertySheet::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    const int selection = event.GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    if (auto* page = dynamic_cast<CDataSheetPage*>(m_notebook->GetPage(selection)))
        page->OnSetActive();
}

void CDataPropertySheet::FillGroupCombos(const CFirmaSettings* firma)
{
    GetStamdata()->FillGroupCombos(firma);
}

void CDataPropertySheet::LoadPages(const CMedarbejderData& record,
                                   const CMedarbejdereExtraData& extra,
                                   const DataArkRedigering& redigering)
{
    if (m_several)
    {
        GetBesked()->PrepareForSeveral();
        return;
    }
    for (CDataSheetPage* page : m_pages)
    {
        page->ForgetPendingEdit();
        page->LoadPage(record, extra, redigering);
    }
}

void CDataPropertySheet::CommitPendingEdits()
{
    for (CDataSheetPage* page : m_pages)
        page->CommitPendingEdit();
}

bool CDataPropertySheet::HasOwnChanges() const
{
    if (m_several)
        return false;
    for (CDataSheetPage* page : m_pages)
        if (page->HasOwnChanges())
            return true;
    return false;
}

bool CDataPropertySheet::WriteOwn()
{
    if (m_several)
        return true;
    for (CDataSheetPage* page : m_pages)
        if (!page->WriteOwn())
            return false;
    return true;
}

void CDataPropertySheet::OwnStored()
{
    if (!m_several)
        for (CDataSheetPage* page : m_pages)
            page->OwnStored();
}

void CDataPropertySheet::DiscardOwnChanges()
{
    if (!m_several)
        for (CDataSheetPage* page : m_pages)
            page->DiscardOwnChanges();
}

void CDataPropertySheet::SavePages(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    if (m_several)
        return;
    for (int i = kStamdata; i < kAntalSider; ++i)
        if (i != kStatistik)
            m_pages[i]->SavePage(record, extra);
}

std::vector<std::string> CDataPropertySheet::ApplyToEmployees(
    const std::vector<std::string>& cprNumre, const std::string& seNr)
{
    return GetBesked()->ApplyToEmployees(cprNumre, seNr);
}

void CDataPropertySheet::SetCalcContext(const CLoenDlg::CalcContext& context)
{
    GetLoen()->SetCalcContext(context);
    GetStamdata()->SetCalcContext(context);
}

void CDataPropertySheet::RefreshComputed(CMedarbejderData& scratch,
                                         CMedarbejdereExtraData& extra, CLoenBeregner* beregner,
                                         CTillaegFradragTabel* tabel,
                                         const std::vector<CTillaegFradragData>* linjer)
{
    if (m_several)
        return;
    if (beregner == nullptr)
    {
        GetDiverse()->Recalculate(&scratch, nullptr, nullptr);
        GetFritvalg()->Recalculate(&scratch, nullptr, nullptr);
        return;
    }
    SavePages(scratch, extra);
    GetDiverse()->Recalculate(&scratch, beregner, linjer);
    GetFritvalg()->Recalculate(&scratch, beregner, linjer);
    SetCalcContext({&scratch, beregner, tabel, linjer});
}

void CDataPropertySheet::UpdateBackground()
{
    const bool red = !m_several && m_host != nullptr && m_host->IsAfterDispositionDate();
    const wxColour colour = red ? wxColour(200, 0, 0) : wxNullColour;
    SetBackgroundColour(colour);
    for (CDataSheetPage* page : m_pages)
        page->SetBackgroundColour(colour);
    Refresh();
}

void CDataPropertySheet::OnCharHook(wxKeyEvent& event)
{
    if (!CDataSheetPage::PreTranslateKey(event, m_host, m_several))
        event.Skip();
}
