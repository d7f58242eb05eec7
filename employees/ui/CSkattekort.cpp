/*
 * Shows an employee's tax cards and deductions on a data sheet page and carries the edits back to
 * the record. m_side holds the cards and the selected entry, while the controls hold the typed
 * text; LoadFromRecord fills both, and Commit passes the typed card fields to m_side and then
 * redraws them. Changing card, adding one and saving go through Commit, whereas deleting bypasses
 * it. Handlers that rewrite controls switch the loaded flag off meanwhile, so that their own
 * changes don't count as the user's, and RecalcGrundfradrag does nothing while the flag is off.
 */
#include "employees/ui/CSkattekort.h"

#include "data/ui/CFeltKontrol.h"
#include "employees/ui/CNytSkattekortDlg.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "employees/CFerieAar.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{

/// Deduction amounts and their counts (month, 14 days, week, day).
constexpr int kBeloeb[4] = {CSkattekort::ID_MD, CSkattekort::ID_14DAGE, CSkattekort::ID_UGE,
                            CSkattekort::ID_DAG};
// Paired with kBeloeb by index: entry 2 is the week in both. Counts, LoadFromRecord and
// SaveToRecord rely on the same order.
constexpr int kAntal[4] = {CSkattekort::ID_ANTAL_MD, CSkattekort::ID_ANTAL_14DAGE,
                           CSkattekort::ID_ANTAL_UGE, CSkattekort::ID_ANTAL_DAG};

/// The box and edit of each own rate, in the order of CSkattekortSide::EgneSatser.
struct EgenSats
{
    int boks;
    int edit;
    // A pointer to member lets one loop load or save all the rates through record.*egen.member.
    double CMedarbejderData::*member;
    const SkaermFelt& felt;
};
// Row n here takes its member and field description from EgneSatser()[n], so reordering either
// table would tie a box to another rate. The description is held by reference and must live as
// long as this table.
const EgenSats kEgne[] = {
    {CSkattekort::ID_EGEN_FERIE_BOKS, CSkattekort::ID_EGEN_FERIE,
     CSkattekortSide::EgneSatser()[0].member, CSkattekortSide::EgneSatser()[0].felt},
    {CSkattekort::ID_EGEN_SH_BOKS, CSkattekort::ID_EGEN_SH,
     CSkattekortSide::EgneSatser()[1].member, CSkattekortSide::EgneSatser()[1].felt},
    {CSkattekort::ID_EGEN_INDEN20K_BOKS, CSkattekort::ID_EGEN_INDEN20K,
     CSkattekortSide::EgneSatser()[2].member, CSkattekortSide::EgneSatser()[2].felt},
    {CSkattekort::ID_EGEN_EFTER20K_BOKS, CSkattekort::ID_EGEN_EFTER20K,
     CSkattekortSide::EgneSatser()[3].member, CSkattekortSide::EgneSatser()[3].felt},
};

// Pads with zeros to four digits and keeps the first four characters: 7 becomes "0007" and 12345
// becomes "1234".
std::string Kode4(int kode)
{
    return platform::text::Format("%.4d", kode).substr(0, 4);
}

} // namespace

CSkattekort::CSkattekort(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst), m_side(kontekst.database)
{
    // The build starts here, once the base class is constructed, because overrides in this class
    // are not in effect while a base constructor runs. With deferBuild set the controls don't
    // exist yet after construction.
    if (!kontekst.deferBuild)
        Build();
}

void CSkattekort::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto label = [this](const char* text) { return new wxStaticText(this, wxID_ANY, U(text)); };
    auto edit = [this](int id, const CFeltArt& art) { return new CTekstFelt(this, id, art); };
    const CFeltArt beloeb = CSkattekortSide::BeloebArt();
    // Whole percentages: the tax card holds no decimals, and "38.5" must not become 385.
    const CFeltArt helProcent = CSkattekortSide::TraekpctArt();

    auto* kort = new wxBoxSizer(wxHORIZONTAL);
    kort->Add(label("Anvend fra"), wxSizerFlags().CenterVertical());
    m_anvendFra = new wxChoice(this, ID_ANVEND_FRA);
    m_anvendFra->SetMinSize(FromDIP(wxSize(140, -1)));
    kort->Add(m_anvendFra, border);
    m_ny = new wxButton(this, ID_NY, "Ny");
    m_slet = new wxButton(this, ID_SLET, "Slet");
    kort->Add(m_ny, border);
    kort->Add(m_slet, border);
    m_type = new wxStaticText(this, ID_TYPE, U("Type: Hovedkort"));
    m_type->SetMinSize(FromDIP(wxSize(160, -1)));
    kort->Add(m_type, wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(12)));
    top->Add(kort, border);

    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(8, 2)));
    auto single = [&](const char* text, int id, const CFeltArt& art)
    {
        grid->Add(label(text), wxSizerFlags().CenterVertical());
        grid->Add(edit(id, art));
        grid->AddSpacer(0);
    };
    single("Tr&ækprocent", ID_TRAEKPCT, helProcent);
    single("Forhøjelse af trækprocent", ID_HOEJTRAEK, helProcent);
    single("F&rikort restbeløb", ID_FRIKORT, beloeb);
    const char* fradrag[4] = {"&Månedsfradrag", "14 da&ges fradrag", "Ugefradrag", "Dagfradrag"};
    for (int i = 0; i < 4; ++i)
    {
        grid->Add(label(fradrag[i]), wxSizerFlags().CenterVertical());
        grid->Add(edit(kBeloeb[i], CSkattekortSide::FradragArt()));
        // The record keeps a count in one byte.
        auto* antal = edit(kAntal[i], CFeltArt::Heltal(0, 255));
        antal->SetMinSize(FromDIP(wxSize(40, -1)));
        grid->Add(antal);
    }
    grid->Add(label("Grundfradrag"), wxSizerFlags().CenterVertical());
    // Read-only because the value is computed by RecalcGrundfradrag from the four amounts and
    // counts.
    grid->Add(new CTekstFelt(this, ID_GRUNDFRADRAG, beloeb, wxEmptyString, wxDefaultPosition,
                             wxDefaultSize, wxTE_READONLY));
    grid->AddSpacer(0);
    for (const EgenSats& egen : kEgne)
    {
        grid->Add(new wxCheckBox(this, egen.boks, U(egen.felt.label)),
                  wxSizerFlags().CenterVertical());
        // The box before the edit names it; the label before the row is another field's.
        grid->Add(new CTekstFelt(this, egen.edit, egen.felt));
        grid->AddSpacer(0);
    }
    top->Add(grid, border);

    top->Add(new wxCheckBox(this, ID_BANGIVDAGE,
                            U("Angiv selv antal arbejdsdage (inkl. weekender), som feriedage "
                              "beregnes ud fra")),
             border);
    top->Add(edit(ID_ANGIV_DAGE, CFeltArt::Heltal(0, 366)), border);
    top->Add(new wxCheckBox(this, ID_DAGE_FERIEFRADRAG,
                            U("Benyt ovenstående arbejdsdage til beregning af fradrag ved "
                              "feriepenge-beskatning")),
             border);

    auto* restance = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    // These seven controls are collected in one array because LoadFromRecord shows or hides them
    // together, depending on m_side.IsFoer2009. The indexes here must match the layout calls
    // below.
    m_foer2009[0] = label("Trækkortnr. til offentlig restance (bruges til LetLøn)");
    m_foer2009[1] = edit(ID_LONINDHOLDKODE, CFeltArt::Cifre(4));
    const SkaermFelt lonindholdPct = CSkattekortSide::LonindholdPctFelt();
    m_foer2009[2] = label(lonindholdPct.label);
    m_foer2009[3] = new CTekstFelt(this, ID_LONINDHOLD_PCT, lonindholdPct);
    m_foer2009[4] = new wxCheckBox(this, ID_NEDSKRIV_OFFREST, U("Nedskriv på off. restance-saldo"));
    m_foer2009[5] = label("Offentlige restance (restbeløb)");
    m_foer2009[6] = edit(ID_OFF_REST, beloeb);
    restance->Add(m_foer2009[0], wxSizerFlags().CenterVertical());
    restance->Add(m_foer2009[1]);
    restance->Add(m_foer2009[2], wxSizerFlags().CenterVertical());
    restance->Add(m_foer2009[3]);
    restance->Add(m_foer2009[4]);
    restance->AddSpacer(0);
    restance->Add(m_foer2009[5], wxSizerFlags().CenterVertical());
    restance->Add(m_foer2009[6]);
    top->Add(restance, border);
    SetSizer(top);

    // Edits that change the card's values mark the tax card changed.
    for (int id : {ID_14DAGE, ID_UGE, ID_DAG, ID_TRAEKPCT, ID_FRIKORT, ID_MD})
        Edit(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            // Changes made while the page is loading or being redrawn must not mark the card
            // changed.
            if (IsLoaded())
                m_changed = true;
            WarnAfterDispositionDate();
            event.Skip();
        });
    for (int id : {ID_ANTAL_MD, ID_ANTAL_14DAGE, ID_ANTAL_UGE, ID_ANTAL_DAG, ID_EGEN_FERIE,
                   ID_EGEN_SH, ID_EGEN_INDEN20K, ID_EGEN_EFTER20K, ID_LONINDHOLD_PCT,
                   ID_LONINDHOLDKODE, ID_OFF_REST, ID_ANGIV_DAGE, ID_HOEJTRAEK})
        BindChange(Edit(id));
    BindChange(Box(ID_DAGE_FERIEFRADRAG));
    auto lost = [this](int id, std::function<void()> action) {
        BindLeave(Edit(id), action);
    };
    for (int i = 0; i < 4; ++i)
        for (int id : {kBeloeb[i], kAntal[i]})
        {
            // Leaving an amount or a count recalculates the total, since both enter into it.
            lost(id, [this] { RecalcGrundfradrag(); });
            Edit(id)->Bind(wxEVT_SET_FOCUS, [this, id](wxFocusEvent& event) {
                Edit(id)->SelectAll();
                event.Skip();
            });
        }
    for (int id : {ID_EGEN_FERIE, ID_FRIKORT, ID_EGEN_SH, ID_EGEN_INDEN20K, ID_EGEN_EFTER20K,
                   ID_LONINDHOLD_PCT, ID_OFF_REST})
        lost(id, [this, id] {
            // The text goes through m_format, which hands it back in its standard form.
            m_format.SetText(Text(id));
            SetQuiet(id, m_format.Reformat());
        });
    lost(ID_TRAEKPCT,
         [this]
         {
             // A percentage that can't be parsed stays as typed, so the user can see and correct
             // it.
             if (const auto pct = m_side.ParseTraekpct(Text(ID_TRAEKPCT)))
                 SetQuiet(ID_TRAEKPCT, std::to_string(*pct));
         });
    lost(ID_LONINDHOLDKODE,
         [this] { SetQuiet(ID_LONINDHOLDKODE, Kode4(Heltal(ID_LONINDHOLDKODE, 0))); });
    for (int id : {ID_ANGIV_DAGE, ID_HOEJTRAEK})
        lost(id, [this, id] { SetQuiet(id, std::to_string(Heltal(id, 0))); });
    for (const EgenSats& egen : kEgne)
    {
        // The ids are copied into the handler, which runs long after this loop has ended.
        const int boks = egen.boks;
        const int id = egen.edit;
        Box(boks)->Bind(wxEVT_CHECKBOX, [this, boks, id](wxCommandEvent&) { OnEgenBoks(boks, id); });
    }
    Box(ID_NEDSKRIV_OFFREST)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        Edit(ID_OFF_REST)->Enable(Box(ID_NEDSKRIV_OFFREST)->GetValue());
    });
    Box(ID_BANGIVDAGE)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAngivDage(); });
    m_anvendFra->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectCard(); });
    m_ny->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNewCard(); });
    m_slet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteCard(); });

    // Returns true when the user confirms with OK, in which case dato holds the chosen date. The
    // database is fetched at the time of the call, not when the handler is made.
    m_datoDialog = [this](CDateTime& dato, const CDateTime& lower) {
        CNytSkattekortDlg dlg(dato, lower, m_tilstand.Kontekst().database, this);
        return dlg.ShowModal() == wxID_OK;
    };
}

// Finds a field by its id and casts without checking, so the id must belong to a CTekstFelt
// created in BuildControls. Before the controls are built the result is null, and callers use it
// without a test.
CTekstFelt* CSkattekort::Edit(int id) const
{
    return static_cast<CTekstFelt*>(FindWindow(id));
}

int CSkattekort::Heltal(int id, int fallback) const
{
    const auto tal = Edit(id)->Tal();
    return tal ? static_cast<int>(*tal) : fallback;
}

wxCheckBox* CSkattekort::Box(int id) const
{
    return static_cast<wxCheckBox*>(FindWindow(id));
}

std::string CSkattekort::Text(int id) const
{
    return Edit(id)->GetValue().utf8_string();
}

void CSkattekort::SetQuiet(int id, const std::string& text)
{
    SetTextQuiet(Edit(id), text);
}

// Clearing the list also drops its selection, so it is set again from m_side. When m_side's
// selection lies outside the entries, nothing is selected.
void CSkattekort::FillCombo()
{
    m_anvendFra->Clear();
    for (const std::string& entry : m_side.GetEntries())
        m_anvendFra->Append(U(entry));
    if (m_side.GetSelection() >= 0 && m_side.GetSelection() < m_side.GetEntryCount())
        m_anvendFra->SetSelection(m_side.GetSelection());
}

// When m_side gives no type text the label keeps what it had. A caller that wants it blank must
// clear it first, as OnNewCard does.
void CSkattekort::ShowType()
{
    std::string text;
    if (m_side.ShownType(text))
        m_type->SetLabel(U(text));
}

// Fills the page from the record. m_side is loaded first, because the list of cards, the type, the
// holiday rules and the pre-2009 controls are all read from it. Each control is then given its
// text and its enabled state, so a later load with another editable flag leaves nothing behind
// from the one before.
void CSkattekort::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    m_editable = editable;
    m_side.Load(record);
    FillCombo();
    ShowType();

    const std::array<double, 4> beloeb = {record.md_fradrag, record._14dage_fradrag,
                                          record.uge_fradrag, record.dag_fradrag};
    const std::array<int, 4> antal = {record.antal_md_fradrag, record.antal_14dage_fradrag,
                                      record.antal_uge_fradrag, record.antal_dag_fradrag};
    for (int i = 0; i < 4; ++i)
    {
        Edit(kBeloeb[i])->ChangeValue(U(m_format.FormatNoDecimals(beloeb[i])));
        Edit(kAntal[i])->ChangeValue(std::to_string(antal[i]));
    }
    // The cast drops decimals, so that 38.0 appears as "38", a form the whole-percentage field
    // accepts.
    Edit(ID_TRAEKPCT)->ChangeValue(std::to_string(static_cast<int>(record.traekprocent)));
    Edit(ID_HOEJTRAEK)->ChangeValue(std::to_string(record.hoejtraekpct));
    Edit(ID_FRIKORT)->ChangeValue(U(m_format.Format(record.frikort_rest_sidste_periode)));
    Edit(ID_GRUNDFRADRAG)
        ->ChangeValue(U(m_format.FormatNoDecimals(CSkattekortSide::Grundfradrag(antal, beloeb))));
    for (const EgenSats& egen : kEgne)
    {
        // There is no stored flag for an own rate: a value other than 0 ticks its box and opens
        // the field. OnEgenBoks keeps to this by writing zero when the box is unticked.
        const double value = record.*egen.member;
        Box(egen.boks)->SetValue(value != 0.0);
        Box(egen.boks)->Enable(editable);
        Edit(egen.edit)->ChangeValue(U(m_format.Format(value)));
        Edit(egen.edit)->Enable(editable && value != 0.0);
    }
    Box(ID_BANGIVDAGE)->SetValue(record.bangivdage);
    Edit(ID_ANGIV_DAGE)->ChangeValue(std::to_string(record.bangivdage ? record.iangivdage : 0));
    Box(ID_DAGE_FERIEFRADRAG)->SetValue(record.bangivdage && record.dageferiefradrag);
    // Kept in a member because OnAngivDage needs the same answer later. Under the new holiday
    // rules the box is hidden and stays disabled.
    m_nyFerielov = CFerieAar::IsNyFerielov(m_side.GetReferenceSlut());
    Box(ID_DAGE_FERIEFRADRAG)->Show(!m_nyFerielov);
    Box(ID_DAGE_FERIEFRADRAG)->Enable(!m_nyFerielov && editable && record.bangivdage);

    const bool foer2009 = m_side.IsFoer2009();
    Edit(ID_LONINDHOLDKODE)->ChangeValue(U(Kode4(record.lonindholdkode)));
    Edit(ID_LONINDHOLD_PCT)->ChangeValue(U(m_format.Format(record.lonindhold_pct)));
    Box(ID_NEDSKRIV_OFFREST)->SetValue(record.nedskriv_offrest);
    Edit(ID_OFF_REST)->ChangeValue(U(m_format.Format(record.off_rest_sidste_periode)));
    for (wxWindow* window : m_foer2009)
    {
        window->Show(foer2009);
        window->Enable(editable && foer2009);
    }
    // Must follow the loop above, which enables all seven controls alike; this one also needs the
    // reduction box to be ticked.
    Edit(ID_OFF_REST)->Enable(editable && foer2009 && record.nedskriv_offrest);

    for (int id : {ID_TRAEKPCT, ID_HOEJTRAEK, ID_FRIKORT, ID_MD, ID_ANTAL_MD, ID_14DAGE,
                   ID_ANTAL_14DAGE, ID_UGE, ID_ANTAL_UGE, ID_DAG, ID_ANTAL_DAG})
        Edit(id)->Enable(editable);
    Box(ID_BANGIVDAGE)->Enable(editable);
    Edit(ID_ANGIV_DAGE)->Enable(editable && record.bangivdage);
    m_anvendFra->Enable(editable);
    m_ny->Enable(editable);
    m_slet->Enable(editable && m_side.IsStoredSelected());
    // The record's own card type takes precedence over the text ShowType has set. If TypeTekst has
    // no text for it, the earlier label remains.
    std::string type;
    if (CSkattekortSide::TypeTekst(record.skattekorttype, type))
        m_type->SetLabel(U(type));
    Layout();
    m_tilstand.EndLoad();
    // Reset last, so that nothing done during loading leaves the card marked as changed.
    m_changed = false;
}

// Collects the six texts that belong to a single card, unparsed; CommitCard decides whether they
// are accepted. The counts are left out because they belong to the record and are the same for all
// cards.
SkattekortVaerdiFelter CSkattekort::ReadFelter() const
{
    SkattekortVaerdiFelter felter;
    felter.md = Text(ID_MD);
    felter._14dag = Text(ID_14DAGE);
    felter.uge = Text(ID_UGE);
    felter.dag = Text(ID_DAG);
    felter.traekpct = Text(ID_TRAEKPCT);
    felter.frikort = Text(ID_FRIKORT);
    return felter;
}

// Stores the typed texts in the selected card and returns whether m_side accepted them. The list
// is refilled in either case. If the store was refused and m_side kept the texts, those are shown
// again; otherwise the selected card is shown as m_side holds it. The fields are thus overwritten
// on each call.
bool CSkattekort::Commit()
{
    const bool gemt = m_side.CommitCard(ReadFelter());
    FillCombo();
    if (!gemt && m_side.Bevaret())
        VisFelter(m_side.BevaretFelter());
    else
        ShowCard(m_side.GetSelection());
    return gemt;
}

void CSkattekort::VisFelter(const SkattekortVaerdiFelter& felter)
{
    // The flag is put back to its earlier value and not simply to true, because callers such as
    // OnSelectCard have it off for a longer sequence, and switching it on here would end their
    // protection too early.
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    Edit(ID_MD)->ChangeValue(U(felter.md));
    Edit(ID_14DAGE)->ChangeValue(U(felter._14dag));
    Edit(ID_UGE)->ChangeValue(U(felter.uge));
    Edit(ID_DAG)->ChangeValue(U(felter.dag));
    Edit(ID_TRAEKPCT)->ChangeValue(U(felter.traekpct));
    Edit(ID_FRIKORT)->ChangeValue(U(felter.frikort));
    m_tilstand.SetLoaded(loaded);
}

// Shows the card's fields, its type and whether it can be deleted. The last two follow m_side's
// selection and not the argument, so callers pass m_side.GetSelection().
void CSkattekort::ShowCard(int entry)
{
    const bool loaded = IsLoaded();
    m_tilstand.SetLoaded(false);
    VisFelter(m_side.Felter(entry));
    m_slet->Enable(m_editable && m_side.IsStoredSelected());
    ShowType();
    m_tilstand.SetLoaded(loaded);
}

void CSkattekort::OnSelectCard()
{
    if (!IsLoaded())
        return;
    m_tilstand.SetLoaded(false);
    const int entry = m_anvendFra->GetSelection();
    // The choice is remembered by its text, since Commit refills the list and moves its selection
    // back to the card being left, and the entry may then stand at another index.
    const std::string valgt =
        entry != wxNOT_FOUND ? m_anvendFra->GetString(entry).utf8_string() : "";
    // The card left is stored first; refused, it stays with the user's typing.
    if (!Commit() && m_side.Bevaret())
    {
        // Commit has already put the list back on the old card and restored the typed texts, so
        // switching the flag on is all that remains.
        m_tilstand.SetLoaded(true);
        return;
    }
    // The entry chosen, as the cards now stand.
    const std::vector<std::string> entries = m_side.GetEntries();
    if (const auto it = std::find(entries.begin(), entries.end(), valgt); it != entries.end())
        m_side.Select(static_cast<int>(it - entries.begin()));
    // If the chosen text no longer exists, m_side's selection is unchanged and the list is set
    // back to it.
    m_anvendFra->SetSelection(m_side.GetSelection());
    ShowCard(m_side.GetSelection());
    m_tilstand.SetLoaded(true);
    // Has to come after the flag is on again, because the recalculation returns at once while it
    // is off.
    RecalcGrundfradrag();
}

// Counts in the order of kAntal; a text without a number counts as 0. SaveToRecord uses the stored
// count as its fallback instead.
std::array<int, 4> CSkattekort::Counts() const
{
    std::array<int, 4> counts{};
    for (int i = 0; i < 4; ++i)
        counts[static_cast<std::size_t>(i)] = Heltal(kAntal[i], 0);
    return counts;
}

// Reformats the amounts and counts and shows the total. The flag test stops it from running inside
// a card change, where the fields may hold a mixture of two cards. Since it sets the flag to true
// at the end, it must not be called by code that still needs the flag off.
void CSkattekort::RecalcGrundfradrag()
{
    if (!IsLoaded())
        return;
    m_tilstand.SetLoaded(false);
    std::array<double, 4> beloeb{};
    for (int i = 0; i < 4; ++i)
    {
        // A text that does not fit stays as typed (it is refused) and counts as 0 here.
        const auto i_ = static_cast<std::size_t>(i);
        if (const auto kroner = CSkattekortSide::Kroner(Text(kBeloeb[i])))
        {
            beloeb[i_] = *kroner;
            SetQuiet(kBeloeb[i], m_format.FormatNoDecimals(beloeb[i_]));
        }
        if (const auto antal = Edit(kAntal[i])->Tal())
            SetQuiet(kAntal[i], std::to_string(static_cast<int>(*antal)));
    }
    // The total is cut to whole kroner and not rounded: 1234.9 shows as 1234.
    const double sum = static_cast<int>(CSkattekortSide::Grundfradrag(Counts(), beloeb));
    SetQuiet(ID_GRUNDFRADRAG, m_format.FormatNoDecimals(sum));
    m_tilstand.SetLoaded(true);
}

// Asks for the start date, stores the card on screen and then adds the new one. The date comes
// first, so that Cancel leaves the cards and the typed texts as they are; the store comes before
// AddCard, because afterwards the fields would belong to another card.
void CSkattekort::OnNewCard()
{
    if (IsLoaded())
        m_changed = true;
    WarnAfterDispositionDate();
    m_tilstand.SetLoaded(false);
    CDateTime dato;
    CDateTime lower;
    m_side.NewCardDates(platform::clock::Today(), dato, lower);
    if (!m_datoDialog(dato, lower))
    {
        m_tilstand.SetLoaded(true);
        return;
    }
    // A refused store keeps the user's typing on the card shown: no new card then.
    if (!Commit() && m_side.Bevaret())
    {
        m_tilstand.SetLoaded(true);
        return;
    }
    const bool added = m_side.AddCard(dato);
    FillCombo();
    if (added)
    {
        // A new card starts with zeros, including the computed total, so no recalculation is
        // needed. The counts are left alone, since they don't belong to the card.
        for (int id : {ID_TRAEKPCT, ID_MD, ID_14DAGE, ID_UGE, ID_DAG, ID_GRUNDFRADRAG, ID_FRIKORT})
            Edit(id)->ChangeValue("0");
        // Cleared first because ShowType leaves the old card's label standing when it has no text
        // to show.
        m_type->SetLabel(wxString());
        m_slet->Enable(m_editable);
        ShowType();
    }
    else
        ShowCard(m_side.GetSelection());
    m_tilstand.SetLoaded(true);
}

void CSkattekort::OnDeleteCard()
{
    if (ui::Message("Slet skattekortet?", ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel",
                    ui::Default::No) != ui::Answer::Yes)
        return;
    if (IsLoaded())
        m_changed = true;
    WarnAfterDispositionDate();
    m_tilstand.SetLoaded(false);
    // An entry that is not a stored card can't be deleted; the flag is switched on again before
    // leaving.
    if (!m_side.IsStoredSelected())
    {
        m_tilstand.SetLoaded(true);
        return;
    }
    // Commit is not called before this: it would store the typed texts in the card that is about
    // to go.
    m_side.DeleteSelected();
    FillCombo();
    // The first entry is shown without storing the deleted card's fields anywhere.
    ShowCard(m_side.GetSelection());
    m_tilstand.SetLoaded(true);
    RecalcGrundfradrag();
}

// Opens or closes the field of an own rate. Unticking also writes zero to the field, because
// SaveToRecord reads the field and not the box; a rate left there would be saved and would tick
// the box again at the next load.
void CSkattekort::OnEgenBoks(int boks, int edit)
{
    WarnAfterDispositionDate();
    const bool checked = Box(boks)->GetValue();
    Edit(edit)->Enable(checked);
    if (!checked)
        SetQuiet(edit, "0,00");
}

// Resets the number of days to 0 and clears the dependent box both when ticked and when unticked,
// so no earlier value carries over. The dependent box is enabled just under the older holiday
// rules.
void CSkattekort::OnAngivDage()
{
    const bool checked = Box(ID_BANGIVDAGE)->GetValue();
    Edit(ID_ANGIV_DAGE)->Enable(checked);
    if (!m_nyFerielov)
        Box(ID_DAGE_FERIEFRADRAG)->Enable(checked);
    SetQuiet(ID_ANGIV_DAGE, "0");
    Box(ID_DAGE_FERIEFRADRAG)->SetValue(false);
    WarnAfterDispositionDate();
}

// SwitchCounts decides from the present counts whether the requested ones take effect, and a false
// result leaves the page untouched. Otherwise the new counts are shown and the total follows.
bool CSkattekort::SetFradragAntal(const std::array<int, 4>& antal)
{
    std::array<int, 4> counts = Counts();
    if (!CSkattekortSide::SwitchCounts(counts, antal))
        return false;
    for (int i = 0; i < 4; ++i)
        SetQuiet(kAntal[i], std::to_string(counts[static_cast<std::size_t>(i)]));
    RecalcGrundfradrag();
    return true;
}

// Moves the page into the record. A field whose text gives no number mostly leaves the stored
// value in place, so one bad entry does not wipe out earlier data.
void CSkattekort::SaveToRecord(CMedarbejderData& record)
{
    for (const EgenSats& egen : kEgne)
        if (const auto tal = Edit(egen.edit)->Tal())
            record.*egen.member = *tal;
    std::array<int, 4> counts = Counts();
    const std::array<std::uint8_t, 4> stored = {record.antal_md_fradrag,
                                                record.antal_14dage_fradrag,
                                                record.antal_uge_fradrag, record.antal_dag_fradrag};
    // Here an unreadable count falls back to the stored one and not to 0: with 2 stored and an
    // unreadable text, 2 is kept. The cast to one byte below relies on the 0 to 255 range set for
    // these fields in BuildControls.
    for (int i = 0; i < 4; ++i)
        counts[static_cast<std::size_t>(i)] =
            Heltal(kAntal[i], stored[static_cast<std::size_t>(i)]);
    record.antal_md_fradrag = static_cast<std::uint8_t>(counts[0]);
    record.antal_14dage_fradrag = static_cast<std::uint8_t>(counts[1]);
    record.antal_uge_fradrag = static_cast<std::uint8_t>(counts[2]);
    record.antal_dag_fradrag = static_cast<std::uint8_t>(counts[3]);
    // Must precede ApplyTo, since the texts reach m_side through this call. A refusal does not
    // stop the save: ApplyTo then works with the cards as m_side holds them, and the remaining
    // fields are still written.
    Commit();
    m_side.ApplyTo(record);
    // A field whose text does not fit keeps the stored value (it has been named already).
    if (!m_side.IsFoer2009())
        record.lonindhold_pct = 0.0;
    else if (const auto pct = Edit(ID_LONINDHOLD_PCT)->Tal())
        record.lonindhold_pct = *pct;
    // Written whether or not the pre-2009 controls are shown; when hidden they still hold what
    // LoadFromRecord put there, so the stored values survive.
    record.lonindholdkode = Heltal(ID_LONINDHOLDKODE, record.lonindholdkode);
    if (const auto rest = Edit(ID_OFF_REST)->Tal())
        record.off_rest_sidste_periode = *rest;
    record.nedskriv_offrest = Box(ID_NEDSKRIV_OFFREST)->GetValue();
    record.bangivdage = Box(ID_BANGIVDAGE)->GetValue();
    // Without the box the days are stored as 0, whatever the field says; with it, an unreadable
    // text keeps the stored number. The next line likewise ties the second flag to the first.
    record.iangivdage = record.bangivdage ? Heltal(ID_ANGIV_DAGE, record.iangivdage) : 0;
    record.dageferiefradrag = record.bangivdage && Box(ID_DAGE_FERIEFRADRAG)->GetValue();
    record.hoejtraekpct = Heltal(ID_HOEJTRAEK, record.hoejtraekpct);
}

// The extra data is not used by this page, neither here nor in SavePage.
void CSkattekort::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                           const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.n);
}

void CSkattekort::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    SaveToRecord(record);
}
