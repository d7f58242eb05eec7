/*
 * Edits the supplement and deduction lines of one employee period: a list box on the left, an
 * editor for the selected line on the right. The lines live in m_liste, the list box mirrors them
 * index by index, and m_edited is a working copy of the line at m_selected. Handlers change
 * m_edited, and it must be written back with SetAt before another line is selected or the lines
 * are stored; setting m_selected to -1 first suppresses that write-back. LoadFromRecord starts a
 * period, and SaveLines, or WriteLines followed by LinesStored, ends an edit.
 */
#include "employees/ui/CTFDlg.h"

#include "data/ui/CFeltKontrol.h"
#include "employees/ui/CForuddefTFDlg.h"
#include "employees/ui/CGenbrugTFDlg.h"
#include "employees/ui/CStoreBededagDlg.h"
#include "employees/ui/IDataSheetHost.h"

#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/Udsat.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "employees/CTFSideRegler.h"
#include "employees/CTFLinjeListe.h"
#include "employees/CTFTekstListe.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/TaellerVaerdi.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <limits>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{

// Ties a flag to its check box and, through a pointer to member, to the field of the line, so that
// loops can handle the flags without a case for each.
struct FlagBoks
{
    TFFlag flag;
    int id;
    bool CTillaegFradragData::*member;
};

// Creating the boxes, showing them and taking over a click all run through this table, so a flag
// missing here gets no box and no handler.
const FlagBoks kFlag[] = {
    {TFFlag::Pens, CTFDlg::ID_PENS, &CTillaegFradragData::bPens},
    {TFFlag::Ambi, CTFDlg::ID_AMBI, &CTillaegFradragData::bAmbi},
    {TFFlag::SH, CTFDlg::ID_SH, &CTillaegFradragData::bSH},
    {TFFlag::Ferie, CTFDlg::ID_FERIE, &CTillaegFradragData::bFerie},
    {TFFlag::Fritvalg, CTFDlg::ID_FRITVALG, &CTillaegFradragData::bFritvalg},
    {TFFlag::Sygedagp, CTFDlg::ID_SYGEDAGP, &CTillaegFradragData::bSygedagp},
    {TFFlag::ATP, CTFDlg::ID_ATP, &CTillaegFradragData::bATP},
    {TFFlag::Ferieberettiget, CTFDlg::ID_FERIEBERETTIGET,
     &CTillaegFradragData::bFerieberettiget},
};

// The position gives the kind: index k belongs to kode k + 1, as in ShowLine and the radio button
// handlers.
constexpr int kTypeIds[4] = {CTFDlg::ID_TYPE1, CTFDlg::ID_TYPE2, CTFDlg::ID_TYPE3,
                             CTFDlg::ID_TYPE4};

} // namespace

// With deferBuild set, no controls exist after construction, and Build has to run before a record
// is loaded, since LoadFromRecord uses the controls at once.
CTFDlg::CTFDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst),
      m_tabel(std::make_unique<CTillaegFradragTabel>(kontekst.database)),
      m_stock(std::make_unique<CTfStockTabel>(kontekst.database))
{
    if (!kontekst.deferBuild)
        Build();
}

// Creates the controls, binds their events, and last wraps the three sub-dialogs in function
// members, so the handlers call m_genbrug, m_vaelg and m_storeBededag without knowing the dialogs.
void CTFDlg::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, U("Tillæg / fradrag på lønafregning")), border);
    m_listBox = new wxListBox(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(300, 220)));
    venstre->Add(m_listBox, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(3)));
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    m_tilfoej = new wxButton(this, ID_TILFOEJ, U("T&ilføj"));
    m_slet = new wxButton(this, ID_SLET, "Slet");
    m_sletAlt = new wxButton(this, ID_SLET_ALT, "Slet alt");
    for (wxButton* b : {m_tilfoej, m_slet, m_sletAlt})
        knapper->Add(b, border);
    venstre->Add(knapper);
    auto* genbrug = new wxStaticBoxSizer(wxVERTICAL, this, "Hent til genbrug");
    const int genbrugIds[4] = {ID_GENBRUG1, ID_GENBRUG2, ID_GENBRUG3, ID_GENBRUG4};
    // Counts from 1 because k is also the kode handed to ReuseLine; the arrays are therefore
    // indexed with k - 1.
    for (int k = 1; k <= 4; ++k)
    {
        m_genbrugKnapper[k - 1] = new wxButton(genbrug->GetStaticBox(), genbrugIds[k - 1],
                                               U(CTFSideRegler::KodeNavn(k)));
        genbrug->Add(m_genbrugKnapper[k - 1], wxSizerFlags().Expand().Border(wxALL, 1));
        m_genbrugKnapper[k - 1]->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent&) { ReuseLine(k); });
    }
    venstre->Add(genbrug, wxSizerFlags(border).Expand());
    venstre->Add(new wxStaticText(this, wxID_ANY,
                                  U("Hent foruddefineret tillæg/fradrag (angiv nøgle)")),
                 border);
    auto* noegle = new CTekstFelt(this, ID_NOEGLE, CFeltArt::Tekst());
    noegle->SetMaxLength(20);
    venstre->Add(noegle, wxSizerFlags(border).Expand());
    auto* foruddef = new wxBoxSizer(wxHORIZONTAL);
    m_vaelgKnap = new wxButton(this, ID_VAELG, U("Vælg fra liste..."));
    auto* vedligehold = new wxButton(this, ID_VEDLIGEHOLD, "Vedligehold...");
    foruddef->Add(m_vaelgKnap, border);
    foruddef->Add(vedligehold, border);
    venstre->Add(foruddef);
    top->Add(venstre, wxSizerFlags(1).Expand());

    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    auto* type = new wxStaticBoxSizer(wxVERTICAL, this, "Type");
    const char* typeTekster[4] = {"Till&æg før skat", "F&radrag før skat", "Till&æg efter skat",
                                  "F&radrag efter skat"};
    // wxRB_GROUP on the first button alone makes the four one group, so choosing one releases the
    // others.
    for (int k = 0; k < 4; ++k)
    {
        m_typer[k] = new wxRadioButton(type->GetStaticBox(), kTypeIds[k], U(typeTekster[k]),
                                       wxDefaultPosition, wxDefaultSize,
                                       k == 0 ? wxRB_GROUP : 0);
        type->Add(m_typer[k], wxSizerFlags().Border(wxALL, 1));
        m_typer[k]->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) { OnKind(k + 1); });
    }
    hoejre->Add(type, wxSizerFlags(border).Expand());
    hoejre->Add(new wxStaticText(this, wxID_ANY, U("Tekst p&å lønafregning")), border);
    auto* tekst = new CTekstFelt(this, ID_TEKST, CFeltArt::Tekst(), wxEmptyString,
                                 wxDefaultPosition, FromDIP(wxSize(300, 48)), wxTE_MULTILINE);
    hoejre->Add(tekst, wxSizerFlags(border).Expand());
    auto* beloeb = new wxFlexGridSizer(4, FromDIP(wxSize(6, 2)));
    // The labels stand over the fields, so each field carries its name itself.
    const auto felter = CTFSideRegler::LinjeFelter();
    for (const SkaermFelt& felt : felter)
        beloeb->Add(new wxStaticText(this, wxID_ANY, U(felt.label)));
    // Fills the fourth cell of the label row, so the fields start on the second row, each under
    // its own label, with the check box last.
    beloeb->AddSpacer(0);
    const int ids[] = {ID_ANTAL, ID_SATS, ID_BELOEB};
    // The ids are paired with the fields by position, so LinjeFelter must return at most three, in
    // the order antal, sats, beløb.
    for (std::size_t i = 0; i < felter.size(); ++i)
        beloeb->Add(new CTekstFelt(this, ids[i], felter[i]));
    beloeb->Add(new wxCheckBox(this, ID_KUN_BELOEB, U("kun bel&øb")),
                wxSizerFlags().CenterVertical());
    hoejre->Add(beloeb, border);
    m_overskrift = new wxStaticText(this, ID_OVERSKRIFT, U("Af beløbet beregnes:"));
    hoejre->Add(m_overskrift, border);
    auto* flag = new wxGridSizer(2, FromDIP(wxSize(8, 2)));
    // Every box is created and bound here, but the one for Ferieberettiget is kept out of the grid
    // and placed further down, below the ID_FAST box.
    for (const FlagBoks& f : kFlag)
    {
        auto* box = new wxCheckBox(this, f.id, U(CTFSideRegler::FlagLabel(f.flag)));
        if (f.flag != TFFlag::Ferieberettiget)
            flag->Add(box);
        box->Bind(wxEVT_CHECKBOX, [this, id = f.id](wxCommandEvent&) { OnFlag(id); });
    }
    hoejre->Add(flag, border);
    hoejre->Add(new wxCheckBox(this, ID_FAST, U("Fast tillæg")), border);
    hoejre->Add(Box(ID_FERIEBERETTIGET), border);
    m_storeBededagKnap = new wxButton(this, ID_STORE_BEDEDAG, U("Store\nbededag\ntillæg..."));
    hoejre->Add(m_storeBededagKnap, border);
    top->Add(hoejre, wxSizerFlags(1).Expand());
    SetSizer(top);

    m_listBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { SelectLine(e.GetSelection()); });
    m_tilfoej->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_slet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_sletAlt->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAll(); });
    tekst->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnText(); });
    Box(ID_FAST)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        NoteEdit();
        m_edited.bFast = Box(ID_FAST)->GetValue();
    });
    Box(ID_KUN_BELOEB)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnKunBeloeb(); });
    // Typing gives only the edit notice; the number is taken over when the field loses focus, so
    // half-typed amounts never reach m_edited. Skip passes the event on to other handlers of the
    // field.
    for (int id : {ID_ANTAL, ID_SATS, ID_BELOEB})
    {
        Edit(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            NoteEdit();
            event.Skip();
        });
        BindLeave(Edit(id), [this, id] { OnAmountLost(id); });
    }
    BindLeave(noegle, [this] { OnKeyLost(); });
    m_vaelgKnap->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnVaelgFraListe(); });
    vedligehold->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CForuddefTFDlg dlg(m_seNr, m_tilstand.Kontekst().database, m_tilstand.Kontekst().settings,
                           this);
        dlg.ShowModal();
    });
    m_storeBededagKnap->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStoreBededag(); });

    // Both arguments go in and out: the dialog receives them by reference, and ReuseLine reads -1
    // in either one as nothing chosen.
    m_genbrug = [this](int& kode, int& id) {
        ISwitchboard* switchboard = m_tilstand.Kontekst().switchboard;
        // Without a switchboard the page makes its own text history on first use and keeps it, so
        // later openings of the dialog share it.
        if (switchboard == nullptr && !m_egenHistorik)
            m_egenHistorik = std::make_unique<CTFTekstHistorik>(m_tilstand.Kontekst().database);
        CTFTekstHistorik& historik =
            switchboard != nullptr ? switchboard->GetTFTekster() : *m_egenHistorik;
        // The lambda holds a copy of the switchboard pointer and does nothing when it is null.
        CGenbrugTFDlg dlg(kode, id, m_seNr, m_cprNr, m_tilstand.Kontekst().database,
                          m_tilstand.Kontekst().settings, historik,
                          [switchboard] {
                              if (switchboard != nullptr)
                                  switchboard->SaveSettings();
                          },
                          this);
        dlg.ShowModal();
    };
    m_vaelg = [this](int& id) {
        CVaelgForuddefTFDlg dlg(m_seNr, id, m_tilstand.Kontekst().database,
                                m_tilstand.Kontekst().settings, this);
        return dlg.ShowModal() == wxID_OK;
    };
    m_storeBededag = [this] {
        CStoreBededagDlg dlg(m_seNr, m_cprNr, m_tilstand.Kontekst().database, this);
        return dlg.ShowModal() == wxID_OK;
    };
}

// Defined here, where the included headers complete the types, because unique_ptr needs the full
// type to delete its object.
CTFDlg::~CTFDlg() = default;

// The cast is unchecked, so the id must belong to a text field of this page; before the controls
// are built the result is null.
wxTextCtrl* CTFDlg::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

// Works as Edit does, for check boxes: the id must name one, as nothing checks the type.
wxCheckBox* CTFDlg::Box(int id) const
{
    return static_cast<wxCheckBox*>(FindWindow(id));
}

// Sets no changed flag; whether the lines differ from the stored ones is answered by m_liste in
// CommitEditedLine.
void CTFDlg::NoteEdit()
{
    WarnAfterDispositionDate();
}

void CTFDlg::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    // Opens the load that EndLoad closes at the bottom, so a return added in between would leave
    // the page in the middle of loading.
    m_tilstand.BeginLoad(record.dispdato);
    m_seNr = record.se_nr;
    m_cprNr = record.cpr_nr;
    m_startdato = record.startdato;
    m_slutdato = record.slutdato;
    m_persgrp = record.persgrp;
    m_editable = editable;
    // Cleared together with the field, so leaving the empty field compares equal in OnKeyLost and
    // starts no lookup.
    m_lastKey.clear();
    Edit(ID_NOEGLE)->ChangeValue(wxString());
    Edit(ID_NOEGLE)->Enable(editable);
    m_vaelgKnap->Enable(editable);
    const bool bededag = record.afloen_form == 0;
    m_storeBededagKnap->Show(bededag);
    // Besides a fitting pay form and an editable page, the button needs an end date, as a date
    // value of 0.0 disables it.
    m_storeBededagKnap->Enable(bededag && editable && record.slutdato.GetOleDate() != 0.0);
    // Must be set before a line is shown or the editor cleared, since both ShowFlagControls and
    // ClearEditor read it.
    m_standard = CTFSideRegler::Standard(record);
    m_liste = std::make_unique<CTFLinjeListe>(m_tilstand.Kontekst().database, record);
    FillListBox();
    // The first line is shown directly and not through SelectLine, which would write m_edited,
    // still the previous period's line, into the new list whenever m_selected was left at 0 or
    // above.
    if (m_liste->GetCount() > 0)
    {
        m_selected = 0;
        m_edited = m_liste->GetAt(0);
        ShowLine(m_edited, editable);
        m_listBox->SetSelection(0);
    }
    else
        ClearEditor();
    for (wxButton* b : m_genbrugKnapper)
        b->Enable(editable);
    m_sletAlt->Enable(editable);
    m_slet->Enable(editable);
    m_tilfoej->Enable(editable);
    Layout();
    m_tilstand.EndLoad();
}

// Rebuilds the rows in list order, which keeps a row's index valid as an index into m_liste.
// Clearing also drops the selection, so callers select a line afterwards.
void CTFDlg::FillListBox()
{
    m_listBox->Clear();
    for (const CTillaegFradragData& line : m_liste->GetLines())
        m_listBox->Append(U(CTFSideRegler::Entry(line, true)));
}

// Reads the rows from the list box and not from m_liste, because OnKind takes its row out of the
// box before it asks for a new position.
std::vector<std::string> CTFDlg::Entries() const
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < m_listBox->GetCount(); ++i)
        entries.push_back(m_listBox->GetString(i).utf8_string());
    return entries;
}

// An index outside the list is ignored.
void CTFDlg::SetEntry(int index, const std::string& entry)
{
    if (index >= 0 && index < static_cast<int>(m_listBox->GetCount()))
        m_listBox->SetString(static_cast<unsigned>(index), U(entry));
}

// Fills the editor without touching m_edited. The loaded flag is off meanwhile, so OnText ignores
// events, and is then put back to its former value instead of true, because this also runs inside
// a load.
void CTFDlg::ShowLine(const CTillaegFradragData& line, bool enabled)
{
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    for (int k = 0; k < 4; ++k)
    {
        m_typer[k]->SetValue(line.kode == k + 1);
        m_typer[k]->Enable(enabled);
    }
    Edit(ID_TEKST)->ChangeValue(U(line.text));
    Edit(ID_TEKST)->Enable(enabled);
    // Derived from the amounts, not from bKunTotal: 0 x 0 with a total of 500 is an amount-only
    // line, with antal and sats shown empty. A line of zeros is not, so antal and sats are open
    // for typing.
    const bool kunBeloeb = line.antal == 0.0 && line.sats == 0.0 && line.total != 0.0;
    Box(ID_KUN_BELOEB)->SetValue(kunBeloeb);
    if (kunBeloeb)
    {
        Edit(ID_ANTAL)->ChangeValue(wxString());
        Edit(ID_SATS)->ChangeValue(wxString());
    }
    else
    {
        Edit(ID_ANTAL)->ChangeValue(U(m_format.Format(line.antal)));
        Edit(ID_SATS)->ChangeValue(U(m_format.Format(line.sats)));
    }
    Edit(ID_BELOEB)->ChangeValue(U(m_format.Format(line.total)));
    // Either antal and sats are open, and beløb follows from them, or beløb alone is; the two
    // never take input together.
    Edit(ID_ANTAL)->Enable(enabled && !kunBeloeb);
    Edit(ID_SATS)->Enable(enabled && !kunBeloeb);
    Edit(ID_BELOEB)->Enable(enabled && kunBeloeb);
    Box(ID_KUN_BELOEB)->Enable(enabled);
    Box(ID_FAST)->Enable(enabled);
    Box(ID_FAST)->SetValue(line.bFast);
    Box(ID_FAST)->SetLabel(U(CTFSideRegler::FastTekst(line.kode)));
    ShowFlagControls(line, enabled);
    m_tilstand.SetLoaded(loaded);
}

// CTFSideRegler decides which boxes show and which are active; this method just applies the
// answer.
void CTFDlg::ShowFlagControls(const CTillaegFradragData& line, bool enabled)
{
    const TFFlagVisning v =
        CTFSideRegler::FlagVisning(line.kode, m_standard, line.bSygedagp, line.bKunTotal, enabled);
    m_overskrift->Show(v.overskrift);
    m_overskrift->SetLabel(U(v.overskriftTekst));
    Box(ID_FERIEBERETTIGET)->SetLabel(U(v.ferieberettigetTekst));
    for (const FlagBoks& f : kFlag)
    {
        wxCheckBox* box = Box(f.id);
        box->Show(v.Vist(f.flag));
        box->Enable(v.Aktiv(f.flag));
        // A hidden box keeps its old tick, so the box says nothing about the line then; the value
        // in m_edited stands.
        if (v.Vist(f.flag))
            box->SetValue(line.*f.member);
    }
    // Showing and hiding boxes changes the space they need, so the sizers must run again.
    Layout();
}

// Used when no line is left to select: it empties and disables the fields and leaves m_edited as a
// fresh line.
void CTFDlg::ClearEditor()
{
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    for (wxRadioButton* r : m_typer)
    {
        r->SetValue(false);
        r->Disable();
    }
    for (int id : {ID_TEKST, ID_ANTAL, ID_SATS, ID_BELOEB})
    {
        Edit(id)->ChangeValue(wxString());
        Edit(id)->Disable();
    }
    for (int id : {ID_KUN_BELOEB, ID_FAST})
    {
        Box(id)->SetValue(false);
        Box(id)->Disable();
    }
    Box(ID_FAST)->SetLabel(U("Fast tillæg"));
    // Gives the fresh line this period's keys and the employee's standard flags, so OnAdd can
    // insert m_edited as it stands.
    m_edited.InitForPeriod(m_seNr, m_cprNr, m_startdato, m_slutdato, m_standard.ferieberettiget,
                           m_standard.ferie, m_standard.sh, m_standard.fritvalg, m_standard.atp);
    // A throwaway copy, so that kode 3 picks which flag boxes appear while m_edited keeps its own
    // kode.
    CTillaegFradragData skjult = m_edited;
    skjult.kode = 3;
    ShowFlagControls(skjult, false);
    m_selected = -1;
    m_tilstand.SetLoaded(loaded);
}

// The one step that moves the selection: it stores the open line, then loads the new one into
// m_edited. Callers that have removed, inserted or replaced lines set m_selected to -1 first;
// otherwise the old m_edited would overwrite whatever now stands at that index.
void CTFDlg::SelectLine(int index)
{
    if (!m_liste || index < 0 || index >= m_liste->GetCount())
        return;
    if (m_selected >= 0)
        m_liste->SetAt(m_selected, m_edited);
    m_selected = index;
    m_edited = m_liste->GetAt(index);
    m_listBox->SetSelection(index);
    ShowLine(m_edited, m_editable);
}

// The rows are grouped by kind, so a changed kind can move the line; list box, m_liste and
// m_selected must all end at the same index.
void CTFDlg::OnKind(int kode)
{
    if (m_selected < 0 || !m_liste)
        return;
    NoteEdit();
    m_edited.kode = kode;
    Box(ID_FAST)->SetLabel(U(CTFSideRegler::FastTekst(kode)));
    // Removed before the position is sought, so the line does not count itself and the position is
    // the index it will have after the move.
    m_listBox->Delete(static_cast<unsigned>(m_selected));
    const int position = CTFSideRegler::InsertPosition(Entries(), kode);
    m_listBox->Insert(U(CTFSideRegler::Entry(m_edited, false)), static_cast<unsigned>(position));
    if (position != m_selected)
    {
        m_liste->Move(m_selected, position);
        m_selected = position;
    }
    m_listBox->SetSelection(m_selected);
    m_liste->SetAt(m_selected, m_edited);
    ShowFlagControls(m_edited, m_editable);
}

// The row in the list box follows each keystroke, but m_liste gets the text when m_edited is next
// written back.
void CTFDlg::OnText()
{
    if (!IsLoaded())
        return;
    NoteEdit();
    // The column holds 255 characters; a multi-line field of wx cannot limit itself.
    m_edited.text = platform::text::Left(Edit(ID_TEKST)->GetValue().utf8_string(), 255);
    if (m_selected >= 0)
    {
        SetEntry(m_selected, CTFSideRegler::Entry(m_edited, false));
        m_listBox->SetSelection(m_selected);
    }
}

void CTFDlg::OnFlag(int id)
{
    NoteEdit();
    for (const FlagBoks& f : kFlag)
        if (f.id == id)
            m_edited.*f.member = Box(id)->GetValue();
    // With am in the employee's standard, sygedagp rules out ambi: ticking it clears and locks the
    // ambi box. Unticking unlocks the box again but does not bring the old tick back.
    if (id == ID_SYGEDAGP && m_standard.am)
    {
        const bool syg = Box(ID_SYGEDAGP)->GetValue();
        if (syg)
        {
            m_edited.bAmbi = false;
            Box(ID_AMBI)->SetValue(false);
        }
        Box(ID_AMBI)->Enable(!syg && m_editable);
    }
}

// Switches between the two ways of giving an amount. From 3 x 150 = 450, ticking sets antal and
// sats to 0 and leaves 450 as a free amount; unticking sets all three to 0, as a total cannot be
// split back into its factors.
void CTFDlg::OnKunBeloeb()
{
    NoteEdit();
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    m_edited.bKunTotal = Box(ID_KUN_BELOEB)->GetValue();
    Edit(ID_SATS)->ChangeValue("0,00");
    if (m_edited.bKunTotal)
    {
        m_edited.sats = m_edited.antal = 0.0;
        Edit(ID_ANTAL)->ChangeValue("0,00");
        Edit(ID_ANTAL)->Disable();
        Edit(ID_SATS)->Disable();
        // Enabled before SetFocus, because a disabled field cannot take the focus.
        Edit(ID_BELOEB)->Enable();
        Edit(ID_BELOEB)->SetFocus();
        Edit(ID_BELOEB)->SelectAll();
    }
    else
    {
        Edit(ID_ANTAL)->ChangeValue("0,00");
        Edit(ID_BELOEB)->ChangeValue("0,00");
        m_edited.antal = m_edited.sats = m_edited.total = 0.0;
        Edit(ID_ANTAL)->Enable();
        Edit(ID_SATS)->Enable();
        Edit(ID_BELOEB)->Disable();
        Edit(ID_ANTAL)->SetFocus();
        Edit(ID_ANTAL)->SelectAll();
    }
    // ATP counts the antal of kode 1 lines, as GetAtpTimer shows, so the box disappears when the
    // line has no antal. The flag in m_edited is kept and shown again when the box returns.
    const bool atp = m_edited.kode == 1 && !m_edited.bKunTotal;
    Box(ID_ATP)->Show(atp);
    Box(ID_ATP)->Enable(atp && m_editable);
    if (atp)
        Box(ID_ATP)->SetValue(m_edited.bATP);
    Layout();
    m_tilstand.SetLoaded(loaded);
}

// Takes over a number when its field is left, and keeps total equal to antal times sats for lines
// that have them.
void CTFDlg::OnAmountLost(int id)
{
    // A disabled field holds no edit (a kun-beløb line shows no antal and sats).
    if (m_selected < 0 || !Edit(id)->IsEnabled())
        return;
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    // Text that yields no number counts as 0.0 here, while EditorLine falls back on the line's
    // existing value.
    const double value = feltkontrol::Tal(Edit(id), 0.0);
    if (id == ID_BELOEB)
    {
        m_edited.total = value;
        m_format.SetText(Edit(id)->GetValue().utf8_string());
        Edit(id)->ChangeValue(U(m_format.Reformat()));
    }
    else
    {
        (id == ID_ANTAL ? m_edited.antal : m_edited.sats) = m_format.Rounded(value);
        Edit(id)->ChangeValue(U(m_format.Format(m_format.Rounded(value))));
        // Calculated from the factors already rounded, then rounded itself: antal 7,5 and sats 120
        // give 900. The beløb field is rewritten in the same step, so screen and line agree.
        m_edited.total = m_format.Rounded(m_edited.sats * m_edited.antal);
        Edit(ID_BELOEB)->ChangeValue(U(m_format.Format(m_edited.total)));
    }
    m_tilstand.SetLoaded(loaded);
}

// Puts m_edited in as a new line at the place its kode calls for. The caller must already have
// written the previously selected line back, because m_edited now holds the new one.
void CTFDlg::InsertEdited()
{
    const int position = CTFSideRegler::InsertPosition(Entries(), m_edited.kode);
    // List and list box take the line at the same position, which keeps their indexes aligned.
    m_liste->InsertAt(position, m_edited);
    m_listBox->Insert(U(CTFSideRegler::Entry(m_edited, false)), static_cast<unsigned>(position));
    // The new line is shown through the selection step, with nothing written back first.
    m_selected = -1;
    SelectLine(position);
}

void CTFDlg::OnAdd()
{
    if (!m_liste)
        return;
    NoteEdit();
    if (m_selected < 0)
    {
        m_liste->InsertAt(0, m_edited);
        m_listBox->Insert(U(CTFSideRegler::Entry(m_edited, false)), 0);
        SelectLine(0);
    }
    else
    {
        // With a line selected, its edits are stored first and a copy of it is then added, so the
        // new line starts with the same contents.
        m_liste->SetAt(m_selected, m_edited);
        InsertEdited();
    }
    Edit(ID_TEKST)->SetFocus();
}

void CTFDlg::OnDelete()
{
    if (m_selected < 0 || !m_liste)
        return;
    NoteEdit();
    m_listBox->Delete(static_cast<unsigned>(m_selected));
    m_liste->RemoveAt(m_selected);
    int next = m_selected;
    // The line that moves up takes the selection. Deleting index 2 of three lines leaves two, so
    // index 1 is chosen; deleting the last remaining line gives -1 and an empty editor.
    if (next >= m_liste->GetCount())
        next = m_liste->GetCount() - 1;
    if (next < 0)
    {
        ClearEditor();
        return;
    }
    // m_edited still holds the deleted line; without this, SelectLine would write it over the
    // neighbour.
    m_selected = -1;
    SelectLine(next);
}

void CTFDlg::OnDeleteAll()
{
    if (!m_liste)
        return;
    NoteEdit();
    m_listBox->Clear();
    // Runs from the end so the remaining indexes stay valid while lines disappear.
    for (int i = m_liste->GetCount() - 1; i >= 0; --i)
        m_liste->RemoveAt(i);
    m_selected = -1;
    ClearEditor();
}

// Adds a copy of an earlier line, chosen in the dialog for the given kode, to this period.
void CTFDlg::ReuseLine(int kode)
{
    if (!m_liste)
        return;
    NoteEdit();
    int id = -1;
    m_genbrug(kode, id);
    if (kode == -1 || id == -1)
        return;
    CTillaegFradragData line;
    // Read into a local line, so a failed read leaves the line being edited as it was.
    if (!m_tabel->ReadById(id, line))
        return;
    // m_edited is about to be replaced, so its changes have to go into the list first.
    if (m_selected >= 0)
        m_liste->SetAt(m_selected, m_edited);
    // The line read may belong to another period; these keys attach the copy to the one on screen.
    line.se_nr = m_seNr;
    line.cpr_nr = m_cprNr;
    line.startdato = m_startdato;
    line.slutdato = m_slutdato;
    // A line of zeros is not treated as amount-only, which matches ShowLine opening antal and sats
    // for it.
    if (m_format.IsEqual(line.antal, 0.0) && m_format.IsEqual(line.sats, 0.0) &&
        m_format.IsEqual(line.total, 0.0))
        line.bKunTotal = false;
    if (m_standard.ferieberettiget && (line.kode == 1 || line.kode == 2))
        line.bFerieberettiget = true;
    m_edited = line;
    InsertEdited();
}

// Common end of the key field and the list dialog: it copies a predefined line into m_edited field
// by field, because the stock record is another type, and inserts it as a new line. Callers make
// sure m_liste exists.
void CTFDlg::ApplyForuddefineret(const CTfStockData& stock)
{
    NoteEdit();
    if (m_selected >= 0)
        m_liste->SetAt(m_selected, m_edited);
    m_edited.se_nr = m_seNr;
    m_edited.cpr_nr = m_cprNr;
    m_edited.startdato = m_startdato;
    m_edited.slutdato = m_slutdato;
    m_edited.kode = stock.kode;
    m_edited.text = stock.text;
    m_edited.antal = stock.antal;
    m_edited.sats = stock.sats;
    m_edited.total = stock.total;
    m_edited.bKunTotal = stock.bKunTotal;
    m_edited.bFerie = stock.bFerie;
    m_edited.bSH = stock.bSH;
    m_edited.bPens = stock.bPens;
    m_edited.bAmbi = stock.bAmbi;
    m_edited.bSygedagp = stock.bSygedagp;
    m_edited.bATP = stock.bATP;
    m_edited.bFritvalg = stock.bFritvalg;
    m_edited.bFast = false;
    if (stock.antal == 0.0 && stock.sats == 0.0 && stock.total == 0.0)
        m_edited.bKunTotal = false;
    if (m_standard.ferieberettiget && (stock.kode == 1 || stock.kode == 2))
        m_edited.bFerieberettiget = true;
    InsertEdited();
    // Runs after InsertEdited, since showing the line settles which fields are enabled. A line
    // with antal gets the focus there, an amount-only line gets it in beløb, and the break stops
    // at the first.
    for (int id : {ID_ANTAL, ID_BELOEB})
        if (Edit(id)->IsEnabled())
        {
            Edit(id)->SetFocus();
            Edit(id)->SelectAll();
            break;
        }
}

// Leaving the field inserts the predefined line at once, so the key is remembered: passing through
// the field again with the same text must not insert it twice.
void CTFDlg::OnKeyLost()
{
    const std::string key = Edit(ID_NOEGLE)->GetValue().utf8_string();
    if (key == m_lastKey || !m_liste || !m_editable)
        return;
    // Stored before the lookup, so a key that finds nothing is not looked up again until the text
    // changes.
    m_lastKey = key;
    CTfStockData stock;
    if (m_stock->ReadByKey(key, m_persgrp, m_seNr, stock))
        ApplyForuddefineret(stock);
}

void CTFDlg::OnVaelgFraListe()
{
    if (!m_liste)
        return;
    int id = -1;
    CTfStockData stock;
    // The id is read only after the dialog returned OK; on cancel the second call is skipped and
    // nothing is inserted.
    if (m_vaelg(id) && m_stock->ReadById(id, stock))
        ApplyForuddefineret(stock);
}

void CTFDlg::OnStoreBededag()
{
    if (!m_storeBededag())
        return;
    CSettings* settings = m_tilstand.Kontekst().settings;
    // The setting is turned off just for the reload and then put back, so the user's own choice
    // survives.
    const bool spoerg = settings != nullptr && settings->bSpoergGem;
    if (settings != nullptr)
        settings->bSpoergGem = false;
    // The dialog stored its line through the database and not through m_liste, so the page must be
    // loaded again to show it.
    if (Host() != nullptr)
        Host()->ReloadAndStore();
    if (settings != nullptr)
        settings->bSpoergGem = spoerg;
    ui::Message("Der er oprettet et tillæg med Store bededag kompensation.", ui::Buttons::Ok,
                ui::Icon::Information, ui::kAppTitle);
}

// Moves the open edits into the list so HasChanges counts them too; nothing is stored yet. It
// returns false when no list is loaded.
bool CTFDlg::CommitEditedLine()
{
    if (!m_liste)
        return false;
    if (m_editable && m_selected >= 0)
        m_liste->SetAt(m_selected, m_edited);
    return m_liste->HasChanges();
}

// Returns a copy as of the last write-back. Call CommitEditedLine first if the line still being
// edited has to be included.
std::vector<CTillaegFradragData> CTFDlg::GetLines()
{
    return m_liste ? m_liste->GetLines() : std::vector<CTillaegFradragData>();
}

// Stores the lines on their own. False means nothing was stored, which includes a read-only page;
// true means the editor has been refreshed from the stored lines.
bool CTFDlg::SaveLines()
{
    if (!m_editable || !m_liste)
        return false;
    if (m_selected >= 0)
        m_liste->SetAt(m_selected, m_edited);
    if (!m_liste->Save())
    {
        if (m_liste->ChangedElsewhere())
            ShowKeptLines();
        return false;
    }
    ShowStoredLines();
    return true;
}

// Writes the lines as part of the pay view's larger store. A read-only page returns true here,
// unlike in SaveLines, so having nothing to write does not fail the whole store. The editor is not
// refreshed on success; that waits for LinesStored.
bool CTFDlg::WriteLines()
{
    if (!m_editable || !m_liste)
        return true;
    if (m_selected >= 0)
        m_liste->SetAt(m_selected, m_edited);
    bool written = false;
    if (m_liste->Write(written))
        return true;
    // The message text is built when the lambda is created, before Behold runs, so the later
    // warning does not depend on what the list holds by then.
    if (m_liste->ChangedElsewhere())
    {
        // Told once the pay view's store has given its transaction back, after its own
        // message that nothing was stored: a message never holds the write lock.
        udsat::Kald(this, [this, tekst = tflinjefletning::Tekst(m_liste->Afvisninger())] {
            ui::Warning(tekst);
        });
        m_liste->Behold();
        ShowKeptLines();
    }
    return false;
}

// Refills the list box after lines were changed elsewhere and tries to stay on the same line. It
// matches by id, since the contents may differ; an id of 0, or one no longer there, falls back to
// the first line.
void CTFDlg::ShowKeptLines()
{
    const int id = m_selected >= 0 ? m_edited.id : 0;
    FillListBox();
    const std::vector<CTillaegFradragData>& lines = m_liste->GetLines();
    int found = lines.empty() ? -1 : 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (id != 0 && lines[i].id == id)
            found = static_cast<int>(i);
    // The list now holds what counts, so the old m_edited must not be written back into it.
    m_selected = -1;
    if (found < 0)
        ClearEditor();
    else
        SelectLine(found);
}

// Completes WriteLines: to be called once the surrounding store has succeeded, so the list does
// not count its lines as stored too early.
void CTFDlg::LinesStored()
{
    if (!m_editable || !m_liste)
        return;
    m_liste->Stored();
    ShowStoredLines();
}

// Finds the open line again by its contents and not by id. If several lines have the same contents
// the last one is selected, and without a match the first.
void CTFDlg::ShowStoredLines()
{
    const CTillaegFradragData edited = m_edited;
    FillListBox();
    int found = -1;
    const std::vector<CTillaegFradragData>& lines = m_liste->GetLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].SameContent(edited))
            found = static_cast<int>(i);
    if (found < 0 && !lines.empty())
        found = 0;
    m_selected = -1;
    if (found < 0)
        ClearEditor();
    else
        SelectLine(found);
}

// Gives the line as it looks on screen, including amounts not yet taken over by leaving a field,
// and leaves m_edited alone so a running total can be worked out in the middle of an edit.
CTillaegFradragData CTFDlg::EditorLine()
{
    CTillaegFradragData line = m_edited;
    line.text = platform::text::Left(Edit(ID_TEKST)->GetValue().utf8_string(), 255);
    // A field whose text does not fit keeps the line's value (it is refused where typed).
    line.antal = Edit(ID_ANTAL)->IsEnabled() ? feltkontrol::Tal(Edit(ID_ANTAL), line.antal) : 0.0;
    line.sats = Edit(ID_SATS)->IsEnabled() ? feltkontrol::Tal(Edit(ID_SATS), line.sats) : 0.0;
    line.total = feltkontrol::Tal(Edit(ID_BELOEB), line.total);
    // The factors win over the beløb field, which may lag behind while typing: 2 x 75 gives 150
    // whatever it shows. With both at 0 the typed total stands.
    if (line.antal != 0.0 || line.sats != 0.0)
        line.total = line.antal * line.sats;
    return line;
}

// Sums the stored ATP lines except the open one and adds that one from the screen. With 20 in the
// other lines and 7,5 just typed, the result is 27,5.
double CTFDlg::GetAtpTimer()
{
    if (!m_liste)
        return 0.0;
    double sum = m_liste->SumAtpTimer(m_edited.id);
    if (m_selected < 0)
        return sum;
    CTillaegFradragData line = m_edited;
    if (Edit(ID_ANTAL)->IsEnabled())
        line.antal = feltkontrol::Tal(Edit(ID_ANTAL), line.antal);
    // The kind and flag are tested on the edited copy, so unticking ATP removes the line's hours
    // at once.
    if (line.kode == 1 && line.bATP)
        sum += line.antal;
    return sum;
}

double CTFDlg::GetTaellerVaerdi(const CTaellevaerkData& taeller)
{
    if (!m_liste)
        return 0.0;
    // The open line is left out here because its on-screen version is added below; otherwise it
    // would count twice. With no selection the lowest int serves as an id that is not expected on
    // any line, so nothing is left out.
    const int excluded = m_selected >= 0 ? m_edited.id : std::numeric_limits<int>::min();
    double sum = m_liste->SumTaellerVaerdi(taeller, excluded);
    if (m_selected >= 0)
        sum += taeller::GetTaellerTfVaerdi(EditorLine(), taeller);
    return sum;
}

// The extra record is left unnamed because the lines depend on the main record alone.
void CTFDlg::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                      const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}
