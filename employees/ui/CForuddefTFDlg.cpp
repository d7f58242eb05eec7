/*
 * Lets the user maintain a company's predefined additions and deductions, and offers a second
 * dialog for picking one. The list rows and m_ids run in parallel, so a row number leads to the id
 * of a stored line. In the first dialog m_edited is the working copy of the selected line, while
 * m_linje holds the line as last read or stored; comparing the two tells whether there is anything
 * to save. Edits go into m_edited and the list at once, but reach the table in CommitCurrent,
 * which must run before another line is loaded. m_filling mutes the list and text handlers while
 * the code itself changes the controls.
 */
#include "employees/ui/CForuddefTFDlg.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "data/ui/WxText.h"
#include "data/ui/CFeltKontrol.h"
#include "data/ui/ListeKolonner.h"
#include "employees/CTFSideRegler.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{

// Ties a checkbox to its field in the line and to the key by which the display rules know it.
struct Flag
{
    TFFlag flag;
    int id;
    bool CTfStockData::*member;
};

// The order here is the order of the boxes in the two-column grid.
const Flag kFlag[] = {
    {TFFlag::Pens, CForuddefTFDlg::ID_PENS, &CTfStockData::bPens},
    {TFFlag::Ambi, CForuddefTFDlg::ID_AMBI, &CTfStockData::bAmbi},
    {TFFlag::SH, CForuddefTFDlg::ID_SH, &CTfStockData::bSH},
    {TFFlag::Ferie, CForuddefTFDlg::ID_FERIE, &CTfStockData::bFerie},
    {TFFlag::Fritvalg, CForuddefTFDlg::ID_FRITVALG, &CTfStockData::bFritvalg},
    {TFFlag::Sygedagp, CForuddefTFDlg::ID_SYGEDAGP, &CTfStockData::bSygedagp},
    {TFFlag::ATP, CForuddefTFDlg::ID_ATP, &CTfStockData::bATP},
};

void AddColumns(wxListCtrl* liste)
{
    liste->AppendColumn(U("Nøgle"), wxLIST_FORMAT_LEFT, liste->FromDIP(105));
    liste->AppendColumn("Personalegruppe", wxLIST_FORMAT_LEFT, liste->FromDIP(140));
    liste->AppendColumn("Type", wxLIST_FORMAT_LEFT, liste->FromDIP(100));
    liste->AppendColumn(U("Tekst på lønafregning"), wxLIST_FORMAT_LEFT, liste->FromDIP(240));
}

// Group -1 means no group and is shown as a dash, while a group that cannot be looked up because
// there is no company leaves the cell empty.
void SetRow(wxListCtrl* liste, long row, const CTfStockData& line, const CFirmaSettings* firma)
{
    liste->SetItem(row, 0, U(line.key));
    const std::string gruppe = line.persgrp == -1 ? "-"
                               : firma != nullptr ? firma->GetPersonalegruppeNavn(line.persgrp)
                                                  : std::string();
    liste->SetItem(row, 1, U(gruppe));
    liste->SetItem(row, 2, U(CTFSideRegler::KodeNavn(line.kode)));
    liste->SetItem(row, 3, U(line.text));
}

// Changing the state can send a selection event, so callers that do not want the line loaded set
// m_filling around the call.
void Select(wxListCtrl* liste, long row)
{
    liste->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    liste->EnsureVisible(row);
}

} // namespace

// Empties and refills the list. Element n of the result is the id of row n, and callers must keep
// the two in step when they insert or delete.
std::vector<int> FillForuddefListe(wxListCtrl* liste, CTfStockTabel& tabel,
                                   const std::string& seNr, const CFirmaSettings* firma)
{
    liste->DeleteAllItems();
    std::vector<int> ids;
    for (const CTfStockData& line : tabel.ReadForCompany(seNr))
    {
        const long row = liste->InsertItem(liste->GetItemCount(), wxString());
        SetRow(liste, row, line, firma);
        ids.push_back(line.id);
    }
    // Done once after the loop, when the rows are in place.
    TilpasKolonner(*liste);
    return ids;
}

CForuddefTFDlg::CForuddefTFDlg(const std::string& seNr, CLoenDatabase* database,
                               CSettings* settings, wxWindow* parent)
    : CStdDialog(parent, "Foruddefinerede tillæg og fradrag"), m_seNr(seNr),
      m_tabel(std::make_unique<CTfStockTabel>(database)),
      m_linje(std::make_unique<CForuddefTFLinje>(*m_tabel))
{
    // Without settings m_firma stays null. The group list then has just its first entry.
    if (settings != nullptr)
        m_firma = settings->FindFirma(seNr);
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(2));
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(600, 200)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    AddColumns(m_liste);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    auto* tilfoej = new wxButton(this, ID_TILFOEJ, U("T&ilføj"));
    auto* slet = new wxButton(this, ID_SLET, "Slet");
    knapper->Add(tilfoej, border);
    knapper->Add(slet, border);
    Body()->Add(knapper);

    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    grid->Add(new wxStaticText(this, wxID_ANY, U("Nøgle (opslagsværdi)")));
    auto* noegle = new CTekstFelt(this, ID_NOEGLE, CFeltArt::Tekst());
    // The key column holds 20 characters.
    noegle->SetMaxLength(20);
    grid->Add(noegle);
    grid->Add(new wxStaticText(this, wxID_ANY, "Personalegruppe"));
    m_persgrp = new wxChoice(this, ID_PERSGRP);
    m_persgrp->Append("Ingen personalegruppe");
    // m_grupper runs parallel to the entries of the choice, with -1 standing for the first one.
    m_grupper.push_back(-1);
    if (m_firma != nullptr)
        for (const auto& gruppe : m_firma->persgrupper)
        {
            m_persgrp->Append(U(gruppe->navn));
            m_grupper.push_back(gruppe->id);
        }
    grid->Add(m_persgrp);
    Body()->Add(grid, border);
    auto* typer = new wxBoxSizer(wxHORIZONTAL);
    const char* typeTekster[4] = {"Till&æg før skat", "F&radrag før skat", "Till&æg efter skat",
                                  "F&radrag efter skat"};
    for (int k = 0; k < 4; ++k)
    {
        m_typer[k] = new wxRadioButton(this, ID_TYPE1 + k, U(typeTekster[k]), wxDefaultPosition,
                                       wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        typer->Add(m_typer[k], border);
        m_typer[k]->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) {
            // The buttons count from 0 and the codes from 1, so the third button gives code 3. The
            // boxes are redone because the code decides which of them apply.
            m_edited.kode = k + 1;
            ShowRow();
            ShowFlags();
        });
    }
    Body()->Add(typer);
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Tekst p&å lønafregning")), border);
    auto* tekst = new CTekstFelt(this, ID_TEKST, CFeltArt::Tekst(), wxEmptyString,
                                 wxDefaultPosition, FromDIP(wxSize(400, 44)), wxTE_MULTILINE);
    Body()->Add(tekst, wxSizerFlags(border).Expand());
    auto* beloeb = new wxFlexGridSizer(4, FromDIP(wxSize(6, 2)));
    // The labels stand over the fields, so each field carries its name itself.
    const auto felter = CTFSideRegler::LinjeFelter();
    // The grid has four columns: the labels and an empty cell make the first row, the fields and
    // the checkbox the second. This and the ids below rely on LinjeFelter giving quantity, rate
    // and amount in that order.
    for (const SkaermFelt& felt : felter)
        beloeb->Add(new wxStaticText(this, wxID_ANY, U(felt.label)));
    beloeb->AddSpacer(0);
    const int ids[] = {ID_ANTAL, ID_SATS, ID_BELOEB};
    for (std::size_t i = 0; i < felter.size(); ++i)
        beloeb->Add(new CTekstFelt(this, ids[i], felter[i]));
    beloeb->Add(new wxCheckBox(this, ID_KUN_BELOEB, U("kun bel&øb")));
    Body()->Add(beloeb, border);
    m_overskrift = new wxStaticText(this, ID_OVERSKRIFT, U("Af beløbet beregnes:"));
    Body()->Add(m_overskrift, border);
    auto* flag = new wxGridSizer(2, FromDIP(wxSize(8, 2)));
    for (const Flag& f : kFlag)
    {
        auto* box = new wxCheckBox(this, f.id, U(CTFSideRegler::FlagLabel(f.flag)));
        flag->Add(box);
        box->Bind(wxEVT_CHECKBOX, [this, f](wxCommandEvent&) {
            m_edited.*f.member = Box(f.id)->GetValue();
            // Sickness benefit rules out the AMBI flag: ticking it clears and locks that box.
            // Unticking unlocks the box but does not bring the old tick back.
            if (f.flag == TFFlag::Sygedagp)
            {
                if (m_edited.bSygedagp)
                {
                    m_edited.bAmbi = false;
                    Box(ID_AMBI)->SetValue(false);
                }
                Box(ID_AMBI)->Enable(!m_edited.bSygedagp);
            }
        });
    }
    Body()->Add(flag, border);
    FinishLayout(wxOK, "&Luk vindue");

    FillList();
    if (m_ids.empty())
        SelectItem(-1);
    else
        Select(m_liste, 0);
    // The list events are not bound yet, so selecting the first row above did not load it; this
    // call does.
    SelectItem(m_ids.empty() ? -1 : 0);

    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        if (m_filling)
            return;
        // The order matters: SelectItem overwrites m_edited, and CommitCurrent still needs
        // m_current to point at the row being left.
        CommitCurrent();
        SelectItem(static_cast<int>(event.GetIndex()));
    });
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent&) {
        // The list is read again from the table, so pending edits are stored first. The line is
        // then found by its id, as its row may have changed. Select runs here without m_filling,
        // so its event loads the line afresh.
        CommitCurrent();
        const int id = m_edited.id;
        FillList();
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] == id)
                Select(m_liste, static_cast<long>(i));
    });
    tilfoej->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    slet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    noegle->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_filling)
            return;
        m_edited.key = Edit(ID_NOEGLE)->GetValue().utf8_string();
        ShowRow();
    });
    tekst->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_filling)
            return;
        // The text is cut at 255 before it is kept, so the list shows what will be stored and not
        // all that was typed.
        m_edited.text = platform::text::Left(Edit(ID_TEKST)->GetValue().utf8_string(), 255);
        ShowRow();
    });
    m_persgrp->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int sel = m_persgrp->GetSelection();
        // Both the first entry and no selection at all give -1.
        m_edited.persgrp = sel > 0 ? m_grupper[static_cast<std::size_t>(sel)] : -1;
        ShowRow();
    });
    Box(ID_KUN_BELOEB)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnKunBeloeb(); });
    for (int id : {ID_ANTAL, ID_SATS, ID_BELOEB})
    {
        Edit(id)->Bind(wxEVT_KILL_FOCUS, [this, id](wxFocusEvent& event) {
            OnAmountLost(id);
            // The control needs the focus event itself, so it must be passed on.
            event.Skip();
        });
    }
    // Ending the dialog with OK sends no close event, so the pending line is stored both here and
    // in the close handler. Skip lets the normal closing go on.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        CommitCurrent();
        event.Skip();
    }, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        CommitCurrent();
        event.Skip();
    });
}

CForuddefTFDlg::~CForuddefTFDlg() = default;

wxTextCtrl* CForuddefTFDlg::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

wxCheckBox* CForuddefTFDlg::Box(int id) const
{
    return static_cast<wxCheckBox*>(FindWindow(id));
}

// Clearing and filling can send selection events, which would otherwise commit and load lines
// while m_ids is out of date.
void CForuddefTFDlg::FillList()
{
    m_filling = true;
    m_ids = FillForuddefListe(m_liste, *m_tabel, m_seNr, m_firma);
    m_filling = false;
}

// Loads the line at the given row and sets each control to match; -1 leaves the dialog with no
// line and its inputs locked. The line is read from the table and not from the list, so it is as
// fresh as possible.
void CForuddefTFDlg::SelectItem(int index)
{
    m_filling = true;
    // A line that cannot be read (told by the table) or is gone is not edited.
    const bool editing = index >= 0 && index < static_cast<int>(m_ids.size())
                         && m_linje->Laes(m_ids[static_cast<std::size_t>(index)]);
    if (!editing)
        m_linje->Ingen();
    m_current = editing ? index : -1;
    // From here m_edited equals what m_linje shows, so CommitCurrent finds nothing to store until
    // the user changes something.
    m_edited = m_linje->Vist();
    Edit(ID_NOEGLE)->ChangeValue(U(m_edited.key));
    // A group that the company does not have shows as the first entry, but m_edited keeps its
    // number, so merely viewing the line does not alter it.
    int gruppe = 0;
    for (std::size_t i = 1; i < m_grupper.size(); ++i)
        if (m_grupper[i] == m_edited.persgrp)
            gruppe = static_cast<int>(i);
    m_persgrp->SetSelection(gruppe);
    for (int k = 0; k < 4; ++k)
        m_typer[k]->SetValue(m_edited.kode == k + 1);
    Edit(ID_TEKST)->ChangeValue(U(m_edited.text));
    // An amount with neither quantity nor rate must have been entered directly: 0, 0 and 500 ticks
    // the box. With 3 at 100 making 300, or with all three at zero, it stays unticked and the
    // amount is locked.
    const bool kunBeloeb = m_edited.antal == 0.0 && m_edited.sats == 0.0 && m_edited.total != 0.0;
    Box(ID_KUN_BELOEB)->SetValue(kunBeloeb);
    Edit(ID_ANTAL)->ChangeValue(U(m_format.Format(m_edited.antal)));
    Edit(ID_SATS)->ChangeValue(U(m_format.Format(m_edited.sats)));
    Edit(ID_BELOEB)->ChangeValue(U(m_format.Format(m_edited.total)));
    for (int id : {ID_NOEGLE, ID_TEKST})
        Edit(id)->Enable(editing);
    m_persgrp->Enable(editing);
    for (wxRadioButton* r : m_typer)
        r->Enable(editing);
    Box(ID_KUN_BELOEB)->Enable(editing);
    Edit(ID_ANTAL)->Enable(editing && !kunBeloeb);
    Edit(ID_SATS)->Enable(editing && !kunBeloeb);
    Edit(ID_BELOEB)->Enable(editing && kunBeloeb);
    FindWindow(ID_SLET)->Enable(editing);
    // Needs m_current and m_edited, so it comes after both are set.
    ShowFlags();
    m_filling = false;
}

// Asks the rules which boxes apply to this type and sets them accordingly. It runs again when the
// type or the amount-only choice changes, since both are part of the question.
void CForuddefTFDlg::ShowFlags()
{
    TFStandard standard;
    standard.am = true;
    const TFFlagVisning v = CTFSideRegler::FlagVisning(m_edited.kode, standard, m_edited.bSygedagp,
                                                       m_edited.bKunTotal, m_current >= 0);
    m_overskrift->Show(v.overskrift);
    m_overskrift->SetLabel(U(v.overskriftTekst));
    for (const Flag& f : kFlag)
    {
        Box(f.id)->Show(v.Vist(f.flag));
        Box(f.id)->Enable(v.Aktiv(f.flag));
        // A hidden box is shown unticked, but the flag in m_edited is left as it was and returns
        // with the box.
        Box(f.id)->SetValue(v.Vist(f.flag) && m_edited.*f.member);
    }
    // Boxes that appear or vanish move the others, so the dialog is laid out again.
    Layout();
}

// Puts the working copy in the list, so the row follows the typing before anything is stored.
void CForuddefTFDlg::ShowRow()
{
    if (m_current < 0)
        return;
    SetRow(m_liste, m_current, m_edited, m_firma);
    TilpasKolonner(*m_liste);
}

void CForuddefTFDlg::CommitCurrent()
{
    // An unchanged line is not written, so browsing through the list causes no updates.
    if (!m_linje->Valgt() || m_edited.Equals(m_linje->Vist()))
        return;
    // Only the fields changed here are written over the line as it stands now.
    if (m_linje->Gem(m_edited) == Raekkeudfald::Borte)
        ui::Warning("Linien findes ikke længere og er ikke gemt.");
    // Stored, the line shows as stored, with what another workstation stored in the other
    // fields; refused for a field changed here and elsewhere, as stored now; not stored
    // (told), as it was read, so that no change shows as saved.
    m_edited = m_linje->Vist();
    ShowRow();
}

void CForuddefTFDlg::OnAdd()
{
    // The working copy is about to be replaced, so pending edits are stored first.
    CommitCurrent();
    CTfStockData line;
    line.persgrp = -1;
    line.kode = 1;
    line.se_nr = m_seNr;
    line.bPens = true;
    line.bAmbi = true;
    // The line is stored at once with its starting values, because the list needs an id for it;
    // the user then edits it like an existing one.
    const int id = m_tabel->Insert(line);
    // A failure has been told by the table, with its cause.
    if (id < 0)
        return;
    // Until SelectItem below, m_current is one too low: the line that was row 2 is now row 3. A
    // selection event let through here would act on the wrong row.
    m_filling = true;
    m_ids.insert(m_ids.begin(), id);
    line.id = id;
    m_liste->InsertItem(0, wxString());
    SetRow(m_liste, 0, line, m_firma);
    TilpasKolonner(*m_liste);
    Select(m_liste, 0);
    m_filling = false;
    SelectItem(0);
    Edit(ID_TEKST)->SetFocus();
}

void CForuddefTFDlg::OnDelete()
{
    if (m_current < 0)
        return;
    const std::string type = m_liste->GetItemText(m_current, 2).utf8_string();
    const std::string text = m_liste->GetItemText(m_current, 3).utf8_string();
    // A type that begins with this word is asked about as an addition, and anything else as a
    // deduction.
    const char* format = type.rfind("Tillæg", 0) == 0 ? "Slet tillægget %s?" : "Slet fradraget %s?";
    if (ui::Message(platform::text::Format(format, text.c_str()), ui::Buttons::YesNo,
                    ui::Icon::Warning, "Advarsel", ui::Default::No) != ui::Answer::Yes)
        return;
    // The row leaves the list only once the line is gone from the table.
    // A line gone already leaves the list as well; one changed elsewhere is shown again.
    const Raekkeudfald udfald = m_linje->Slet();
    if (udfald == Raekkeudfald::Fejlet)
    {
        // Loads the line again, so that the dialog shows what the table holds after the failed
        // deletion.
        SelectItem(m_current);
        return;
    }
    // Deleting a row can move the selection and send events while m_ids still has the old id in
    // it.
    m_filling = true;
    m_liste->DeleteItem(m_current);
    m_filling = false;
    m_ids.erase(m_ids.begin() + m_current);
    // m_current would otherwise point at the row that moved up, so the user must choose a line
    // again.
    SelectItem(-1);
}

// Ticking clears quantity and rate but keeps the amount: 3 at 100 making 300 becomes a plain 300
// that can be edited. Unticking clears the amount too, since it must again come from the other
// two.
void CForuddefTFDlg::OnKunBeloeb()
{
    m_edited.bKunTotal = Box(ID_KUN_BELOEB)->GetValue();
    Edit(ID_SATS)->ChangeValue("0,00");
    Edit(ID_ANTAL)->ChangeValue("0,00");
    m_edited.antal = m_edited.sats = 0.0;
    if (!m_edited.bKunTotal)
    {
        m_edited.total = 0.0;
        Edit(ID_BELOEB)->ChangeValue("0,00");
    }
    Edit(ID_ANTAL)->Enable(!m_edited.bKunTotal);
    Edit(ID_SATS)->Enable(!m_edited.bKunTotal);
    Edit(ID_BELOEB)->Enable(m_edited.bKunTotal);
    ShowFlags();
}

// Takes over a number when its field is left. The id must be one of the three amount fields,
// because the cast below relies on how they were created.
void CForuddefTFDlg::OnAmountLost(int id)
{
    if (m_current < 0)
        return;
    const std::string text = Edit(id)->GetValue().utf8_string();
    const auto tal = static_cast<CTekstFelt*>(Edit(id))->Tal();
    // A text that is not a number is left in the field, and m_edited keeps its earlier value.
    if (!tal)
        return;
    const double value = *tal;
    m_format.SetText(text);
    Edit(id)->ChangeValue(U(m_format.Reformat()));
    // An amount typed directly stands by itself and is not checked against quantity and rate.
    if (id == ID_BELOEB)
    {
        m_edited.total = value;
        return;
    }
    (id == ID_ANTAL ? m_edited.antal : m_edited.sats) = value;
    // Leaving quantity or rate sets the amount anew: 2,5 at 120 gives 300. Both factors come from
    // m_edited, so the field just left must be stored first.
    m_edited.total = m_format.Rounded(m_edited.sats * m_edited.antal);
    Edit(ID_BELOEB)->ChangeValue(U(m_format.Format(m_edited.total)));
}

// Shows the same list as the editor, but only for choosing. m_id is written by OnIndsaet alone, so
// closing without a choice sets no id.
CVaelgForuddefTFDlg::CVaelgForuddefTFDlg(const std::string& seNr, int& id,
                                         CLoenDatabase* database, CSettings* settings,
                                         wxWindow* parent)
    : CStdDialog(parent, "Vælg foruddefineret tillæg eller fradrag"), m_id(id)
{
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(600, 240)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    AddColumns(m_liste);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    Body()->Add(new wxStaticText(
        this, wxID_ANY, U("Dobbelt-klik på en linie for at indsætte pågældende tillæg eller fradrag")));
    FinishLayout(wxOK, "&Indsæt");
    // Needed only to fill the list; after that the dialog works with the ids.
    CTfStockTabel tabel(database);
    m_ids = FillForuddefListe(m_liste, tabel, seNr,
                              settings != nullptr ? settings->FindFirma(seNr) : nullptr);
    m_liste->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnIndsaet(); });
    // The event is not passed on, so pressing the button with no line selected leaves the dialog
    // open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnIndsaet(); }, wxID_OK);
}

void CVaelgForuddefTFDlg::OnIndsaet()
{
    // Gives -1 when no row is selected, which the check below catches.
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || row >= static_cast<long>(m_ids.size()))
        return;
    m_id = m_ids[static_cast<std::size_t>(row)];
    // EndModal may only be called on a dialog that runs modally; otherwise just the return code is
    // set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
