/*
 * Shows one company's statistics runs in a modal window and lets the user change, create, delete,
 * edit or export them. Choosing an entry loads that run into m_current; the fields change this
 * copy, and StoreRun writes it through m_liste before another run, a command or the closing takes
 * over. m_loaded is the index of the loaded run, the same in the choice and in m_liste.Runs(), and
 * -1 when there is none. Whatever refills the list must therefore select an entry and load it
 * again, which VisRuns does by run id, since indexes may have moved.
 */
#include "statistics/ui/CStatistikListeDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "statistics/CStatRefresh.h"
#include "statistics/CStatistikFil.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// The constant exists for its initialiser, which registers the dialog under its number while the
// program's statics are set up.
const bool kRegistered = RegisterDialog(
    CStatistikListeDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    ISwitchboard& switchboard = kontekst.switchboard;
    CLoenDoc* doc = switchboard.GetActiveDoc();
    // Without an active document the number is empty and the dialog opens all the same.
    const std::string seNr = doc ? doc->GetSeNr() : std::string();
    CStatistikListeDlg dlg(kontekst.db, seNr, kontekst.settings.bOpgoerPaaEnDato,
                           [&switchboard](int statid) {
                               // The active document is asked for when the callback runs, not
                               // captured beforehand. The run id must be set as its view parameter
                               // before view 20 is created.
                               if (CLoenDoc* aktiv = switchboard.GetActiveDoc())
                                   aktiv->SetViewParameter(statid);
                               switchboard.CreateView(20);
                           });
    dlg.ShowModal();
});

// The position in this table is the value stored in modtager, so reordering the entries would
// change the meaning of stored runs. ShowRun accepts 0 to 4, a limit that has to follow the table.
constexpr const char* kModtagere[] = {"Danmarks Statistik", "Dansk Arbejdsgiverforening",
                                      "DA - Dansk Byggeri", "DA - Danske Malermestre",
                                      "DA - TEKNIQ Installatørernes Organisation"};
// The stored quarter counts from 0: "2. kvartal" is kvt 1.
constexpr const char* kKvartaler[] = {"1. kvartal", "2. kvartal", "3. kvartal", "4. kvartal"};

/// The basis buttons in the order of the stored date basis 0, 1, 2.
constexpr int kBasisIds[] = {CStatistikListeDlg::ID_DISP_BAGUD, CStatistikListeDlg::ID_ALTID_SLUT,
                             CStatistikListeDlg::ID_ALTID_DISP};
// Matched to kBasisIds by position, not by the size of the ids: basis 1 is "Altid slutdato" with
// id 1554, basis 2 "Altid dispositionsdato" with id 1553.
constexpr const char* kBasisTekster[] = {"Dispositionsdato for bagudlønnede", "Altid slutdato",
                                         "Altid dispositionsdato"};

} // namespace

CStatistikListeDlg::CStatistikListeDlg(CLoenDatabase* database, const std::string& seNr,
                                       bool dateBasisOption, Rediger rediger)
    : CStdDialog(nullptr, "Statistik"), m_database(database), m_seNr(seNr),
      m_dateBasisOption(dateBasisOption), m_rediger(std::move(rediger)),
      m_liste(database, seNr)
{
    // The controls must exist before the list is filled, and the list before a run can be loaded.
    Build();
    m_liste.LoadRuns();
    FillRuns();
    // Setting the selection from code sends no choice event, so the run has to be loaded by the
    // call that follows.
    m_runs->SetSelection(m_liste.Runs().empty() ? wxNOT_FOUND : 0);
    LoadSelectedRun();
}

void CStatistikListeDlg::Build()
{
    // Two columns, filled cell by cell: each row must add exactly two items, or all rows after it
    // shift.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 6)));
    const auto label = [&](const char* tekst) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(tekst)), wxSizerFlags().CenterVertical());
    };
    label("Statistik");
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_runs = new wxChoice(this, ID_RUNS);
    m_runs->SetMinSize(FromDIP(wxSize(260, -1)));
    top->Add(m_runs, wxSizerFlags(1));
    for (auto [id, tekst] : {std::pair{ID_NY, "&Ny"}, {ID_REDIGER, "&Rediger..."},
                             {ID_SLET, "&Slet"}, {ID_DAN, "&Dan statistik..."}})
        top->Add(new wxButton(this, id, U(tekst)), wxSizerFlags().Border(wxLEFT, FromDIP(4)));
    grid->Add(top, wxSizerFlags().Expand());

    label("Modtager");
    m_modtager = new wxChoice(this, ID_MODTAGER);
    for (const char* m : kModtagere)
        m_modtager->Append(U(m));
    grid->Add(m_modtager, wxSizerFlags().Expand());

    label("Type");
    auto* type = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a group that the next button joins, so the two types exclude each other.
    m_struktur = new wxRadioButton(this, ID_STRUKTUR, U("Struktur-statistik (hele året)"),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_konjunktur = new wxRadioButton(this, ID_KONJUNKTUR, U("Konjunktur-statistik (kvartal)"));
    type->Add(m_struktur);
    type->Add(m_konjunktur);
    grid->Add(type);

    label("År");
    auto* aar = new wxBoxSizer(wxHORIZONTAL);
    m_aar = new CTekstFelt(this, ID_AAR, CFeltArt::Heltal(1900, 2200));
    m_spin = new wxSpinButton(this, ID_AAR_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_spin->SetRange(1900, 2200);
    aar->Add(m_aar);
    aar->Add(m_spin);
    m_kvartalTekst = new wxStaticText(this, ID_KVARTAL_TEKST, U("Kvartal"));
    aar->Add(m_kvartalTekst, wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(12)));
    m_kvartal = new wxChoice(this, ID_KVARTAL);
    for (const char* k : kKvartaler)
        m_kvartal->Append(U(k));
    aar->Add(m_kvartal, wxSizerFlags().Border(wxLEFT, FromDIP(4)));
    grid->Add(aar);

    m_brugDato = new wxStaticText(this, ID_BRUG_DATO, U("Brug dato:"));
    grid->Add(m_brugDato);
    auto* basis = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 3; ++i)
    {
        // Only the first button starts a group. Without that, the three would join the type
        // buttons above, and choosing a basis would clear the type.
        m_basis[i] = new wxRadioButton(this, kBasisIds[i], U(kBasisTekster[i]), wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        basis->Add(m_basis[i]);
        m_basis[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { m_current.brugdato = i; });
    }
    grid->Add(basis);

    label("Bemærkning");
    m_bemaerk = new CTekstFelt(this, ID_BEMAERK, CFeltArt::Linjer(), wxEmptyString,
                               wxDefaultPosition, FromDIP(wxSize(360, 80)), wxTE_MULTILINE);
    grid->Add(m_bemaerk, wxSizerFlags().Expand());
    // An empty cell in the label column puts the hint under the remark field.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, U("Tryk <Ctrl> + <Enter> for ny linie")));
    Body()->Add(grid, wxSizerFlags(1).Expand());
    FinishLayout(wxOK, "&Luk vinduet");

    m_runs->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int valgt = m_runs->GetSelection();
        // The choice shows the new entry already; the run stored is the one loaded.
        m_runs->SetSelection(m_loaded);
        // The choice moves on only once the run shown is stored; after a refusal StoreRun has
        // already reloaded the list.
        SelectRun(valgt);
    });
    m_struktur->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetKonjunktur(false); });
    m_konjunktur->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetKonjunktur(true); });
    m_modtager->Bind(wxEVT_CHOICE,
                     [this](wxCommandEvent&) { m_current.modtager = m_modtager->GetSelection(); });
    // The quarter can change the run's text, so the list entry is rewritten at once instead of at
    // the next store.
    m_kvartal->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_current.kvt = m_kvartal->GetSelection();
        UpdateRunText();
    });
    m_spin->Bind(wxEVT_SPIN_UP, &CStatistikListeDlg::OnSpin, this);
    m_spin->Bind(wxEVT_SPIN_DOWN, &CStatistikListeDlg::OnSpin, this);
    m_aar->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // The event must go on to the control's own focus handling, which this handler would
        // otherwise replace.
        e.Skip();
        ReadYear();
    });
    FindWindow(ID_NY)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNy(); });
    FindWindow(ID_REDIGER)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRediger(); });
    FindWindow(ID_SLET)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSlet(); });
    FindWindow(ID_DAN)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDanStatistik(); });
}

// Reads the control, not m_liste, so the texts include changes shown but not yet stored.
std::vector<std::string> CStatistikListeDlg::RunTexts() const
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < m_runs->GetCount(); ++i)
        texts.push_back(m_runs->GetString(i).utf8_string());
    return texts;
}

// Adds one entry per run in the order of Runs(), which is what lets both share an index. Clearing
// drops the selection, so the caller has to set it again.
void CStatistikListeDlg::FillRuns()
{
    m_runs->Clear();
    for (const CStatinfoData& run : m_liste.Runs())
        m_runs->Append(U(CStatistikListe::GetRunText(run)));
}

void CStatistikListeDlg::SelectRun(int index)
{
    // On a refusal VisRuns has rebuilt the list, and the index asked for may no longer mean the
    // same run.
    if (!StoreRun())
        return;
    m_runs->SetSelection(index);
    LoadSelectedRun();
}

void CStatistikListeDlg::LoadSelectedRun()
{
    const int selection = m_runs->GetSelection();
    // wxNOT_FOUND and an index past the runs both become -1, the one value the other methods test
    // for.
    m_loaded = selection >= 0 && selection < static_cast<int>(m_liste.Runs().size()) ? selection : -1;
    const bool loaded = m_loaded >= 0;
    // "&Ny" is left out on purpose: with no runs it must stay usable, as it is the way to the
    // first one.
    for (int id : {ID_AAR_SPIN, ID_AAR, ID_STRUKTUR, ID_KONJUNKTUR, ID_RUNS, ID_SLET, ID_DAN,
                   ID_REDIGER, ID_MODTAGER, ID_KVARTAL, ID_BEMAERK})
        FindWindow(id)->Enable(loaded);
    m_kvartalTekst->Show();
    if (loaded)
    {
        // A run that cannot be read again shows as listed.
        if (!m_liste.LoadRun(m_loaded, m_current))
            m_current = m_liste.Runs()[m_loaded];
        ShowRun();
    }
    else
    {
        // m_current keeps its old contents here; m_loaded at -1 is what stops StoreRun, ReadYear
        // and UpdateRunText from using them.
        ShowDateBasis(false);
        m_aar->ChangeValue(wxEmptyString);
        m_struktur->SetValue(false);
        m_konjunktur->SetValue(false);
        m_modtager->SetSelection(0);
        m_kvartal->SetSelection(0);
        m_bemaerk->ChangeValue(wxEmptyString);
    }
    Layout();
}

void CStatistikListeDlg::ShowRun()
{
    m_struktur->SetValue(m_current.type == 0);
    m_konjunktur->SetValue(m_current.type == 1);
    // A stored value outside the table shows as no choice, because the control has no entry for
    // it.
    m_modtager->SetSelection(m_current.modtager >= 0 && m_current.modtager <= 4
                                 ? m_current.modtager
                                 : wxNOT_FOUND);
    m_aar->ChangeValue(wxString::Format("%d", m_current.aar));
    const bool konjunktur = m_current.type == 1;
    m_kvartal->Show(konjunktur);
    m_kvartal->Enable(konjunktur);
    m_kvartalTekst->Show(konjunktur);
    m_kvartal->SetSelection(m_current.kvt >= 0 && m_current.kvt <= 3 ? m_current.kvt
                                                                      : wxNOT_FOUND);
    m_bemaerk->ChangeValue(U(m_current.bemaerk));
    // The date basis is offered for type 0 only, and only when the general option is on.
    ShowDateBasis(m_current.type == 0 && m_dateBasisOption);
    if (m_current.brugdato >= 0 && m_current.brugdato <= 2)
        m_basis[m_current.brugdato]->SetValue(true);
    UpdateRunText();
    Layout();
}

// LoadSelectedRun does not enable or disable the basis buttons with the other fields, so their
// state is set here together with their visibility.
void CStatistikListeDlg::ShowDateBasis(bool show)
{
    m_brugDato->Show(show);
    for (wxRadioButton* b : m_basis)
    {
        b->Show(show);
        b->Enable(show);
    }
}

bool CStatistikListeDlg::StoreRun()
{
    // Nothing loaded counts as success, so that an empty list can be closed and "&Ny" can go on.
    // Callers that need a run must test m_loaded as well.
    if (m_loaded < 0)
        return true;
    // The year reaches m_current when its field loses focus or is spun, and the remark has no
    // handler at all. Both are read here, as Escape can come while the cursor is still in the
    // field.
    ReadYear();
    m_current.bemaerk = m_bemaerk->GetValue().utf8_string();
    m_current.modtager = m_modtager->GetSelection();
    // Unlike the index, the id still finds the run after VisRuns has refilled the list.
    const int id = m_current.id;
    if (m_liste.StoreRun(m_loaded, m_current))
    {
        // The run as stored: what another workstation stored meanwhile shows with the
        // user's changes, and a later store measures from it.
        ShowRun();
        return true;
    }
    VisRuns(id);
    return false;
}

void CStatistikListeDlg::UpdateRunText()
{
    if (m_loaded < 0)
        return;
    const wxString text = U(CStatistikListe::GetRunText(m_current));
    // The text is replaced only when it differs, and the entry is then selected again so that the
    // loaded run stays the chosen one.
    if (m_runs->GetString(m_loaded) != text)
    {
        m_runs->SetString(m_loaded, text);
        m_runs->SetSelection(m_loaded);
    }
}

void CStatistikListeDlg::SetKonjunktur(bool konjunktur)
{
    m_current.type = konjunktur ? 1 : 0;
    m_struktur->SetValue(!konjunktur);
    m_konjunktur->SetValue(konjunktur);
    if (konjunktur)
    {
        // A run that had no usable quarter gets the first: kvt -1 becomes 0. This comes before
        // UpdateRunText, which builds the text from m_current.
        if (m_current.kvt < 0 || m_current.kvt > 3)
            m_current.kvt = 0;
        m_kvartal->SetSelection(m_current.kvt);
    }
    UpdateRunText();
    m_kvartal->Enable(konjunktur);
    m_kvartal->Show(konjunktur);
    m_kvartalTekst->Show(konjunktur);
    ShowDateBasis(!konjunktur && m_dateBasisOption);
    Layout();
}

void CStatistikListeDlg::ReadYear()
{
    if (m_loaded < 0)
        return;
    long aar = 0;
    // Text that is not a whole number, an empty field included, gives year 0.
    if (!m_aar->GetValue().ToLong(&aar))
        aar = 0;
    m_current.aar = static_cast<int>(aar);
    UpdateRunText();
}

void CStatistikListeDlg::OnSpin(wxSpinEvent& event)
{
    // Counts from the text in the field and not from the button's own position: with 2019 typed,
    // one step up gives 2020.
    long aar = 0;
    if (!m_aar->GetValue().ToLong(&aar))
        aar = 0;
    aar += event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    m_aar->ChangeValue(wxString::Format("%ld", aar));
    // ChangeValue sends no event, so the new year is carried to m_current here.
    ReadYear();
}

void CStatistikListeDlg::OnNy()
{
    // The order matters: no new run is made when the one shown could not be stored.
    if (!StoreRun() || m_liste.NewRun() < 0)
        return;
    FillRuns();
    // Relies on the new run standing first in Runs().
    m_runs->SetSelection(0);
    LoadSelectedRun();
}

void CStatistikListeDlg::OnRediger()
{
    // m_loaded is tested after StoreRun, which also returns true when there is no run.
    if (!StoreRun() || m_loaded < 0 || !RefreshRun(m_database, m_current))
        return;
    const int statid = m_current.id;
    if (m_rediger)
        m_rediger(statid);
    // EndModal stores the run once more before it closes, and it may be called only while the
    // dialog is modal.
    if (IsModal())
        EndModal(wxID_OK);
}

void CStatistikListeDlg::OnSlet()
{
    // Edits of the run are not stored before it is deleted. If the delete does not go through, the
    // list is redrawn on the same run only when laestIgen was set; otherwise the fields keep what
    // the user typed.
    bool laestIgen = false;
    if (m_loaded < 0)
        return;
    const int id = m_current.id;
    if (m_liste.AskAndDeleteRun(m_loaded, &laestIgen))
    {
        // The old index no longer stands for the run in m_current; -1 keeps ReadYear and StoreRun
        // from using it until LoadSelectedRun sets it again.
        m_loaded = -1;
        VisRuns(-1);
    }
    else if (laestIgen)
        VisRuns(id);
}

void CStatistikListeDlg::VisRuns(int id)
{
    FillRuns();
    // With ids 7, 5 and 3, id 5 gives index 1, and an unknown id such as -1 gives 0. An empty list
    // gives wxNOT_FOUND.
    int index = m_liste.Runs().empty() ? wxNOT_FOUND : 0;
    for (int i = 0; i < static_cast<int>(m_liste.Runs().size()); ++i)
        if (m_liste.Runs()[i].id == id)
            index = i;
    m_runs->SetSelection(index);
    LoadSelectedRun();
}

void CStatistikListeDlg::OnDanStatistik()
{
    // The file is built from the run's id alone, so the fields have to be stored first.
    if (!StoreRun() || m_loaded < 0 || !RefreshRun(m_database, m_current))
        return;
    // Missing statistics data is told before the user picks a file name.
    CStatistikFil fil(m_database);
    const CStatistikFil::Resultat resultat = fil.Byg(m_current.id);
    if (resultat.udfald == CStatistikFil::Udfald::Afvist)
    {
        platform::ui::Warning(resultat.besked);
        return;
    }
    GemFilValg valg;
    valg.titel = "Gem statistikfilen som";
    valg.forslag = "statistik.esi";
    valg.endelse = ".esi";
    valg.filter = "ESI fil (*.esi)|*.esi|Alle filer (*.*)|*.*";
    // No value means that the user cancelled, and nothing is written. Otherwise the result built
    // above is written as it is, without building it again.
    const auto file = AskSaveFile(this, valg);
    if (!file)
        return;
    fil.Write(resultat, *file);
}

void CStatistikListeDlg::EndModal(int retCode)
{
    // Escape and the close box keep the run as "Luk vinduet" does; a store refused (told)
    // keeps the window open on the run as stored.
    if (!StoreRun())
        return;
    CStdDialog::EndModal(retCode);
}
