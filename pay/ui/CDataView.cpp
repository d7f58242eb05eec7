#include "pay/ui/CDataView.h"
#include "data/ui/Udsat.h"

#include "data/CFirmaSettings.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/Numre.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CommandIds.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/CSorteretVaelger.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "data/ui/CFeltKontrol.h"
#include "data/ui/CGemmerVindue.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CSkattekort.h"
#include "employees/ui/CTFDlg.h"
#include "employees/ui/CTaellevaerk.h"
#include "employees/ui/CeIndkomst.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/CLoenBeregner.h"
#include "payslips/CLoensedelUdskrift.h"
#include "payslips/CMailLoensedler.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"
#include "pay/AfslutPeriode.h"
#include "pay/CAendringsliste.h"
#include "pay/LoenAdvarsler.h"
#include "pay/CLoenperiode.h"
#include "pay/CPeriodeFjern.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/ui/CLoenperiodeDlg.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <tuple>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;
using platform::CDateTime;

namespace
{
const bool kRegistered = RegisterView<CDataView>(4);

std::string VisDato(const CDateTime& d, const char* ingen)
{
    return d.GetOleDate() != 0 ? SkaermDato(d) : std::string(ingen);
}

int FindString(CSorteretVaelger* choice, const std::string& text)
{
    return choice->FindString(U(text), true);
}
} // namespace

/// The pages and the selectors as the period store sees them.
class CDataView::CLagerSkaerm final : public IPeriodeSkaerm
{
public:
    explicit CLagerSkaerm(CDataView& view) : m_view(view) {}

    void CommitPendingEdits() override { Sheet().CommitPendingEdits(); }
    bool FelterGodkendt() override { return feltkontrol::KontrollerFelter(&Sheet()); }
    std::optional<Mangler> OwnChangesMissing() override
    {
        const auto mangler = Sheet().OwnChangesMissing();
        if (!mangler)
            return std::nullopt;
        return Mangler{mangler->first, CDataPropertySheet::GetCaption(mangler->first),
                       mangler->second};
    }
    void ShowPage(int side) override { Sheet().SetActivePage(side); }
    void DiscardPageOwnChanges(int side) override
    {
        Sheet().GetPage(side)->DiscardOwnChanges();
    }
    void DiscardOwnChanges() override { Sheet().DiscardOwnChanges(); }
    bool HasOwnChanges() override { return Sheet().HasOwnChanges(); }
    bool WriteOwn() override { return Sheet().WriteOwn(); }
    void OwnStored() override { Sheet().OwnStored(); }
    void ApplyToEmployees() override
    {
        Sheet().ApplyToEmployees(m_view.m_visteValgte, m_view.m_seNr);
    }
    SideAendringer SavePages(CMedarbejderData& record, CMedarbejdereExtraData& extra) override
    {
        SideAendringer aendret;
        aendret.linjer = Sheet().GetTF()->CommitEditedLine();
        aendret.skattekort = Sheet().GetSkattekort()->IsTaxCardChanged();
        aendret.statistik = Sheet().HasOwnChanges();
        aendret.taeller = Sheet().GetTaellevaerk()->HasChanges();
        Sheet().SavePages(record, extra);
        return aendret;
    }
    bool WritePageRows() override
    {
        return Sheet().GetTF()->WriteLines() && Sheet().GetTaellevaerk()->SaveToRecord()
               && Sheet().WriteOwn();
    }
    void PageRowsStored() override
    {
        Sheet().GetTF()->LinesStored();
        Sheet().OwnStored();
        Sheet().GetSkattekort()->ResetTaxCardChanged();
    }
    void ShowName(const std::string& cprNr, const std::string& navn) override
    {
        m_view.ShowName(cprNr, navn);
    }
    void ShowEmployeeNumber(const std::string& cprNr, const std::string& medarbnr) override
    {
        m_view.Switchboard().UpdateEmployeeListNumber(cprNr, medarbnr);
    }
    void ReloadEmployee() override { m_view.ReloadEmployee(); }
    void ShowEdited(const CMedarbejderData& record, const CMedarbejdereExtraData& extra) override
    {
        m_view.ShowEdited(record, extra);
    }

private:
    CDataPropertySheet& Sheet() { return *m_view.m_sheet; }

    CDataView& m_view;
};

CDataView::CDataView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst,
                     IPeriodeDialoger* dialoger)
    : CView(parent, doc, kontekst),
      m_db(kontekst.db),
      m_settings(&kontekst.settings),
      m_lande(&kontekst.switchboard.GetLandeListe()),
      m_egneDialoger(dialoger == nullptr
                         ? std::make_unique<CWxPeriodeDialoger>(kontekst.db, kontekst.settings)
                         : nullptr),
      m_dialoger(dialoger != nullptr ? dialoger : m_egneDialoger.get()),
      m_visning(kontekst.db, kontekst.settings),
      m_lagerSkaerm(std::make_unique<CLagerSkaerm>(*this)),
      m_lager(*kontekst.db, kontekst.settings, m_visning, *m_lagerSkaerm),
      m_note(std::make_unique<CGemmerVindue>())
{
    (void)kRegistered;
    CreateControls();
    m_skaerm.vaelgPdfFil = [this]() -> std::optional<std::string> {
        GemFilValg valg;
        valg.titel = "Gem lønsedlen som PDF";
        valg.forslag = CLoensedelUdskrift::PdfFilNavn(Vist());
        if (valg.forslag.empty())
            valg.forslag = "Lønseddel.pdf";
        valg.endelse = ".pdf";
        valg.filter = "PDF fil (*.pdf)|*.pdf|Alle filer (*.*)|*.*";
        const std::optional<std::filesystem::path> path = AskSaveFile(this, valg);
        return path ? std::optional<std::string>(path->string()) : std::nullopt;
    };
    m_skaerm.visNote = [this](const std::string& tekst) { m_note->Show(tekst); };
    m_skaerm.lukNote = [this](int milliseconds) { m_note->Close(milliseconds); };
}

CDataView::~CDataView() = default;

wxButton* CDataView::GetButton(int id) const
{
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void CDataView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> periodeKnapper[] = {{ID_START, "&Start ny lønperiode"},
                                                          {ID_FJERN, "&Fjern ny lønperiode"},
                                                          {ID_AFSLUT, "&Afslut lønperiode"}};
    for (const auto& [id, label] : periodeKnapper)
        venstre->Add(new wxButton(this, id, U(label)),
                     wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    auto* loenafregning = new wxStaticBoxSizer(wxVERTICAL, this, U("Lønafregning"));
    const std::pair<int, const char*> udskrift[] = {{ID_MAIL, "Mail lønafregning"},
                                                    {ID_PDF, "&Gem som PDF"},
                                                    {ID_UDSKRIV, "&Udskriv lønafregning"},
                                                    {ID_VIS, "&Vis lønafregning"}};
    for (const auto& [id, label] : udskrift)
    {
        auto* knap = new wxButton(loenafregning->GetStaticBox(), id, U(label));
        loenafregning->Add(knap, wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
        knap->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            if (id == ID_MAIL)
                OnMailLoenafregning();
            else if (id == ID_PDF)
                OnGemSomPdf();
            else
                PrintPayslip(id == ID_UDSKRIV);
        });
    }
    venstre->Add(loenafregning, wxSizerFlags().Expand().Border(wxBOTTOM, gap));

    venstre->Add(new wxStaticText(this, wxID_ANY, U("&Cpr-nr            F2 forrige / F3 næste")));
    // Read-only combo boxes: unlike a plain choice they drop down on F4 and tell when the
    // list closed without a choice. The employee lists are virtual: a company may have
    // thousands of employees.
    m_cpr = new CSorteretVaelger(this, ID_CPR, wxSize(FromDIP(200), -1));
    venstre->Add(m_cpr, wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    venstre->Add(new wxStaticText(this, wxID_ANY, U("&Navn  F4 liste/ F5 forrige/ F6 næste")));
    m_navn = new CSorteretVaelger(this, ID_NAVN, wxSize(FromDIP(200), -1));
    venstre->Add(m_navn, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    venstre->Add(new wxStaticText(this, wxID_ANY, U("Periodens startdato")));
    m_start = new CTekstFelt(this, ID_START_DATO, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                             wxDefaultSize, wxTE_READONLY);
    venstre->Add(m_start, wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    venstre->Add(new wxStaticText(this, wxID_ANY, U("&Periodens slutdato")));
    m_periode = new wxComboBox(this, ID_PERIODE, wxString(), wxDefaultPosition, wxDefaultSize,
                               0, nullptr, wxCB_READONLY);
    venstre->Add(m_periode, wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    venstre->Add(new wxButton(this, ID_AENDR_DATOER, U("&Ændr\nperiodens\ndatoer")),
                 wxSizerFlags().Border(wxBOTTOM, gap / 2));
    venstre->Add(new wxStaticText(this, wxID_ANY, U("Dispositionsdato")));
    m_disp = new CTekstFelt(this, ID_DISP_DATO, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                            wxDefaultSize, wxTE_READONLY);
    venstre->Add(m_disp, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    auto* laasOp = new wxButton(this, ID_LAAS_OP, U("---->\n---->\n\nLÅS\nOP\n\n---->\n---->"));
    laasOp->Hide();
    venstre->Add(laasOp);
    main->Add(venstre, wxSizerFlags().Border(wxALL, gap));
    SetSizer(main);

    GetButton(ID_START)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartNyLoenperiode(); });
    GetButton(ID_FJERN)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFjernNyLoenperiode(); });
    GetButton(ID_AFSLUT)->Bind(wxEVT_BUTTON,
                               [this](wxCommandEvent&) { OnAfslutGenaabenPeriode(); });
    GetButton(ID_AENDR_DATOER)
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangePeriodDates(); });
    laasOp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLaasOp(); });
    m_cpr->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        if (m_several)
            m_cpr->SetSelection(0);
        else if (SelectedCpr() != m_lager.Gemt().cpr_nr)
            SelectCpr(SelectedCpr());
    });
    m_navn->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        if (m_several)
        {
            m_navn->SetSelection(0);
            return;
        }
        const std::string navn = m_navn->GetStringSelection().utf8_string();
        for (const auto& [cpr, n] : m_medarbejdere)
            if (n == navn)
            {
                if (cpr != m_lager.Gemt().cpr_nr)
                    SelectCpr(cpr);
                return;
            }
    });
    m_periode->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        SelectPeriode(m_periode->GetSelection());
    });
    for (wxWindow* selector : {static_cast<wxWindow*>(m_cpr), static_cast<wxWindow*>(m_navn),
                               static_cast<wxWindow*>(m_periode)})
        selector->Bind(wxEVT_COMBOBOX_CLOSEUP, [this, selector](wxCommandEvent& e) {
            e.Skip();
            // A choice is handled before this runs; only a cancelled list is set back.
            udsat::Kald(this, [this, id = selector->GetId()] { RestoreSelection(id); });
        });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.AltDown() && !m_several && HandleAltKey(e.GetKeyCode()))
            return;
        e.Skip();
    });
}

void CDataView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_valgte = GetDocument().ValgteMedarbejdere();
    m_medarbejdere = m_visning.Medarbejdere(m_seNr);
    if (m_valgte.empty() && !m_medarbejdere.empty())
        m_valgte.push_back(m_medarbejdere.front().first);
    // No employee to show (none chosen, or one chosen who is not current and active while no
    // other is): the view's frame closes once the opening has returned.
    if (m_valgte.empty() || (m_valgte.size() == 1 && m_medarbejdere.empty()))
    {
        udsat::Kald(this, [this] { CloseFrame(); });
        return;
    }
    m_several = m_valgte.size() > 1;
    m_lager.SetFlere(m_several);

    DataArkKontekst kontekst;
    kontekst.database = m_db;
    kontekst.settings = m_settings;
    kontekst.unsavedChanges = m_lager.UgemteAendringer();
    kontekst.lande = m_lande;
    kontekst.switchboard = &Switchboard();
    m_sheet = new CDataPropertySheet(this, this, kontekst, m_several);
    GetSizer()->Add(m_sheet, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(6)));
    m_sheet->FillGroupCombos(m_settings->FindFirma(m_seNr));

    if (m_several)
    {
        for (int id : {ID_FJERN, ID_AFSLUT, ID_VIS, ID_MAIL, ID_AENDR_DATOER, ID_START, ID_PDF})
            GetButton(id)->Hide();
        FillSeveral();
        m_lager.SetAktuelVist(true);
        m_sheet->LoadPages(CMedarbejderData(), CMedarbejdereExtraData(), {});
        Layout();
        return;
    }

    std::vector<std::string> cprNumre;
    std::vector<std::string> navne;
    cprNumre.reserve(m_medarbejdere.size());
    navne.reserve(m_medarbejdere.size());
    for (const auto& [cpr, navn] : m_medarbejdere)
    {
        cprNumre.push_back(numre::FormatCprNr(cpr));
        navne.push_back(navn);
    }
    m_cpr->Fill(std::move(cprNumre));
    m_navn->Fill(std::move(navne));
    const std::string valgt =
        std::any_of(m_medarbejdere.begin(), m_medarbejdere.end(),
                    [&](const auto& m) { return m.first == m_valgte.front(); })
            ? m_valgte.front()
            : m_medarbejdere.empty() ? m_valgte.front() : m_medarbejdere.front().first;
    SelectCpr(valgt);
    if (Vist().cpr_nr.empty())
        return;
    if (Vist().startdato.GetOleDate() == 0 && Vist().a_indkomst_til_dato_sidste_periode == 0)
        m_sheet->SetActivePage(CDataPropertySheet::kStamdata);
    Layout();
}

void CDataView::FillSeveral()
{
    const std::string antal =
        platform::text::Format(" %d medarbejdere:", static_cast<int>(m_valgte.size()));
    // The count's leading blank sorts it before every CPR number and name: entry 0.
    std::vector<std::string> cprNumre{antal};
    std::vector<std::string> navne{antal};
    const CLoenVisning::FlereMedarbejdere flere = m_visning.LaesFlere(m_seNr, m_valgte);
    m_visteValgte = flere.viste;
    for (const auto& [cpr, navn] : flere.medarbejdere)
    {
        cprNumre.push_back(numre::FormatCprNr(cpr));
        navne.push_back(navn);
    }
    m_cpr->Fill(std::move(cprNumre));
    m_navn->Fill(std::move(navne));
    m_start->ChangeValue(U(flere.start));
    m_disp->ChangeValue(U(flere.disp));
    m_periode->Append(U(flere.komplet ? flere.slut : std::string(CLoenVisning::kIngenSlutdato)));
    m_periode->SetSelection(0);
    m_periodeTekst = m_periode->GetString(0).utf8_string();
    GetButton(ID_UDSKRIV)->Enable(m_periodeTekst != CLoenVisning::kIngenSlutdato);
    m_cpr->SetSelection(0);
    m_navn->SetSelection(0);
    m_periode->Disable();
    m_cprPos = m_navnPos = m_periodePos = 0;
}

void CDataView::RestoreSelection(int id)
{
    const std::tuple<int, wxItemContainer*, int> selectors[] = {
        {ID_CPR, m_cpr, m_cprPos}, {ID_NAVN, m_navn, m_navnPos}, {ID_PERIODE, m_periode, m_periodePos}};
    for (const auto& [selectorId, selector, pos] : selectors)
        if (selectorId == id && pos < static_cast<int>(selector->GetCount())
            && selector->GetSelection() != pos)
            selector->SetSelection(pos);
}

std::string CDataView::SelectedCpr() const
{
    return numre::UnformatCprNr(m_cpr->GetStringSelection().utf8_string());
}

void CDataView::SelectCpr(const std::string& cprNr)
{
    ShowChoice(cprNr);
    // A failed choice keeps the employee shown. With none shown yet (the view opening on an
    // employee who cannot be read), the view has nothing to show and closes.
    if (!SelectEmployee(true) && Vist().cpr_nr.empty())
        udsat::Kald(this, [this] { CloseFrame(); });
}

void CDataView::ShowChoice(const std::string& cprNr)
{
    m_cpr->SetSelection(FindString(m_cpr, numre::FormatCprNr(cprNr)));
    for (const auto& [cpr, navn] : m_medarbejdere)
        if (cpr == cprNr)
        {
            m_navn->SetSelection(FindString(m_navn, navn));
            break;
        }
}

void CDataView::SelectPeriode(int index)
{
    if (index < 0)
        return;
    const std::string tekst = m_periode->GetString(static_cast<unsigned>(index)).utf8_string();
    if (tekst.size() <= 6 || tekst.rfind("Ingen", 0) == 0)
        return;
    const CDateTime slut = m_lager.Gemt().slutdato;
    if (tekst == VisDato(slut, "") || (tekst == CLoenVisning::kMellemPerioder
                                       && slut.GetOleDate() == 0 && m_lager.Gemt().nyeste))
        return;
    // A period that cannot be read has been told, and the selector is back on the one shown:
    // nothing is left to do either way.
    (void)SelectEmployee(false);
}

void CDataView::FillPeriodChoice(const std::vector<std::string>& perioder)
{
    m_periode->Clear();
    for (const std::string& tekst : perioder)
        m_periode->Append(U(tekst));
    m_periodeTekst = m_periode->GetString(0).utf8_string();
    m_periode->SetSelection(0);
}

void CDataView::ShowSelectionOfShown()
{
    for (const int id : {ID_CPR, ID_NAVN, ID_PERIODE})
        RestoreSelection(id);
}

bool CDataView::SelectEmployee(bool newPeriodList)
{
    if (m_cpr->GetSelection() == wxNOT_FOUND || m_several)
        return true;
    // The choice is taken before the store: while its question is on the screen, a
    // selector's closed list sets the selector back to what is shown.
    const std::string cpr = SelectedCpr();
    const wxString periode = m_periode->GetStringSelection();
    // Not Store: a change of employee reads its own row afterwards, so a store another
    // workstation refused shows nothing again first.
    if (m_sheet != nullptr && !m_lager.GemFoerSkift())
    {
        // The edits stay shown: the selectors go back to the employee and period shown.
        ShowSelectionOfShown();
        return false;
    }
    // The choice is read with the selectors on what the pages show: a period that cannot be
    // read (told, with the cause) leaves the employee and period shown, on the pages and in
    // the selectors, and a choice takes the selectors only once it is read.
    ShowSelectionOfShown();
    std::optional<std::vector<std::string>> perioder;
    VistePerioder viste;
    std::string tekst = periode.utf8_string();
    if (newPeriodList)
    {
        perioder = m_visning.Perioder(m_seNr, cpr, &viste);
        tekst = perioder ? perioder->front() : std::string();
    }
    if ((newPeriodList && !perioder) || !m_lager.LaesPeriode(m_seNr, cpr, tekst))
    {
        // Deleted by another copy (told): shown no more, whether chosen or shown.
        if (m_visning.AnsatVaek())
        {
            FjernVistAnsat(cpr);
            return false;
        }
        // The period is gone (told): the employee's periods as stored now are shown, and
        // the command that read it does nothing.
        if (!newPeriodList && m_visning.PeriodeVaek())
        {
            (void)SelectEmployee(true);
            return false;
        }
        // Shown again after a change, the period as it was before may no longer be stored:
        // the pages keep it, locked, until it can be read.
        if (VistForaeldet())
            m_sheet->LoadPages(Vist(), m_lager.Extra(), {});
        return false;
    }
    ShowChoice(cpr);
    if (newPeriodList)
    {
        FillPeriodChoice(*perioder);
        m_vistePerioder = viste;
    }
    else
        m_periode->SetStringSelection(periode);
    m_scratch = Vist();
    m_valgte.front() = Vist().cpr_nr;
    const bool mellem = tekst == CLoenVisning::kMellemPerioder;
    m_start->ChangeValue(U(mellem ? tekst : VisDato(Vist().startdato, "Ingen startdato")));
    m_disp->ChangeValue(U(mellem ? tekst : VisDato(Vist().dispdato, "Ingen dispositionsdato")));
    // The current row as read is what the selector and the employee list name.
    if (Vist().nyeste)
        ShowName(Vist().cpr_nr, Vist().navn);
    m_cprPos = m_cpr->GetSelection();
    m_navnPos = m_navn->GetSelection();
    m_periodePos = m_periode->GetSelection();
    LoadPages();
    RefreshPages();
    UpdateButtons();
    PaintBackground();
    RefreshFrameTitle();
    return true;
}

DataArkRedigering CDataView::Redigering() const
{
    DataArkRedigering redigering;
    redigering.n = Vist().nyeste && !m_lager.Laast();
    redigering.e = redigering.n && (Vist().slutdato.GetOleDate() != 0
                                    || m_periodeTekst == CLoenVisning::kMellemPerioder);
    return redigering;
}

void CDataView::LoadPages()
{
    m_lager.SetAktuelVist(Vist().nyeste);
    m_sheet->LoadPages(Vist(), m_lager.Extra(), Redigering());
}

void CDataView::ShowEdited(const CMedarbejderData& record, const CMedarbejdereExtraData& extra)
{
    if (m_sheet == nullptr || m_several)
        return;
    // The edit over what another workstation stored: the typed fields as typed, the others
    // as stored now, the amounts computed again; the lines and the pages' own rows as they
    // were left.
    m_scratch = record;
    m_sheet->LoadRecordPages(record, extra, Redigering());
    ShowName(record.cpr_nr, record.navn);
    RefreshPages();
    PaintBackground();
    RefreshFrameTitle();
}

void CDataView::UpdateButtons()
{
    const std::string tekst = m_periode->GetStringSelection().utf8_string();
    const bool ingen = tekst == CLoenVisning::kIngenSlutdato;
    GetButton(ID_FJERN)->Enable(!ingen);
    wxButton* afslut = GetButton(ID_AFSLUT);
    afslut->Enable(!ingen);
    afslut->SetLabel(U(m_periodeTekst == CLoenVisning::kMellemPerioder ? "Genåben periode"
                                                                       : "&Afslut lønperiode"));
    const bool datoer = Vist().slutdato.GetOleDate() != 0;
    for (int id : {ID_VIS, ID_UDSKRIV, ID_MAIL, ID_PDF})
        GetButton(id)->Enable(datoer);
    GetButton(ID_AENDR_DATOER)->Enable(datoer && Vist().nyeste);
    GetButton(ID_LAAS_OP)->Show(m_lager.Laast());
    GetButton(ID_LAAS_OP)->Enable(m_lager.Laast());
    Layout();
}

void CDataView::PaintBackground()
{
    // Red while the shown current period lies after its disposition date.
    const bool roed = !m_several && Vist().nyeste && CLoenVisning::ErEfterDispositionsdato(Vist());
    SetBackgroundColour(roed ? wxColour(200, 0, 0) : wxNullColour);
    if (m_sheet != nullptr)
        m_sheet->UpdateBackground();
    Refresh();
}

std::string CDataView::GetTitle()
{
    return m_visning.Titel(m_seNr, Vist(), m_several);
}

bool CDataView::SaveCurrent(bool ask, bool printed)
{
    return m_sheet == nullptr || m_lager.Gem(ask, printed);
}

lagring::Udfald CDataView::DoStore(lagring::Lukning lukning)
{
    return m_sheet == nullptr ? lagring::Udfald::Gemt : m_lager.GemVedLukning(lukning);
}

void CDataView::ReloadRows()
{
    if (!m_several && m_sheet != nullptr && m_cpr->GetSelection() != wxNOT_FOUND)
        ReloadEmployee();
}

bool CDataView::OnViewCommand(int id)
{
    if (id < ID_F2 || id > ID_F6 || m_cpr->GetCount() == 0)
        return false;
    OnFunctionKey(id);
    return true;
}

bool CDataView::HasPrintout() const
{
    // In several mode only the print button prints, the chosen employees' payslips.
    return !m_several && Vist().slutdato.GetOleDate() != 0;
}

void CDataView::Print(bool preview)
{
    PrintPayslip(!preview);
}

void CDataView::OnFunctionKey(int id)
{
    if (id == ID_F4)
    {
        m_navn->SetFocus();
        m_navn->Popup();
        return;
    }
    const bool cprKey = id == ID_F2 || id == ID_F3;
    CSorteretVaelger* selector = cprKey ? m_cpr : m_navn;
    if (m_several)
    {
        selector->SetSelection(0);
        return;
    }
    // F2/F3 step through the CPR numbers, F5/F6 through the names; no wrap-around.
    const int pos = selector->GetSelection();
    const int next = pos + (id == ID_F2 || id == ID_F5 ? -1 : 1);
    if (pos == wxNOT_FOUND || next < 0 || next >= static_cast<int>(selector->GetCount()))
        return;
    const std::string entry = selector->GetString(static_cast<unsigned>(next)).utf8_string();
    if (cprKey)
    {
        SelectCpr(numre::UnformatCprNr(entry));
        return;
    }
    for (const auto& [cpr, n] : m_medarbejdere)
        if (n == entry)
        {
            SelectCpr(cpr);
            return;
        }
}

void CDataView::RefreshPages()
{
    if (m_sheet == nullptr || m_several)
        return;
    // The pages' own amounts are calculated on a copy of what they show; an older period
    // is only shown again, never recalculated.
    CMedarbejdereExtraData extra = m_lager.Extra();
    if (m_scratch.nyeste)
    {
        // The line page's lines as they stand, stored or not.
        m_linjer = m_sheet->GetTF()->GetLines();
        m_sheet->RefreshComputed(m_scratch, extra, m_visning.GetBeregner(),
                                 m_visning.GetTfTabel(), &m_linjer);
    }
    else
        m_sheet->RefreshComputed(m_scratch, extra, nullptr, nullptr, nullptr);
}

bool CDataView::IsAfterDispositionDate() const
{
    return !m_several && CLoenVisning::ErEfterDispositionsdato(Vist());
}

void CDataView::ReloadEmployee()
{
    ShowStoredAgain(false);
}

void CDataView::ShowStoredAgain(bool newPeriodList)
{
    m_lager.SetAktuelVist(false);
    // One that cannot be read has been told, and the pages keep the period as it was, locked
    // (SelectEmployee): the caller has nothing more to do.
    (void)SelectEmployee(newPeriodList);
}

bool CDataView::LaesForaeldetIgen()
{
    // Read with its period list: the change may have added or removed a period.
    if (VistForaeldet())
        ShowStoredAgain(true);
    return !VistForaeldet();
}

VistePerioder CDataView::VistePerioderNu() const
{
    VistePerioder viste = m_vistePerioder;
    visteperioder::Opdater(viste, m_visning.AktuelRaekke());
    return viste;
}

bool CDataView::VistForaeldet() const
{
    // A period to be read again is marked as not shown current first; loading its pages
    // marks it shown again.
    return !m_several && Vist().nyeste && !m_lager.AktuelVist();
}

void CDataView::OnNameChanged(const std::string& navn)
{
    // The name belongs to the employee the pages show, not to the one the selectors show:
    // a change of employee moves them first, and the name field gives up its text while
    // the store's question is on the screen.
    if (m_several || !m_lager.AktuelVist() || Vist().cpr_nr.empty())
        return;
    m_lager.NavnVist(Vist().cpr_nr, navn);
    ShowName(Vist().cpr_nr, navn);
}

void CDataView::ShowName(const std::string& cprNr, const std::string& ny)
{
    const auto medarbejder =
        std::find_if(m_medarbejdere.begin(), m_medarbejdere.end(),
                     [&cprNr](const auto& m) { return m.first == cprNr; });
    if (medarbejder == m_medarbejdere.end())
        return;
    const std::string gammel = medarbejder->second;
    for (auto& [c, n] : m_medarbejdere)
        if (c == cprNr)
            n = ny;
    Switchboard().UpdateEmployeeListName(cprNr, ny);
    if (gammel == ny)
        return;
    // The selector is sorted: the new name takes its place, and the selection stays on the
    // employee it was on (a declined save may come while another employee is being chosen).
    const wxString valgt = m_navn->GetStringSelection();
    const int pos = FindString(m_navn, gammel);
    const bool varValgt = pos != wxNOT_FOUND && pos == m_navn->GetSelection();
    if (pos != wxNOT_FOUND)
        m_navn->Delete(static_cast<unsigned>(pos));
    const int nyPos = m_navn->InsertSorted(U(ny));
    m_navn->SetSelection(varValgt ? nyPos : m_navn->FindString(valgt, true));
    if (varValgt)
        m_navnPos = nyPos;
}

void CDataView::OnEmployeeNumberChanged(const std::string& medarbnr)
{
    if (m_several || !m_lager.AktuelVist() || m_cpr->GetSelection() == wxNOT_FOUND)
        return;
    Switchboard().UpdateEmployeeListNumber(SelectedCpr(), medarbnr);
}

void CDataView::CopyPNummerToStatistik(const std::string& pnummer)
{
    if (m_lager.AktuelVist() && m_sheet != nullptr)
        m_sheet->GetPage(CDataPropertySheet::kStatistik)->SetPNummer(pnummer);
}

void CDataView::CopyPNummerToEIndkomst(const std::string& pnummer)
{
    if (m_lager.AktuelVist() && m_sheet != nullptr)
        m_sheet->GetEIndkomst()->SetPNummer(pnummer);
}

std::string CDataView::GetEIndkomstPNummer()
{
    return m_lager.AktuelVist() && m_sheet != nullptr ? m_sheet->GetEIndkomst()->GetPNummer()
                                                : std::string();
}

double CDataView::GetAtpTimer()
{
    return m_sheet != nullptr ? m_sheet->GetAtpTimer() : 0.0;
}

bool CDataView::HandleAltKey(int key)
{
    if (m_several || m_sheet == nullptr)
        return false;
    switch (key)
    {
    case 'C':
        m_cpr->SetFocus();
        return true;
    case 'N':
        m_navn->SetFocus();
        return true;
    case 'P':
        m_periode->SetFocus();
        return true;
    case 'S':
        OnStartNyLoenperiode();
        return true;
    case 'F':
        OnFjernNyLoenperiode();
        return true;
    case 'A':
        OnAfslutGenaabenPeriode();
        return true;
    case 'U':
    case 'V':
        GetButton(key == 'U' ? ID_UDSKRIV : ID_VIS)->SetFocus();
        PrintPayslip(key == 'U');
        return true;
    default:
        break;
    }
    const std::pair<int, int> sider[] = {{'T', CDataPropertySheet::kTillaegFradrag},
                                         {'K', CDataPropertySheet::kSkattekort},
                                         {'L', CDataPropertySheet::kLoen},
                                         {'H', CDataPropertySheet::kDiverse},
                                         {'E', CDataPropertySheet::kPension},
                                         {'B', CDataPropertySheet::kBesked}};
    for (const auto& [bogstav, side] : sider)
        if (key == bogstav)
            return m_sheet->SetActivePage(side);
    return false;
}

void CDataView::OnStartNyLoenperiode()
{
    if (m_several || !LaesForaeldetIgen())
        return;
    m_periode->SetSelection(0);
    if (!SelectEmployee(false))
        return;
    if (Vist().startdato.GetOleDate() != 0)
    {
        if (!StoreBeforeRun())
            return;
        if (!Vist().bset && !afslutperiode::AdvarOmUdskrift(Vist().cpr_nr, Vist().navn))
            return;
        CAendringsliste liste(m_db, *m_settings);
        CAendringsLinjer rows;
        liste.CompareWithPrevious(Vist(), rows);
        if (HasPeriodChanges(rows) && !m_dialoger->ShowAendringer(Vist(), rows, false))
            return;
    }
    if ((!Vist().bset || Vist().startdato.GetOleDate() == 0) && !SaveCurrent(false, true))
        return;
    CPeriodeKontrol kontrol(m_db, *m_settings);
    kontrol.NewPeriodForEmployees({Vist().cpr_nr}, false, m_seNr, *m_dialoger);
    ShowStoredAgain(true);
}

void CDataView::OnFjernNyLoenperiode()
{
    // The period removed is the newest one of the employee shown, as its period list says.
    if (m_several || m_cpr->GetSelection() == wxNOT_FOUND || !LaesForaeldetIgen())
        return;
    const std::string cpr = SelectedCpr();
    if (m_periodeTekst == CLoenVisning::kMellemPerioder)
    {
        ui::Message("Der er ingen aktiv periode. Vælg først \"Genåben periode\" for at gøre "
                    "seneste periode aktiv. Derefter kan \"Fjern ny lønperiode\" benyttes.");
        return;
    }
    CPeriodeFjern fjern(m_db);
    if (m_periode->GetCount() == 1)
    {
        if (m_periodeTekst == CLoenVisning::kIngenSlutdato
            || ui::Message("Der findes kun en lønperiode for den valgte medarbejder.\nSkal denne "
                           "lønperiode fjernes ?",
                           ui::Buttons::YesNoCancel, ui::Icon::Warning, "Advarsel",
                           ui::Default::No)
                   != ui::Answer::Yes)
            return;
        VisEfterFjernelse(cpr, fjern.EmptyOnlyPeriod(m_seNr, cpr, VistePerioderNu()), {});
        return;
    }
    if (ui::Message("Fjern den nyeste lønperiode, og gå tilbage til den tidligere "
                    "lønperiode ?",
                    ui::Buttons::YesNoCancel, ui::Icon::Warning, "Advarsel", ui::Default::No)
        != ui::Answer::Yes)
        return;
    std::string navn;
    const CPeriodeFjern::Udfald udfald = fjern.DropNewestPeriod(m_seNr, cpr, VistePerioderNu(), navn);
    VisEfterFjernelse(cpr, udfald, navn);
}

void CDataView::VisEfterFjernelse(const std::string& cprNr, CPeriodeFjern::Udfald udfald,
                                  const std::string& navn)
{
    switch (udfald)
    {
    case CPeriodeFjern::Udfald::Fejlet:
        // Told, and nothing changed: the period shown stands.
        return;
    case CPeriodeFjern::Udfald::Borte:
        // Told: the employee is shown no more.
        FjernVistAnsat(cprNr);
        return;
    case CPeriodeFjern::Udfald::Fjernet:
        // The older row is the stored one now: its name is shown, not kept as an edit.
        if (!navn.empty())
            ShowName(cprNr, navn);
        break;
    case CPeriodeFjern::Udfald::AndenPeriode:
    case CPeriodeFjern::Udfald::RaekkerAendret:
        // Told: the periods as another copy left them are shown.
        break;
    }
    ShowStoredAgain(true);
}

void CDataView::OnAfslutGenaabenPeriode()
{
    if (m_several || !LaesForaeldetIgen())
        return;
    m_periode->SetSelection(0);
    if (!SelectEmployee(false))
        return;
    if (Vist().startdato.GetOleDate() != 0)
    {
        ClosePeriodeOfShown();
        return;
    }
    if (m_periodeTekst != CLoenVisning::kMellemPerioder || m_periode->GetCount() <= 1)
        return;
    if (ui::Message("Genåben periode? Ændringer, foretaget siden perioden blev afsluttet, går "
                    "tabt.",
                    ui::Buttons::YesNoCancel, ui::Icon::Warning, "Advarsel", ui::Default::No)
        != ui::Answer::Yes)
        return;
    std::string navn;
    const std::string cpr = SelectedCpr();
    const CPeriodeFjern::Udfald udfald =
        CPeriodeFjern(m_db).DropNewestPeriod(m_seNr, cpr, VistePerioderNu(), navn);
    VisEfterFjernelse(cpr, udfald, navn);
}

void CDataView::FjernVistAnsat(const std::string& cprNr)
{
    const auto ansat = std::find_if(m_medarbejdere.begin(), m_medarbejdere.end(),
                                    [&cprNr](const auto& m) { return m.first == cprNr; });
    if (ansat != m_medarbejdere.end())
    {
        if (const int pos = FindString(m_navn, ansat->second); pos != wxNOT_FOUND)
            m_navn->Delete(static_cast<unsigned>(pos));
        m_medarbejdere.erase(ansat);
    }
    if (const int pos = FindString(m_cpr, numre::FormatCprNr(cprNr)); pos != wxNOT_FOUND)
        m_cpr->Delete(static_cast<unsigned>(pos));
    if (Vist().cpr_nr != cprNr)
    {
        // Another employee is shown: the selectors stay on him.
        ShowChoice(Vist().cpr_nr);
        m_cprPos = m_cpr->GetSelection();
        m_navnPos = m_navn->GetSelection();
        return;
    }
    // Nothing of him stays on the pages, nor is stored or output from them.
    m_lager.Glem();
    m_sheet->LoadPages(Vist(), m_lager.Extra(), {});
    UpdateButtons();
    if (m_medarbejdere.empty())
    {
        udsat::Kald(this, [this] { CloseFrame(); });
        return;
    }
    SelectCpr(m_medarbejdere.front().first);
}

void CDataView::ClosePeriodeOfShown()
{
    if (!StoreBeforeRun())
        return;
    if (const std::string linje = loenadvarsler::Linje(*m_db, Vist()); !linje.empty()
        && ui::Message(loenadvarsler::Besked({linje}, "Afslut perioden alligevel?"),
                       ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
               != ui::Answer::Yes)
        return;
    if (!Vist().bset && !afslutperiode::AdvarOmUdskrift(Vist().cpr_nr, Vist().navn))
        return;
    CAendringsliste liste(m_db, *m_settings);
    CAendringsLinjer rows;
    liste.CompareWithPrevious(Vist(), rows);
    if (HasPeriodChanges(rows) && !m_dialoger->ShowAendringer(Vist(), rows, true))
        return;
    if (!Vist().bset && !SaveCurrent(false, true))
        return;
    // The period shown is the one closed; when another copy of the program has closed or
    // moved it meanwhile, nothing is written and the current data is shown.
    // The close tells a period closed or changed elsewhere, and an employee gone, itself.
    const VistePerioder viste = VistePerioderNu();
    const CPeriodeKontrol::Lukning lukning =
        CPeriodeKontrol(m_db, *m_settings)
            .ClosePeriod(Vist().cpr_nr, m_seNr,
                         {Vist().startdato, Vist().slutdato, Vist().dispdato},
                         &viste, Vist().navn);
    if (lukning == CPeriodeKontrol::Lukning::Borte)
    {
        // Nothing of the employee is shown any more.
        FjernVistAnsat(Vist().cpr_nr);
        return;
    }
    ShowStoredAgain(true);
}

void CDataView::OnChangePeriodDates()
{
    // The dates changed are those of the period as stored.
    if (m_several || !LaesForaeldetIgen() || Vist().slutdato.GetOleDate() == 0
        || !Vist().nyeste)
        return;
    if (!StoreBeforeRun())
        return;
    if (ui::Message("Benyt kun denne funktion hvis start-/slut- eller dispositionsdatoen for den "
                    "nuværende periode skal ændres. Hvis det er en ny lønperiode, der skal "
                    "dannes, så vælges 'Start ny lønperiode'. Fortsæt med at ændre nuværende "
                    "lønperiodes datoer ?",
                    ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!")
        != ui::Answer::Yes)
        return;
    CLoenperiode regler(m_db, *m_settings,
                        {Vist().startdato, Vist().slutdato, Vist().dispdato}, m_seNr,
                        {Vist().cpr_nr}, false);
    regler.SetViste(VistePerioderNu());
    CLoenperiodeDlg dlg(regler);
    dlg.ShowModal();
    ShowStoredAgain(true);
}

void CDataView::DrawPayslip(IUdskriftDevice& dc, bool printing, int& page, int toOutput)
{
    if (m_udskrift == nullptr)
        m_udskrift = std::make_unique<CLoenVisningUdskrift>(m_db, *m_settings, m_lande, m_seNr);
    if (m_several)
    {
        if (toOutput == -1)
            m_udskrift->ByggUdskriftsliste(m_valgte);
        m_udskrift->TegnFlere(dc, printing, page, toOutput);
        return;
    }
    page = 1;
    m_udskrift->Tegn(dc, printing, page, toOutput, Vist(), m_lager.Extra());
}

bool CDataView::PrepareOutput()
{
    // A store that failed keeps the edits shown and outputs nothing.
    if (!StoreBeforeRun())
        return false;
    if (m_several)
        return true;
    // Neither a period shown from before a change nor edits the user chose not to store
    // are output: the stored period is shown again. One that cannot be read is not output,
    // and does not mark the current row printed.
    if (!LaesForaeldetIgen())
        return false;
    if (Vist().nyeste && !Vist().IsEqual(m_lager.Gemt()))
        ReloadEmployee();
    return !VistForaeldet() && Vist().slutdato.GetOleDate() != 0;
}

void CDataView::MarkShownPrinted()
{
    const CMedarbejderData& vist = Vist();
    platform::db::VistRaekke markeret;
    if (!m_several && vist.nyeste
        && CLoenVisningUdskrift(m_db, *m_settings, m_lande, m_seNr)
               .MarkPrinted(vist, m_visning.AktuelRaekke(), markeret))
    {
        m_visning.AktuelRaekkeMarkeret(markeret);
        m_lager.MarkeretUdskrevet();
        m_scratch.bset = true;
    }
}

void CDataView::PrintPayslip(bool printer)
{
    // Several mode stores the typed message first, so that the payslips carry it.
    if (!PrepareOutput() || (m_several && !printer))
        return;
    const UdskriftDeviceDocument document = [this, printer](IUdskriftDevice& dc, int& page,
                                                            int toOutput) {
        DrawPayslip(dc, printer, page, toOutput);
    };
    const UdskriftSettings settings = MakeUdskriftSettings(*m_settings);
    m_udskrift = std::make_unique<CLoenVisningUdskrift>(m_db, *m_settings, m_lande, m_seNr);
    if (!printer)
    {
        ShowUdskriftPreviewPaaDevice(this, U("Lønafregning"), document, settings);
        return;
    }
    // Only a print that went through marks the payslip printed.
    const bool printed = PrintUdskriftPaaDevice(this, U("Lønafregning"), document, settings);
    m_udskrift->SlutUdskrift();
    if (printed)
        MarkShownPrinted();
}

void CDataView::OnGemSomPdf()
{
    if (!PrepareOutput() || m_several)
        return;
    if (CLoenVisningUdskrift(m_db, *m_settings, m_lande, m_seNr)
            .GemSomPdf(Vist(), m_lager.Extra(), m_skaerm))
        MarkShownPrinted();
}

void CDataView::OnMailLoenafregning()
{
    if (!PrepareOutput() || m_several)
        return;
    CLoenVisningUdskrift::MailFunktion send = m_send;
    std::unique_ptr<CMailLoensedler> mailer;
    if (!send)
    {
        mailer = std::make_unique<CMailLoensedler>(m_db, *m_settings, m_lande);
        send = [&mailer](const std::string& seNr, const std::string& cprNr,
                         const CDateTime& slut, const std::string& kodeord) {
            return mailer->SendLoensedel(seNr, cprNr, slut, kodeord);
        };
    }
    if (CLoenVisningUdskrift(m_db, *m_settings, m_lande, m_seNr)
            .Mail(Vist(), m_lager.Extra(), send, m_skaerm))
        MarkShownPrinted();
}

void CDataView::OnDeactivateView()
{
    if (m_several || m_tilbage)
        return;
    if (m_sheet == nullptr || feltkontrol::FelterGyldige(m_sheet))
    {
        // The tab change has happened: the edits left unstored stay shown here.
        (void)Store(lagring::Lukning::KanBlive);
        return;
    }
    // A field the store would refuse keeps the user here, and nothing is stored. The
    // message waits until the tab change is over: shown during it, the focus it puts back
    // in the field chose this tab again while the change went on, which stored, and
    // refused, again and again.
    m_tilbage = true;
    const unsigned foer = feltkontrol::Afvisninger();
    udsat::Kald(this, [this, foer] {
        if (CChildFrame* frame = OwnFrame())
            frame->Activate();
        // A field refused as it lost the focus has said it already.
        if (foer == feltkontrol::Afvisninger())
            feltkontrol::KontrollerFelter(m_sheet);
        m_tilbage = false;
    });
}

void CDataView::OnLaasOp()
{
    m_lager.LaasOp();
    GetButton(ID_LAAS_OP)->Disable();
    GetButton(ID_LAAS_OP)->Hide();
    ui::Message("Evt. ændringer foretages efter dispositionsdatoen. Det kan give "
                "afstemningsproblemer ved slutningen af året.\nTryk 'Start ny lønperiode' for at "
                "starte på en ny periode.",
                ui::Buttons::Ok, ui::Icon::Warning, "Advarsel!");
    LoadPages();
    RefreshPages();
    Layout();
}
