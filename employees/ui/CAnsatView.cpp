#include "employees/ui/CAnsatView.h"

#include "data/CSettingsStore.h"
#include "data/ui/Udsat.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/Help.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/ui/CArkivDlg.h"
#include "data/ui/ListeKolonner.h"
#include "employees/ui/CCprNummerDlg.h"
#include "employees/CUdvaelgelse.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <unordered_set>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

namespace ui = platform::ui;
using platform::text::Format;

namespace
{

const bool kRegistered = RegisterView<CAnsatView>(3);

constexpr int kPayView = 4;

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Buttons enabled while at least one row is selected.
constexpr int kMedValgte[] = {
    CAnsatView::ID_VAELG,          CAnsatView::ID_UDSKRIV_NYE,     CAnsatView::ID_FLYT_OPHOERTE,
    CAnsatView::ID_SLET,           CAnsatView::ID_NY_PERIODE,      CAnsatView::ID_MAIL_NYE,
    CAnsatView::ID_EKSPORTER_PERIODE, CAnsatView::ID_EKSPORTER_NYE, CAnsatView::ID_GEM_PDF_NYE,
    CAnsatView::ID_GEM_PDF_PERIODE};

/// The list control asks the view's rows for the texts it shows, only for the rows it
/// draws: filling and refilling it neither copies nor measures any text.
class CAnsatListCtrl : public wxListCtrl
{
public:
    CAnsatListCtrl(wxWindow* parent, wxWindowID id, const wxSize& size,
                   const CAnsatRaekker& raekker)
        : wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | wxLC_VIRTUAL),
          m_raekker(raekker)
    {
    }

    wxString OnGetItemText(long item, long column) const override
    {
        return wxString::FromUTF8(m_raekker.Tekst(item, column));
    }

private:
    const CAnsatRaekker& m_raekker;
};

} // namespace

CAnsatView::CAnsatView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_ansatte(kontekst.db, {})
{
    (void)kRegistered;
    CreateControls();
}

void CAnsatView::CreateControls()
{
    m_gruppe = new wxComboBox(this, ID_GRUPPE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                              nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    m_liste = new CAnsatListCtrl(this, ID_LISTE, FromDIP(wxSize(620, 360)), m_raekker);
    for (const AnsatKolonne& k : CAnsatRaekker::Kolonner())
        m_liste->AppendColumn(W(k.overskrift), wxLIST_FORMAT_LEFT, FromDIP(k.bredde));

    struct Knap
    {
        int id;
        const char* tekst;
        void (CAnsatView::*handler)();
    };
    const Knap hoved[] = {
        {ID_VAELG, "&Vælg", &CAnsatView::OnChoose},
        {ID_NY, "&Ny medarbejder", &CAnsatView::OnNewEmployee},
        {ID_SLET, "&Slet", &CAnsatView::OnDelete},
        {ID_NY_PERIODE, "S&tart ny lønperiode", &CAnsatView::OnNewPeriod},
        {ID_AFSLUT_PERIODE, "&Afslut periode...", &CAnsatView::OnClosePeriod},
        {ID_AARSTOTALER, "&Årstotaler", &CAnsatView::OnYearTotals},
        {ID_SKIFT_CPR, "&Skift CPR-nummer", &CAnsatView::OnChangeCpr},
    };
    const Knap arkiv[] = {
        {ID_FLYT_OPHOERTE, "Flyt til \"Ophørte medarbejdere\"", &CAnsatView::OnMoveToTerminated},
        {ID_VIS_OPHOERTE, "Vis \"Ophørte medarbejdere\"....", &CAnsatView::OnShowTerminated},
    };
    struct Udskrift
    {
        int id;
        const char* tekst;
        AnsatKommando kommando;
    };
    const Udskrift udskrifter[] = {
        {ID_UDSKRIV_NYE, "&Udskriv nye lønafregninger", AnsatKommando::UdskrivNye},
        {ID_MAIL_NYE, "Mail nye lønafregninger", AnsatKommando::MailNye},
        {ID_EKSPORTER_NYE, "&Eksporter nye lønafregninger", AnsatKommando::EksporterNye},
        {ID_EKSPORTER_PERIODE, "Eksporter lønafregninger for en periode",
         AnsatKommando::EksporterPeriode},
        {ID_GEM_PDF_NYE, "&Gem nye lønafregninger som PDF'er", AnsatKommando::GemPdfNye},
        {ID_GEM_PDF_PERIODE, "&Gem lønafregninger som PDF'er", AnsatKommando::GemPdfPeriode},
    };

    const auto addButtons = [this](wxSizer* sizer, wxWindow* parent, const auto& knapper) {
        for (const auto& k : knapper)
        {
            auto* knap = new wxButton(parent, k.id, W(k.tekst));
            sizer->Add(knap, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
            knap->Bind(wxEVT_BUTTON, [this, h = k.handler](wxCommandEvent&) { (this->*h)(); });
        }
    };
    auto* knapSizer = new wxBoxSizer(wxVERTICAL);
    addButtons(knapSizer, this, hoved);
    auto* arkivBox = new wxStaticBoxSizer(wxVERTICAL, this, W("Arkiv"));
    addButtons(arkivBox, arkivBox->GetStaticBox(), arkiv);
    knapSizer->Add(arkivBox, wxSizerFlags().Expand().Border(wxTOP, FromDIP(6)));
    auto* loenBox = new wxStaticBoxSizer(wxVERTICAL, this, W("Lønafregning"));
    for (const auto& u : udskrifter)
    {
        auto* knap = new wxButton(loenBox->GetStaticBox(), u.id, W(u.tekst));
        loenBox->Add(knap, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
        knap->Bind(wxEVT_BUTTON,
                   [this, k = u.kommando](wxCommandEvent&) { OnPayslipCommand(k); });
    }
    knapSizer->Add(loenBox, wxSizerFlags().Expand().Border(wxTOP, FromDIP(6)));
    GetButton(ID_VAELG)->SetDefault();
    GetButton(ID_SKIFT_CPR)->Disable();
    GetButton(ID_SKIFT_CPR)->Hide();

    m_gruppe->Bind(wxEVT_COMBOBOX,
                   [this](wxCommandEvent& e) { OnGroupSelected(e.GetSelection()); });
    // A change of many rows at once follows the buttons once, at its end.
    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (!m_masseValg)
            OnItemChanged();
    });
    m_liste->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
        if (!m_masseValg)
            OnItemChanged();
    });
    m_liste->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        if (e.GetIndex() >= 0 && e.GetIndex() < m_liste->GetItemCount())
            OnChoose();
    });
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnColumnClick(e.GetColumn()); });
    // Ctrl+A marks every row, as in other lists of the desktop.
    m_liste->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == 'A' && e.GetModifiers() == wxMOD_CONTROL)
            SelectAllRows();
        else
            e.Skip();
    });
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowProgramHelp(); });

    auto* venstre = new wxBoxSizer(wxVERTICAL);
    auto* gruppeRaekke = new wxBoxSizer(wxHORIZONTAL);
    gruppeRaekke->Add(new wxStaticText(this, wxID_ANY, W("&Medarbejdere")),
                      wxSizerFlags(1).CenterVertical());
    gruppeRaekke->Add(new wxStaticText(this, wxID_ANY, W("Markér/udvælg gruppe")),
                      wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    gruppeRaekke->Add(m_gruppe, wxSizerFlags().CenterVertical());
    venstre->Add(gruppeRaekke, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    venstre->Add(m_liste, wxSizerFlags(1).Expand());
    venstre->Add(new wxStaticText(this, wxID_ANY,
                                  W("Hold <Ctrl>-tasten nede for at vælge flere medarbejdere")),
                 wxSizerFlags().Border(wxTOP, FromDIP(4)));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(venstre, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(8)));
    top->Add(knapSizer, wxSizerFlags().Border(wxTOP | wxBOTTOM | wxRIGHT, FromDIP(8)));
    SetSizerAndFit(top);
}

wxButton* CAnsatView::GetButton(int id) const
{
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void CAnsatView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_ansatte.SetSeNr(m_seNr);
    if (m_settings == nullptr)
    {
        CloseOwnFrame();
        return;
    }
    // A company another copy of the program made or renumbered since this one read its
    // settings has no entry here yet: the one that copy stored is taken, or an empty one
    // made, as at start-up. A company gone meanwhile is told as gone.
    if (m_settings->FindFirma(m_seNr) == nullptr && !CVirksomhedsdataTabel(m_db).Exists(m_seNr))
    {
        (void)FortaelFirmaVaek();
        m_lukker = true;
        return;
    }
    bool tilfoejet = false;
    const CFirmaSettings* firma = &CSettingsStore().FindEllerHentFirma(*m_settings, m_seNr,
                                                                       tilfoejet);
    if (tilfoejet)
        Switchboard().SaveSettings();
    m_sortKolonne = m_ansatte.ReadSortColumn();
    FillList();
    m_afdelinger = !firma->afdelinger.empty();
    m_entries = CAnsatListe::GruppeEntries(m_afdelinger);
    m_gruppe->Clear();
    for (const auto& e : m_entries)
        m_gruppe->Append(W(e.tekst));
    m_gruppe->SetSelection(0);
    UpdateButtons();
    if (!m_lukker)
        FollowTabShown();
}

void CAnsatView::ReloadRows()
{
    if (!m_lukker)
        FillList();
}

std::string CAnsatView::GetTitle()
{
    if (m_title.empty())
        m_title = "Medarbejdere - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CAnsatView::CloseOwnFrame()
{
    m_lukker = true;
    // The frame closes after the current event, as a posted close would.
    if (CChildFrame* frame = OwnFrame())
        udsat::Kald(frame, [frame] { frame->Close(); });
}

std::string CAnsatView::ColumnText(long row, int column) const
{
    return m_raekker.Tekst(row, column);
}

std::vector<long> CAnsatView::SelectedRows() const
{
    std::vector<long> rows;
    for (long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_liste->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

std::vector<std::string> CAnsatView::CollectSelected()
{
    std::vector<std::string> cprNumre;
    for (long row : SelectedRows())
        if (static_cast<std::size_t>(row) < m_raekker.Count())
            cprNumre.push_back(m_raekker.Row(static_cast<std::size_t>(row)).cprNr);
    m_flereValgt = cprNumre.size() > 1;
    return cprNumre;
}

CAnsatView::MasseValg::MasseValg(CAnsatView& view) : m_view(view)
{
    m_view.m_masseValg = true;
}

CAnsatView::MasseValg::~MasseValg()
{
    m_view.m_masseValg = false;
}

void CAnsatView::FillList()
{
    // The selection is kept by CPR number: the rows may come back in another order.
    const std::vector<std::string> valgteListe = CollectSelected();
    const std::unordered_set<std::string> valgte(valgteListe.begin(), valgteListe.end());
    MasseValg masse(*this);
    // Drawn once, when the rows are all in.
    wxWindowUpdateLocker laast(m_liste);
    m_liste->DeleteAllItems();
    m_sortKolonne = CAnsatListe::NormalizeSort(m_sortKolonne);
    auto rows = m_ansatte.Hent(m_sortKolonne);
    if (!rows)
    {
        m_raekker.Set({});
        CloseOwnFrame();
        return;
    }
    m_raekker.Set(std::move(*rows));
    m_liste->SetItemCount(static_cast<long>(m_raekker.Count()));
    TilpasKolonner(*m_liste);
    std::vector<long> beholdt;
    for (std::size_t i = 0; i < m_raekker.Count(); ++i)
        if (valgte.count(m_raekker.Row(i).cprNr) != 0)
            beholdt.push_back(static_cast<long>(i));
    if (!beholdt.empty() && beholdt.size() == m_raekker.Count())
        SetAllSelected(true);
    else
        for (long row : beholdt)
            SetSelected(row, true);
    const bool enkeltUdlaending = valgte.size() == 1 && SingleForeignSelected(beholdt);
    UpdateButtons();
    GetButton(ID_SKIFT_CPR)->Enable(enkeltUdlaending);
    GetButton(ID_SKIFT_CPR)->Show(enkeltUdlaending);
    Layout();
}

bool CAnsatView::SingleForeignSelected(const std::vector<long>& rows) const
{
    return rows.size() == 1 && rows[0] >= 0
           && static_cast<std::size_t>(rows[0]) < m_raekker.Count()
           && m_raekker.Row(static_cast<std::size_t>(rows[0])).udland;
}

void CAnsatView::UpdateButtons()
{
    const auto rows = SelectedRows();
    const AnsatKnapper knapper =
        CAnsatListe::Knapper(static_cast<int>(rows.size()), SingleForeignSelected(rows));
    for (int id : kMedValgte)
        GetButton(id)->Enable(knapper.medValgte);
    GetButton(ID_AARSTOTALER)->Enable(knapper.enValgt);
    for (int id : {ID_NY, ID_VIS_OPHOERTE, ID_AFSLUT_PERIODE})
        GetButton(id)->Enable();
}

void CAnsatView::OnItemChanged()
{
    UpdateButtons();
    const auto rows = SelectedRows();
    const bool vis =
        CAnsatListe::Knapper(static_cast<int>(rows.size()), SingleForeignSelected(rows)).skiftCpr;
    wxButton* skift = GetButton(ID_SKIFT_CPR);
    if (skift->IsShown() != vis)
    {
        skift->Enable(vis);
        skift->Show(vis);
        Layout();
    }
}

void CAnsatView::OnColumnClick(int kolonne)
{
    m_sortKolonne = CAnsatListe::NormalizeSort(kolonne);
    m_ansatte.StoreSortColumn(m_sortKolonne);
    FillList();
}

void CAnsatView::SetSelected(long row, bool selected)
{
    m_liste->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void CAnsatView::SetAllSelected(bool selected)
{
    // Item -1 is every row: the virtual list marks them as one range.
    if (m_liste->GetItemCount() > 0)
        m_liste->SetItemState(-1, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void CAnsatView::SelectAllRows()
{
    {
        MasseValg masse(*this);
        SetAllSelected(true);
    }
    OnItemChanged();
}

void CAnsatView::SelectOnly(long row)
{
    {
        MasseValg masse(*this);
        SetAllSelected(false);
    }
    m_liste->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_liste->EnsureVisible(row);
}

void CAnsatView::RemoveRow(long row)
{
    // The control lets go of the row (and moves the selection up) before the row goes.
    m_liste->DeleteItem(row);
    m_raekker.Remove(static_cast<std::size_t>(row));
}

void CAnsatView::OnGroupSelected(int entry)
{
    m_gruppe->SetSelection(0);
    if (entry <= 0 || static_cast<std::size_t>(entry) >= m_entries.size())
        return;
    const GruppeEntry& valg = m_entries[static_cast<std::size_t>(entry)];
    std::vector<std::string> cprNumre;
    switch (valg.gruppe)
    {
    case AnsatGruppe::Ingen: return;
    case AnsatGruppe::Alle:
    {
        MasseValg masse(*this);
        SetAllSelected(valg.tilvaelg);
    }
        OnItemChanged();
        return;
    case AnsatGruppe::Afdeling:
    case AnsatGruppe::Dato:
    {
        if (m_settings == nullptr)
            return;
        const bool afdeling = valg.gruppe == AnsatGruppe::Afdeling;
        CUdvaelgelse udvalg;
        // By date the basis is the disposition date when amounts may be dated on one date
        // alone, otherwise each row's own dating.
        udvalg.dateColumn = !afdeling && m_settings->bOpgoerPaaEnDato
                                ? CUdvaelgelse::kDispdato
                                : CUdvaelgelse::kEfterAfloening;
        CPeriodeUdvalgDlg dlg(m_seNr, udvalg, true, afdeling ? "kun afdeling" : "kun dato", m_db,
                              *m_settings, this);
        if (dlg.ShowModal() != wxID_OK)
        {
            UpdateButtons();
            return;
        }
        if (afdeling)
            cprNumre = m_ansatte.CprNumreIAfdelinger(udvalg);
        else
        {
            std::vector<std::string> liste;
            liste.reserve(m_raekker.Count());
            for (std::size_t row = 0; row < m_raekker.Count(); ++row)
                liste.push_back(m_raekker.Row(row).cprNr);
            cprNumre = m_ansatte.CprNumreIDatoUdvalg(udvalg, liste);
        }
        break;
    }
    default: cprNumre = m_ansatte.CprNumreIGruppe(valg.gruppe); break;
    }
    {
        MasseValg masse(*this);
        for (const std::string& cpr : cprNumre)
        {
            // Terminated employees have no list row.
            const long row = m_raekker.Find(cpr);
            if (row >= 0)
                SetSelected(row, valg.tilvaelg);
        }
    }
    OnItemChanged();
}

void CAnsatView::OnChoose()
{
    const std::vector<std::string> valgte = CollectSelected();
    if (valgte.empty())
    {
        GetDocument().ValgteMedarbejdere().clear();
        return;
    }
    // The pay view opens only on employees that still exist.
    if (!ChosenStillListed(valgte))
        return;
    GetDocument().ValgteMedarbejdere() = valgte;
    // The pay view always opens anew on the new choice.
    if (Switchboard().CloseView(kPayView))
        Switchboard().CreateView(kPayView);
}

void CAnsatView::SetRowName(const std::string& cprNr, const std::string& navn)
{
    for (long row : m_raekker.SetNavn(cprNr, navn))
        m_liste->RefreshItem(row);
}

void CAnsatView::SetRowMedarbNr(const std::string& cprNr, const std::string& nr)
{
    for (long row : m_raekker.SetMedarbNr(cprNr, nr))
        m_liste->RefreshItem(row);
}
