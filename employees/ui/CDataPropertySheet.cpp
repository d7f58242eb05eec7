#include "employees/ui/CDataPropertySheet.h"

#include "data/ui/Udsat.h"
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
    DataArkKontekst senere = kontekst;
    senere.deferBuild = true;
    CreatePages(senere);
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
        m_notebook->SetFont(*m_host->GetDialogFont());
    // The links between pages are set on the page objects, built or not; each one builds
    // the page it reaches when it is used.
    auto* stamdata = static_cast<CStamdata*>(m_pages[kStamdata]);
    stamdata->SetFradragSkift([this](const std::array<int, 4>& antal) {
        return GetSkattekort()->SetFradragAntal(antal);
    });
    static_cast<CLoenDlg*>(m_pages[kLoen])->SetLinjeAtpTimer([this] {
        return GetTF()->GetAtpTimer();
    });
    stamdata->SetLoenformSkift(
        [this](int form, int periode) { GetLoen()->ForeslaaTilLoenform(form, periode); });
    static_cast<CTaellevaerk*>(m_pages[kTaellevaerk])->SetTaellerSum(
        [this](const CTaellevaerkData& taeller) { return GetTF()->GetTaellerVaerdi(taeller); });
    stamdata->SetFerieindkomstSaetter(
        [this](double beloeb) { GetEIndkomst()->SetFerieVaerdi(beloeb); });
    Bind(wxEVT_CHAR_HOOK, &CDataPropertySheet::OnCharHook, this);
    // The hidden pages are built while idle, until the sheet's screen is closing.
    udsat::Tomgang(this, [this](wxIdleEvent& event) { OnIdle(event); });
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CDataPropertySheet::OnPageChanged, this);
    UpdateBackground();
    // The shown page is built at once; the others when first needed, or while idle.
    BuildPage(several ? kBesked : kTillaegFradrag, false);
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

CDataSheetPage* CDataPropertySheet::Built(int index) const
{
    if (!m_pages[index]->IsBuilt())
        // Building is the page's late construction: the sheet stays the same to its users.
        const_cast<CDataPropertySheet*>(this)->BuildPage(index, true);
    return m_pages[index];
}

bool CDataPropertySheet::IsBuilt(int index) const
{
    return index >= 0 && index < kAntalSider && m_pages[index]->IsBuilt();
}

void CDataPropertySheet::BuildPage(int index, bool calculate)
{
    CDataSheetPage* page = m_pages[index];
    if (page->IsBuilt())
        return;
    page->Build();
    if (m_host != nullptr && m_host->GetDialogFont() != nullptr)
        CDataSheetPage::ApplyFont(page, *m_host->GetDialogFont());
    if (index == kStamdata && m_firmaSat)
        static_cast<CStamdata*>(page)->FillGroupCombos(m_firma);
    if (m_indlaesning && !m_several)
        page->LoadPage(m_indlaesning->record, m_indlaesning->extra, m_indlaesning->redigering);
    if (calculate && m_beregning && !m_several)
    {
        CMedarbejdereExtraData extra = m_beregning->extra;
        Compute(*m_beregning->scratch, extra, m_beregning->beregner, m_beregning->tabel,
                m_beregning->linjer);
    }
    page->Layout();
}

void CDataPropertySheet::BuildAllPages()
{
    bool built = false;
    for (int i = 0; i < kAntalSider; ++i)
        if (!m_pages[i]->IsBuilt())
        {
            BuildPage(i, false);
            built = true;
        }
    // One calculation with every page, as the last one would have been.
    if (built && m_beregning && !m_several)
    {
        CMedarbejdereExtraData extra = m_beregning->extra;
        Compute(*m_beregning->scratch, extra, m_beregning->beregner, m_beregning->tabel,
                m_beregning->linjer);
    }
}

void CDataPropertySheet::OnIdle(wxIdleEvent& event)
{
    // One page per idle turn, so that the keyboard and the screen are served in between.
    // In several mode the hidden pages are never shown and wait until asked for.
    for (int i = 0; i < kAntalSider; ++i)
        if (!m_pages[i]->IsBuilt() && (!m_several || i == kBesked))
        {
            BuildPage(i, true);
            event.RequestMore();
            return;
        }
}

CStamdata* CDataPropertySheet::GetStamdata() const
{
    return static_cast<CStamdata*>(Built(kStamdata));
}

CTFDlg* CDataPropertySheet::GetTF() const
{
    return static_cast<CTFDlg*>(Built(kTillaegFradrag));
}

CTaellevaerk* CDataPropertySheet::GetTaellevaerk() const
{
    return static_cast<CTaellevaerk*>(Built(kTaellevaerk));
}

CSkattekort* CDataPropertySheet::GetSkattekort() const
{
    return static_cast<CSkattekort*>(Built(kSkattekort));
}

CLoenDlg* CDataPropertySheet::GetLoen() const
{
    return static_cast<CLoenDlg*>(Built(kLoen));
}

double CDataPropertySheet::GetAtpTimer() const
{
    return GetLoen()->GetAtpTimer();
}

CDiverse* CDataPropertySheet::GetDiverse() const
{
    return static_cast<CDiverse*>(Built(kDiverse));
}

CFritvalgDlg* CDataPropertySheet::GetFritvalg() const
{
    return static_cast<CFritvalgDlg*>(Built(kFritvalg));
}

CBesked* CDataPropertySheet::GetBesked() const
{
    return static_cast<CBesked*>(Built(kBesked));
}

CeIndkomst* CDataPropertySheet::GetEIndkomst() const
{
    return static_cast<CeIndkomst*>(Built(kEIndkomst));
}

CDataSheetPage* CDataPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < kAntalSider ? Built(index) : nullptr;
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
    for (int i = 0; i < kAntalSider; ++i)
        if (m_pages[i] == m_notebook->GetPage(selection))
            Built(i)->OnSetActive();
}

void CDataPropertySheet::FillGroupCombos(const CFirmaSettings* firma)
{
    // A master-data page built later gets the lists when it is built.
    m_firma = firma;
    m_firmaSat = true;
    if (m_pages[kStamdata]->IsBuilt())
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
    // Pages not built yet are filled from this when they are built; a new load waits for its
    // own calculation.
    m_indlaesning = Indlaesning{record, extra, redigering};
    m_beregning.reset();
    for (CDataSheetPage* page : m_pages)
    {
        page->ForgetPendingEdit();
        if (page->IsBuilt())
            page->LoadPage(record, extra, redigering);
    }
}

void CDataPropertySheet::LoadRecordPages(const CMedarbejderData& record,
                                         const CMedarbejdereExtraData& extra,
                                         const DataArkRedigering& redigering)
{
    if (m_several)
        return;
    // A page built later is filled from this; the pages with rows of their own read them
    // when they load, and would drop what the user typed in them.
    m_indlaesning = Indlaesning{record, extra, redigering};
    m_beregning.reset();
    for (int i = 0; i < kAntalSider; ++i)
    {
        if (i == kTillaegFradrag || i == kTaellevaerk || i == kStatistik)
            continue;
        m_pages[i]->ForgetPendingEdit();
        if (m_pages[i]->IsBuilt())
            m_pages[i]->LoadPage(record, extra, redigering);
    }
}

void CDataPropertySheet::CommitPendingEdits()
{
    // Only a built page can hold an edit.
    for (CDataSheetPage* page : m_pages)
        if (page->IsBuilt())
            page->CommitPendingEdit();
}

bool CDataPropertySheet::HasOwnChanges() const
{
    if (m_several)
        return false;
    // Whether a page has rows to write can depend on the loaded period alone (the
    // statistics row of a new period): after a load every page is asked, as built. A page
    // never built nor loaded has nothing.
    if (m_indlaesning)
        const_cast<CDataPropertySheet*>(this)->BuildAllPages();
    for (CDataSheetPage* page : m_pages)
        if (page->IsBuilt() && page->HasOwnChanges())
            return true;
    return false;
}

std::optional<std::pair<int, std::string>> CDataPropertySheet::OwnChangesMissing() const
{
    if (m_several)
        return std::nullopt;
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i)
        if (m_pages[i]->IsBuilt())
            if (std::string mangler = m_pages[i]->OwnChangesMissing(); !mangler.empty())
                return std::make_pair(i, std::move(mangler));
    return std::nullopt;
}

bool CDataPropertySheet::WriteOwn()
{
    if (m_several)
        return true;
    if (m_indlaesning)
        BuildAllPages();
    for (CDataSheetPage* page : m_pages)
        if (page->IsBuilt() && !page->WriteOwn())
            return false;
    return true;
}

void CDataPropertySheet::OwnStored()
{
    if (!m_several)
        for (CDataSheetPage* page : m_pages)
            if (page->IsBuilt())
                page->OwnStored();
}

void CDataPropertySheet::DiscardOwnChanges()
{
    // A page not built has no changes of its own.
    if (!m_several)
        for (CDataSheetPage* page : m_pages)
            if (page->IsBuilt())
                page->DiscardOwnChanges();
}

void CDataPropertySheet::SavePages(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    if (m_several)
        return;
    // Pages also store what follows from other pages (the pay page's ATP hours from the
    // lines): every page takes part, as built.
    BuildAllPages();
    SaveBuiltPages(record, extra);
}

void CDataPropertySheet::SaveBuiltPages(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    for (int i = kStamdata; i < kAntalSider; ++i)
        if (i != kStatistik && m_pages[i]->IsBuilt())
            m_pages[i]->SavePage(record, extra);
}

std::vector<std::string> CDataPropertySheet::ApplyToEmployees(
    std::vector<VistAnsat>& ansatte, const std::string& seNr)
{
    return GetBesked()->ApplyToEmployees(ansatte, seNr);
}

void CDataPropertySheet::SetCalcContext(const CLoenDlg::CalcContext& context)
{
    // Kept by the page objects, built or not.
    static_cast<CLoenDlg*>(m_pages[kLoen])->SetCalcContext(context);
    static_cast<CStamdata*>(m_pages[kStamdata])->SetCalcContext(context);
}

void CDataPropertySheet::RefreshComputed(CMedarbejderData& scratch,
                                         CMedarbejdereExtraData& extra, data::services::ILoenBeregning* beregner,
                                         CTillaegFradragTabel* tabel,
                                         const std::vector<CTillaegFradragData>* linjer)
{
    if (m_several)
        return;
    m_beregning = Beregning{&scratch, extra, beregner, tabel, linjer};
    Compute(scratch, extra, beregner, tabel, linjer);
}

void CDataPropertySheet::Compute(CMedarbejderData& scratch, CMedarbejdereExtraData& extra,
                                 data::services::ILoenBeregning* beregner, CTillaegFradragTabel* tabel,
                                 const std::vector<CTillaegFradragData>* linjer)
{
    auto* diverse = static_cast<CDiverse*>(m_pages[kDiverse]);
    auto* fritvalg = static_cast<CFritvalgDlg*>(m_pages[kFritvalg]);
    if (beregner == nullptr)
    {
        if (diverse->IsBuilt())
            diverse->Recalculate(&scratch, nullptr, nullptr);
        if (fritvalg->IsBuilt())
            fritvalg->Recalculate(&scratch, nullptr, nullptr);
        return;
    }
    SaveBuiltPages(scratch, extra);
    if (diverse->IsBuilt())
        diverse->Recalculate(&scratch, beregner, linjer);
    if (fritvalg->IsBuilt())
        fritvalg->Recalculate(&scratch, beregner, linjer);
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
