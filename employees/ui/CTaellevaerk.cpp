/*
 * Shows the counters in a list with the chosen one's figures and texts beside it, and turns clicks
 * and typing into calls on m_side, which holds the rows and does the computing and storing. A load
 * fills the rows, then the list, then the state marks, and ShowSelected finally copies the row at
 * m_selected into the controls. Typed values go the other way through StoreFields, which has to
 * run before m_selected moves or the rows are stored. While code changes the list, the loaded flag
 * in m_tilstand is lowered so that OnItemSelected ignores the events this causes.
 */
#include "employees/ui/CTaellevaerk.h"

#include "data/ui/CFeltKontrol.h"
#include "employees/ui/CTaellevaerkDefDlg.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/ui/ListeKolonner.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{

/// A 16 x 15 state mark: green for a running counter, red for a stopped one.
wxBitmap Mark(const wxColour& colour)
{
    wxBitmap bitmap(16, 15);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxBLACK_PEN);
    // Starting at 3,3 with a size of 10 x 9 leaves a margin of 3 pixels on every side: 16 - 3 - 10
    // and 15 - 3 - 9 are both 3.
    dc.DrawRectangle(3, 3, 10, 9);
    // The bitmap must be released from the DC before it is handed on, since a bitmap still
    // selected into a DC may not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

CTaellevaerk::CTaellevaerk(wxWindow* parent, IDataSheetHost* host,
                           const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst), m_side(kontekst.database)
{
    // With deferBuild set there are no controls after construction, so nothing that touches them
    // may be called until the page has been built.
    if (!kontekst.deferBuild)
        Build();
}

void CTaellevaerk::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, U("Tælleværk")), border);
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(300, 260)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_liste->AppendColumn(U("Tælleværkets navn"), wxLIST_FORMAT_LEFT, FromDIP(270));
    auto* images = new wxImageList(16, 15, true, 2);
    // The order matters: ShowState uses index 0 for a running counter and index 1 for a stopped
    // one.
    images->Add(Mark(wxColour(0, 160, 0)));
    images->Add(Mark(wxColour(200, 0, 0)));
    // AssignImageList hands ownership to the list control, so the image list is not deleted here.
    m_liste->AssignImageList(images, wxIMAGE_LIST_SMALL);
    venstre->Add(m_liste, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(3)));
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    m_nyt = new wxButton(this, ID_NYT, U("Nyt tælleværk"));
    m_slet = new wxButton(this, ID_SLET, "Slet");
    m_definerKnap = new wxButton(this, ID_DEFINER, "Definer...");
    for (wxButton* b : {m_nyt, m_slet, m_definerKnap})
        knapper->Add(b, border);
    venstre->Add(knapper);
    m_start = new wxButton(this, ID_START, U("Start tælleværk for medarbejder"));
    m_stop = new wxButton(this, ID_STOP, U("Stop tælleværk for medarbejder"));
    venstre->Add(m_start, border);
    venstre->Add(m_stop, border);
    top->Add(venstre, wxSizerFlags(1).Expand());

    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    // Adds a label with its field below it and returns the label. Only the period label is kept,
    // because ShowSelected hides it together with its field.
    auto field = [&](const char* label, int id, long style, int labelId = wxID_ANY) {
        auto* text = new wxStaticText(this, labelId, U(label));
        text->Wrap(FromDIP(300));
        hoejre->Add(text, border);
        // The adjustment is a number (amount text); the rest is text.
        auto* edit = new CTekstFelt(
            this, id, id == ID_OPNED ? CFeltArt::Antal(-kMaxBeloeb, kMaxBeloeb) : CFeltArt::Tekst(),
            wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
        hoejre->Add(edit, wxSizerFlags(border).Expand());
        return text;
    };
    m_periodeLabel = field("Periode", ID_PERIODE, wxTE_READONLY, ID_PERIODE_LABEL);
    field("+/- op-/nedskrivning", ID_OPNED, 0);
    field("Status", ID_STATUS, wxTE_READONLY);
    field("Tekst på lønafregning", ID_TXT, 0);
    field("Kommentar til op-/nedskrivning eller perioden generelt (medtages ikke på "
          "lønafregningen)",
          ID_KOMMENTAR, 0);
    Edit(ID_TXT)->SetMaxLength(200);
    Edit(ID_KOMMENTAR)->SetMaxLength(200);
    top->Add(hoejre, wxSizerFlags(1).Expand());
    SetSizer(top);

    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, &CTaellevaerk::OnItemSelected, this);
    for (int id : {ID_OPNED, ID_KOMMENTAR, ID_TXT})
    {
        BindChange(Edit(id));
        // Leaving a field writes it to the selected row at once. The index is checked at that
        // moment because m_selected is -1 after a deletion or with an empty list.
        BindLeave(Edit(id), [this, id] {
            if (id == ID_OPNED)
                OnAdjustment();
            else if (m_selected >= 0 && m_selected < m_side.GetCount())
                (id == ID_TXT ? m_side.Row(m_selected).txt : m_side.Row(m_selected).kommentar) =
                    Edit(id)->GetValue().utf8_string();
        });
    }
    m_nyt->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_slet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_definerKnap->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefine(); });
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    m_stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); });
    // A store, or its refusal with the typing kept, gives the page the values it shows now.
    m_side.SetVisLaest([this] { ShowRows(); });
    // Gives true only when the dialog is closed with OK; OnDefine rereads the counter in that case
    // alone.
    m_definer = [this](int id, bool laast, bool scope) {
        CTaellevaerkDefDlg dlg(id, m_seNr, laast, scope, m_tilstand.Kontekst().database, this);
        return dlg.ShowModal() == wxID_OK;
    };
}

wxTextCtrl* CTaellevaerk::Edit(int id) const
{
    // The cast is unchecked and callers use the result directly, so id must be one of the text
    // fields made in BuildControls.
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

void CTaellevaerk::FillList()
{
    // The former flag is put back rather than set to true, because this also runs in the middle of
    // LoadFromRecord.
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    m_liste->DeleteAllItems();
    // List position and row index in m_side must stay equal, as every handler uses one for the
    // other. Each row starts with mark 0, so the caller has to run ShowState once the states are
    // known.
    for (int i = 0; i < m_side.GetCount(); ++i)
        m_liste->InsertItem(i, U(m_side.GetRows()[static_cast<std::size_t>(i)].def.navn), 0);
    TilpasKolonner(*m_liste);
    m_tilstand.SetLoaded(loaded);
}

void CTaellevaerk::ShowState(int row)
{
    m_liste->SetItemImage(row, m_side.GetRows()[static_cast<std::size_t>(row)].koerer ? 0 : 1);
}

void CTaellevaerk::ShowRows()
{
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    // Only texts and marks are renewed, no list items are added or removed; the double bound keeps
    // the loop within both when their counts differ.
    for (int i = 0; i < m_side.GetCount() && i < m_liste->GetItemCount(); ++i)
    {
        m_liste->SetItemText(i, U(m_side.GetRows()[static_cast<std::size_t>(i)].def.navn));
        ShowState(i);
    }
    m_tilstand.SetLoaded(loaded);
    ShowSelected();
}

void CTaellevaerk::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    // The company's counters are read with every employee or period read: one another
    // workstation defined (or deleted) since is listed as it stands. The counter chosen stays
    // chosen where it is still there.
    const int valgtId = m_selected >= 0 && m_selected < m_side.GetCount()
                            ? m_side.GetRows()[static_cast<std::size_t>(m_selected)].def.id
                            : -1;
    m_seNr = record.se_nr;
    m_side.FillList(m_seNr);
    FillList();
    m_side.Load(record, editable);
    for (int i = 0; i < m_side.GetCount(); ++i)
        ShowState(i);
    m_nyt->Enable(editable);
    // The choice is found again by id because positions may shift. With ids 4, 7, 9 and row 2
    // chosen, valgtId is 9; if 7 has since gone, 9 is found at row 1. If 9 itself has gone, row 0
    // stays chosen, or -1 when there are no counters.
    m_selected = m_side.GetCount() > 0 ? 0 : -1;
    for (int i = 0; i < m_side.GetCount(); ++i)
        if (m_side.GetRows()[static_cast<std::size_t>(i)].def.id == valgtId)
            m_selected = i;
    for (int i = 0; i < m_side.GetCount(); ++i)
        m_liste->SetItemState(i, i == m_selected ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_tilstand.EndLoad();
    ShowSelected();
}

void CTaellevaerk::ShowSelected()
{
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    const bool editable = m_side.IsEditable();
    const bool valgt = m_selected >= 0 && m_selected < m_side.GetCount();
    // This block and the next are not alternatives: for a chosen row that may not be edited both
    // run, so its values are cleared and then shown again with the controls disabled.
    if (!editable || !valgt)
    {
        for (wxButton* b : {m_slet, m_definerKnap, m_start, m_stop})
            b->Disable();
        m_periodeLabel->Hide();
        Edit(ID_PERIODE)->Hide();
        for (int id : {ID_OPNED, ID_KOMMENTAR, ID_TXT})
        {
            Edit(id)->ChangeValue(wxString());
            Edit(id)->Disable();
        }
        Edit(ID_STATUS)->ChangeValue(wxString());
    }
    if (valgt)
    {
        const TaellerRaekke& r = m_side.GetRows()[static_cast<std::size_t>(m_selected)];
        m_slet->Enable(editable);
        m_definerKnap->Enable(editable);
        m_start->Enable(editable && !r.koerer);
        m_stop->Enable(editable && r.koerer);
        m_periodeLabel->Show(r.def.type != 0);
        Edit(ID_PERIODE)->Show(r.def.type != 0);
        // The enabled state of ID_OPNED is also what StoreFields and OnAdjustment test to see
        // whether the row takes input, so it must follow editable and koerer exactly.
        Edit(ID_OPNED)->Enable(editable && r.koerer);
        Edit(ID_KOMMENTAR)->Enable(editable && r.koerer);
        if (r.koerer)
        {
            Edit(ID_PERIODE)->ChangeValue(U(m_format.Format(r.periode)));
            Edit(ID_OPNED)->ChangeValue(U(m_format.Format(r.opned)));
            Edit(ID_STATUS)->ChangeValue(U(m_format.Format(m_side.Status(m_selected))));
            Edit(ID_KOMMENTAR)->ChangeValue(U(r.kommentar));
            Edit(ID_TXT)->Enable(editable && r.def.udper);
        }
        else
        {
            // A stopped counter shows fixed zeros and no comment; the values in its row are left
            // as they are.
            for (int id : {ID_PERIODE, ID_OPNED, ID_STATUS})
                Edit(id)->ChangeValue("0,00");
            Edit(ID_KOMMENTAR)->ChangeValue(wxString());
            Edit(ID_TXT)->Disable();
        }
        Edit(ID_TXT)->ChangeValue(U(r.txt));
    }
    // Showing or hiding the period field changes the space the sizer has to share out.
    Layout();
    m_tilstand.SetLoaded(loaded);
}

void CTaellevaerk::OnSetActive()
{
    // The period values are computed first, since ShowSelected only displays what the rows hold.
    m_side.ComputePeriodValues();
    ShowSelected();
}

void CTaellevaerk::StoreFields()
{
    // A stopped counter's fields hold display zeros and an empty comment, and storing those would
    // overwrite the row. The text field has its own test below because it can be disabled while
    // the counter runs.
    if (m_selected < 0 || m_selected >= m_side.GetCount() || !Edit(ID_OPNED)->IsEnabled())
        return;
    OnAdjustment();
    TaellerRaekke& r = m_side.Row(m_selected);
    r.kommentar = Edit(ID_KOMMENTAR)->GetValue().utf8_string();
    if (Edit(ID_TXT)->IsEnabled())
        r.txt = Edit(ID_TXT)->GetValue().utf8_string();
}

void CTaellevaerk::OnItemSelected(wxListEvent& event)
{
    if (!IsLoaded())
        return;
    SelectRow(static_cast<int>(event.GetIndex()));
}

void CTaellevaerk::SelectRow(int row)
{
    // Must come before m_selected changes, or the values typed for the old counter would land in
    // the new one's row.
    StoreFields();
    m_selected = row;
    m_side.ComputePeriodValues();
    ShowSelected();
}

void CTaellevaerk::OnAdjustment()
{
    if (m_selected < 0 || m_selected >= m_side.GetCount() || !Edit(ID_OPNED)->IsEnabled())
        return;
    const double opned = m_format.Parse(Edit(ID_OPNED)->GetValue().utf8_string());
    const double status = m_side.SetAdjustment(m_selected, opned);
    // The field is filled from the row, not from the typed text, so it shows the amount as m_side
    // kept it.
    SetTextQuiet(Edit(ID_OPNED), m_format.Format(m_side.Row(m_selected).opned));
    SetTextQuiet(Edit(ID_STATUS), m_format.Format(status));
}

void CTaellevaerk::OnNew()
{
    StoreFields();
    const int row = m_side.NewCounter();
    // A negative row means no counter was added, and the page stays as it is.
    if (row < 0)
        return;
    // Selecting the new item raises a selection event. Handled, it would reach StoreFields with
    // m_selected already on the new row while the fields still show the previous counter.
    m_tilstand.SetLoaded(false);
    m_liste->InsertItem(row, U(m_side.GetRows()[static_cast<std::size_t>(row)].def.navn), 0);
    TilpasKolonner(*m_liste);
    m_selected = row;
    m_liste->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_tilstand.SetLoaded(true);
    ShowSelected();
}

void CTaellevaerk::OnDefine()
{
    if (m_selected < 0 || m_selected >= m_side.GetCount())
        return;
    StoreFields();
    const int firmaer = m_side.CountCompanies(m_selected);
    // The two flags follow from the number of companies: 0 gives false and true, 1 gives true and
    // true, 2 or more gives true and false.
    if (!m_definer(m_side.Row(m_selected).def.id, firmaer > 0, firmaer <= 1))
        return;
    if (m_side.Reread(m_selected))
        m_liste->SetItemText(m_selected, U(m_side.Row(m_selected).def.navn));
    // The definition decides whether the period is shown and whether the text can be edited, so
    // the controls are set again as well as the name.
    ShowSelected();
}

void CTaellevaerk::OnDelete()
{
    if (m_selected < 0 || m_selected >= m_side.GetCount())
        return;
    // Refused, the page keeps what was typed: the field being typed in too.
    StoreFields();
    const int n = m_side.CountValues(m_selected);
    if (ui::Message(platform::text::Format(
                        "Tælleværket er blevet brugt %d gange. Ved sletning vil tælleværket også "
                        "forsvinde fra gamle lønafregninger.\nSkal det slettes?",
                        n),
                    ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel", ui::Default::No)
        != ui::Answer::Yes)
        return;
    m_tilstand.SetLoaded(false);
    // The row leaves the list only once the counter is gone from the tables.
    if (m_side.Delete(m_selected))
    {
        m_liste->DeleteItem(m_selected);
        // The rows below move up, so after deleting row 1 the old index would point at the former
        // row 2. With -1 ShowSelected empties and disables the fields until another counter is
        // chosen.
        m_selected = -1;
    }
    else
    {
        // Refused, the counters may have been read again.
        for (int i = 0; i < m_side.GetCount(); ++i)
            ShowState(i);
    }
    m_tilstand.SetLoaded(true);
    ShowSelected();
}

void CTaellevaerk::OnStart()
{
    // StoreFields is not needed here: the start button is enabled only for a stopped counter,
    // whose input fields are disabled.
    if (m_selected < 0 || m_selected >= m_side.GetCount())
        return;
    // Refused, the counters are read again: every row shows them as stored now.
    if (!m_side.Start(m_selected))
    {
        for (int i = 0; i < m_side.GetCount(); ++i)
            ShowState(i);
        ShowSelected();
        return;
    }
    ShowState(m_selected);
    ShowSelected();
}

void CTaellevaerk::OnStop()
{
    if (m_selected < 0 || m_selected >= m_side.GetCount())
        return;
    // Refused, the counters are read again: every row shows them as stored now.
    if (!m_side.Stop(m_selected))
    {
        for (int i = 0; i < m_side.GetCount(); ++i)
            ShowState(i);
        ShowSelected();
        return;
    }
    ShowState(m_selected);
    // The counter no longer runs, so this disables its fields, and StoreFields then leaves the row
    // alone.
    ShowSelected();
}

bool CTaellevaerk::SaveToRecord()
{
    // The field being typed in has not been left yet, so its value must be fetched before the rows
    // are stored.
    StoreFields();
    return m_side.Save();
}

bool CTaellevaerk::HasChanges()
{
    // Asking has a side effect: the typed values are moved into the row first, and the adjustment
    // field may be reformatted.
    StoreFields();
    return m_side.HasChanges();
}

void CTaellevaerk::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                            const DataArkRedigering& redigering)
{
    // A record whose slutdato is 0.0 is shown read-only, even when redigering.e is true.
    LoadFromRecord(record, redigering.e && record.slutdato.GetOleDate() != 0.0);
}
