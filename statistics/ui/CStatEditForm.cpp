/*
 * Edits the values of one statistics run through a chain of choices: employee, spell, field. Each
 * level loads the one below it, from LoadEmployee through LoadSpell and FillFieldList to
 * ShowField, and m_edit holds the data behind all of them. The selection handlers store what is on
 * view before they load anything new, and put the old choice back when the store fails. For that
 * the form remembers the choices whose values are shown, since the controls have already moved on
 * when the event arrives. m_edit is created in OnInitialUpdate, so nothing may be loaded before
 * that has run.
 */
#include "statistics/ui/CStatEditForm.h"

#include "data/ui/CFeltKontrol.h"
#include "statistics/ui/CUdtraekStatistikDlg.h"

#include "data/CLoenDoc.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "data/CBeloebFormat.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{
// Initialised while the program starts, which makes the view known under its number. The
// constructor names the constant so that it does not count as unused.
const bool kRegistered = RegisterView<CStatEditForm>(20);

// Ties the two controls of one date to the member of the spell that holds it. Building, showing
// and saving all loop over this table, so a new date needs a row here and its control ids, but no
// code of its own in those loops.
struct DatoFelt
{
    int picker;
    int text;
    const char* label;
    // A pointer to member: spell.*d.dato reads or writes the date in whichever spell is given.
    CDateTime CStatcprData::*dato;
};

// The rows stand in the order they appear in the form. Build places the kind of employment after
// the ID_SLUT row and the salary form after the ID_ANSATDATO row, so moving those rows moves these
// controls too.
constexpr DatoFelt kDatoer[] = {
    {CStatEditForm::ID_START, CStatEditForm::ID_START_TEKST, "Startdato", &CStatcprData::start},
    {CStatEditForm::ID_SLUT, CStatEditForm::ID_SLUT_TEKST, "Slutdato", &CStatcprData::slut},
    {CStatEditForm::ID_ANSATDATO, CStatEditForm::ID_ANSATDATO_TEKST,
     "Ansættelsesdato (første dato ved flere ansættelser)", &CStatcprData::ansatdato},
    {CStatEditForm::ID_DATO200, CStatEditForm::ID_DATO200_TEKST,
     "Dato, hvor ansættelses-\nvilkår blev opnået", &CStatcprData::dato200},
    {CStatEditForm::ID_DATO300, CStatEditForm::ID_DATO300_TEKST,
     "Dato, hvor arbejdsfunktion blev opnået", &CStatcprData::dato300},
    {CStatEditForm::ID_DATO400, CStatEditForm::ID_DATO400_TEKST,
     "Dato, hvor jobstatus\nblev opnået", &CStatcprData::dato400}};

// The text made here is read back by Parse when the sum is shown and when a correction is stored,
// so the format must stay one that feltkontrol::Tal understands.
std::string Beloeb(double x)
{
    return CBeloebFormat().Format(x);
}

/// A shown amount; 0 for a typed text that is not one (the field refuses it).
double Parse(const wxTextCtrl* ctrl)
{
    return feltkontrol::Tal(ctrl, 0.0);
}

// Two values count as no date: an invalid one, and the OLE date 0.0, which stands for 30 December
// 1899. SetDate shows both as blank.
bool IsZero(const CDateTime& date)
{
    return !date.IsValid() || date.GetOleDate() == 0.0;
}

} // namespace

CStatEditForm::CStatEditForm(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_database(kontekst.db)
{
    (void)kRegistered;
    Build();
}

CStatEditForm::~CStatEditForm() = default;

// Creates the controls and binds their events, but fills in no data from the run. All controls are
// direct children of the form, which OnInitialUpdate relies on when it disables them in one loop.
void CStatEditForm::Build()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    // Four columns give two pairs of label and control on each line. Every label call must
    // therefore be followed by exactly one Add, or all later cells shift.
    auto* grid = new wxFlexGridSizer(4, FromDIP(wxSize(8, 4)));
    const auto label = [&](const char* t) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(t)), wxSizerFlags().CenterVertical());
    };
    label("Medarbejder");
    m_medarbejder = new wxChoice(this, ID_MEDARBEJDER);
    m_medarbejder->SetMinSize(FromDIP(wxSize(260, -1)));
    grid->Add(m_medarbejder);
    label("Periode");
    m_periode = new wxChoice(this, ID_PERIODE);
    m_periode->SetMinSize(FromDIP(wxSize(140, -1)));
    grid->Add(m_periode);
    for (const DatoFelt& d : kDatoer)
    {
        label(d.label);
        auto* both = new wxBoxSizer(wxHORIZONTAL);
        // Both kinds of date control are made for each date, in one cell. OnInitialUpdate later
        // shows one of them and hides the other.
        both->Add(new CDatoVaelger(this, d.picker));
        both->Add(new CTekstFelt(this, d.text, CFeltArt::Dato()));
        grid->Add(both);
        if (d.picker == ID_SLUT)
        {
            label("Ansættelse i virksomheden");
            m_ansaettelse = new wxChoice(this, ID_ANSAETTELSE);
            // The order of the two entries carries meaning: position 1 is read and written as
            // ansatpaatid being true.
            m_ansaettelse->Append(U("Ikke tidsbegrænset"));
            m_ansaettelse->Append(U("Tidsbegrænset"));
            grid->Add(m_ansaettelse);
        }
        if (d.picker == ID_ANSATDATO)
        {
            label("Aflønningsform");
            m_aflform = new wxChoice(this, ID_AFLFORM);
            // Entries are added in table order, so a position in the control is also an index into
            // Aflformer(). SaveSpellDates uses it that way to find the code.
            for (const auto& [code, text] : CStatEdit::Aflformer())
                m_aflform->Append(U(text));
            m_aflform->SetMinSize(FromDIP(wxSize(260, -1)));
            grid->Add(m_aflform);
        }
    }
    main->Add(grid, wxSizerFlags().Border(wxALL, FromDIP(8)));

    auto* felter = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, U("Felter i statistik")));
    m_felter = new wxListBox(this, ID_FELTER, wxDefaultPosition, FromDIP(wxSize(420, 260)));
    venstre->Add(m_felter, wxSizerFlags(1).Expand());
    felter->Add(venstre, wxSizerFlags(1).Expand());
    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    hoejre->Add(new wxStaticText(this, wxID_ANY, U("Feltbeskrivelse")));
    m_beskrivelse = new wxStaticText(this, ID_BESKRIVELSE, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(320, 120)));
    hoejre->Add(m_beskrivelse, wxSizerFlags().Expand());
    auto* vaerdier = new wxFlexGridSizer(3, FromDIP(wxSize(8, 4)));
    // Adds a label and an amount field, two of the three cells in a line. The caller fills the
    // third, with the button or with an empty spacer, so that the next label starts a new line.
    const auto vaerdi = [&](int id, const char* t, bool readOnly) {
        vaerdier->Add(new wxStaticText(this, wxID_ANY, U(t)), wxSizerFlags().CenterVertical());
        auto* ctrl = new CTekstFelt(this, id, CFeltArt::Beloeb(), wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxTE_RIGHT | (readOnly ? wxTE_READONLY : 0));
        vaerdier->Add(ctrl);
        return ctrl;
    };
    m_hentet = vaerdi(ID_HENTET, "Hentet værdi", true);
    m_udtraek = new wxButton(this, ID_UDTRAEK, U("Udtræk..."));
    vaerdier->Add(m_udtraek);
    m_korrektion = vaerdi(ID_KORREKTION, "Korrektion (+/-)", false);
    vaerdier->AddSpacer(0);
    m_ialt = vaerdi(ID_IALT, "Ialt", true);
    vaerdier->AddSpacer(0);
    hoejre->Add(vaerdier, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    hoejre->Add(new wxButton(this, ID_RETUR, U("Retur...")),
                wxSizerFlags().Border(wxTOP, FromDIP(16)));
    felter->Add(hoejre, wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    main->Add(felter, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(8)));
    SetSizer(main);

    m_medarbejder->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelEmployee(); });
    m_periode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelSpell(); });
    m_aflform->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelAfloenningsform(); });
    m_felter->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelField(); });
    m_udtraek->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUdtraek(); });
    m_korrektion->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // Skip lets the control do its own handling of the lost focus as well.
        e.Skip();
        OnKillFocusKorrektion();
    });
    FindWindow(ID_RETUR)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRetur(); });
}

void CStatEditForm::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Read once for each opening. GetDate later uses the same flag to read from the kind of
    // control that is visible.
    m_datePickers = CSettingsExtraTabel(m_database).UseDatePickers();
    for (const DatoFelt& d : kDatoer)
    {
        FindWindow(d.picker)->Show(m_datePickers);
        FindWindow(d.picker)->Enable(m_datePickers);
        FindWindow(d.text)->Show(!m_datePickers);
        FindWindow(d.text)->Enable(!m_datePickers);
    }
    // Until this line m_edit is null, which SaveFieldValue and SaveSpellDates take as nothing to
    // store.
    m_edit = std::make_unique<CStatEdit>(m_database, m_seNr, GetDocument().GetViewParameter());
    const CStatEdit::Aabning aabning = m_edit->Open();
    if (aabning != CStatEdit::Aabning::Aabnet)
    {
        // A run that could not be read has been told, with the cause.
        if (aabning == CStatEdit::Aabning::IngenMedarbejdere)
            platform::ui::Message(
                "Ingen medarbejdere har fået løn i den periode, statistikken dækker.");
        // The way back stays usable while all else is disabled. With m_enabled false both save
        // methods return true at once, so there is nothing that can fail to be stored on the way
        // out.
        for (wxWindow* child : GetChildren())
            if (child->GetId() != ID_RETUR)
                child->Disable();
        m_enabled = false;
        Layout();
        return;
    }
    m_enabled = true;
    for (const CStatEdit::Medarbejder& m : m_edit->Medarbejdere())
        m_medarbejder->Append(U(m.tekst));
    // Setting a selection from code sends no wxEVT_CHOICE, so the load has to be called directly.
    m_medarbejder->SetSelection(0);
    LoadEmployee();
    Layout();
}

void CStatEditForm::LoadEmployee()
{
    // Kept as the choice in force, which OnSelEmployee returns to when a store fails.
    m_valgtMedarbejder = m_medarbejder->GetSelection();
    m_edit->LoadEmployee(m_valgtMedarbejder);
    m_periode->Clear();
    for (const CStatcprData& spell : m_edit->Spells())
        m_periode->Append(U(m_edit->SpellText(spell)));
    if (!m_edit->Spells().empty())
    {
        m_periode->SetSelection(0);
        LoadSpell();
    }
}

// The order matters. ShowSpellDates sets the salary form, SetHourly takes its answer from that
// selection, and FillFieldList then reads the list that results. The first two salary forms,
// positions 0 and 1, count as hourly.
void CStatEditForm::LoadSpell()
{
    m_valgtPeriode = m_periode->GetSelection();
    m_edit->LoadSpell(m_valgtPeriode);
    ShowSpellDates();
    m_valgtAflform = m_aflform->GetSelection();
    m_edit->SetHourly(m_aflform->GetSelection() == 0 || m_aflform->GetSelection() == 1);
    FillFieldList();
}

void CStatEditForm::ShowSpellDates()
{
    const CStatcprData& spell = m_edit->Spell();
    for (const DatoFelt& d : kDatoer)
        SetDate(d.picker, d.text, spell.*d.dato);
    m_ansaettelse->SetSelection(spell.ansatpaatid ? 1 : 0);
    const int position = CStatEdit::AflformPosition(spell.aflform);
    if (position >= 0)
        m_aflform->SetSelection(position);
}

// Fills both controls whichever is visible. ChangeValue is used for the text because, unlike
// SetValue, it sends no text event.
void CStatEditForm::SetDate(int picker, int text, const CDateTime& date)
{
    auto* p = static_cast<CDatoVaelger*>(FindWindow(picker));
    auto* t = static_cast<wxTextCtrl*>(FindWindow(text));
    if (IsZero(date))
    {
        p->SetValue(wxDefaultDateTime);
        t->ChangeValue(wxEmptyString);
        return;
    }
    p->SetValue(ToWx(date));
    t->ChangeValue(U(SkaermDato(date)));
}

// Has three outcomes: a date, an unset date for a blank control, and no value for a refused entry.
// SaveSpellDates stores the first two and leaves the spell's date alone on the third, so blanking
// a date differs from mistyping it.
std::optional<CDateTime> CStatEditForm::GetDate(int picker, int text) const
{
    if (m_datePickers)
    {
        auto* p = static_cast<CDatoVaelger*>(FindWindow(picker));
        if (p->HarUgyldigDato())
            return std::nullopt;
        const wxDateTime value = p->GetValue();
        return value.IsValid() ? FromWx(value) : CDateTime();
    }
    const wxWindow* felt = FindWindow(text);
    if (platform::text::Trim(static_cast<const wxTextCtrl*>(felt)->GetValue().utf8_string())
            .empty())
        return CDateTime();
    // A text that is no date was refused by its field: nothing is stored from it.
    CDateTime date;
    if (!feltkontrol::Dato(felt, date))
        return std::nullopt;
    return date;
}

// A position in the list box is an index into both felter and vaerdier of Shown(), so entries must
// be added in that order and without gaps. With an empty list ShowField finds no selection and
// clears the controls.
void CStatEditForm::FillFieldList()
{
    m_felter->Clear();
    for (const CStatFelt* felt : m_edit->Shown().felter)
        m_felter->Append(U(felt->tekst));
    if (!m_felter->IsEmpty())
        m_felter->SetSelection(0);
    ShowField();
}

// Takes the field from the list box selection and makes it the current one in m_field. Callers
// that want a certain field shown must select it first.
void CStatEditForm::ShowField()
{
    const int i = m_felter->GetSelection();
    CStatFeltListe& liste = m_edit->Shown();
    m_field = i;
    // No selection gives -1. That case and an index past the end clear the value controls and
    // leave m_field at -1, which makes SaveFieldValue and OnUdtraek do nothing.
    if (i < 0 || i >= static_cast<int>(liste.felter.size()))
    {
        m_udtraek->Disable();
        m_korrektion->Disable();
        m_hentet->ChangeValue(wxEmptyString);
        m_korrektion->ChangeValue(wxEmptyString);
        m_ialt->ChangeValue(wxEmptyString);
        m_beskrivelse->SetLabel(wxEmptyString);
        m_field = -1;
        return;
    }
    const CStatFelt& felt = *liste.felter[i];
    const CStatrecData& value = liste.vaerdier[i];
    // The extract dialog is offered for all fields but amounts with a built-in number.
    m_udtraek->Enable(!(felt.beloeb && ErIndbygget(felt.nummer)));
    m_korrektion->Enable();
    m_hentet->ChangeValue(U(Beloeb(value.udtr)));
    m_korrektion->ChangeValue(U(Beloeb(value.korr)));
    m_ialt->ChangeValue(U(Beloeb(value.ialt)));
    m_beskrivelse->SetLabel(U(felt.tekst + "\n" + felt.hjaelp));
    // Wrap puts line breaks into the label's present text, so it must follow SetLabel.
    m_beskrivelse->Wrap(FromDIP(320));
}

// Adds the two amounts as they stand on the screen and stores nothing: 1000 fetched with a
// correction of -250 shows 750.
void CStatEditForm::UpdateIalt()
{
    m_ialt->ChangeValue(U(Beloeb(Parse(m_hentet) + Parse(m_korrektion))));
}

void CStatEditForm::OnKillFocusKorrektion()
{
    // Rewrites the typed amount in the display format before the sum is made from it.
    m_korrektion->ChangeValue(U(Beloeb(Parse(m_korrektion))));
    UpdateIalt();
}

// Stores under m_field, not under the list box selection: after a click the list box already
// points at the new field, while the amounts on view belong to the old one. Having nothing to
// store counts as success, so callers can go on.
bool CStatEditForm::SaveFieldValue()
{
    if (!m_enabled || !m_edit || m_field < 0)
        return true;
    // A correction that is not an amount was refused where it was typed: nothing is stored.
    if (!static_cast<const CTekstFelt*>(m_korrektion)->Tal())
        return true;
    // Taken before any ShowField, which overwrites the text in the control.
    const wxString skrevet = m_korrektion->GetValue();
    if (m_edit->SaveFieldValue(m_field, Parse(m_hentet), Parse(m_korrektion)))
    {
        // The values as stored (the field chosen next, when the store came from a choice).
        ShowField();
        return true;
    }
    if (m_edit->FeltLaestIgen())
    {
        // The list box may already stand on another field. It is moved back first, as ShowField
        // shows whatever is selected.
        m_felter->SetSelection(m_field);
        ShowField();
        // Changed here and elsewhere: the stored values, with the correction as typed.
        if (m_edit->FeltBevaret())
        {
            m_korrektion->ChangeValue(skrevet);
            UpdateIalt();
        }
    }
    return false;
}

bool CStatEditForm::SaveSpellDates()
{
    if (!m_enabled || !m_edit || !m_edit->HasSpell())
        return true;
    CStatcprData& spell = m_edit->Spell();
    // A refused date gives no value here, and the spell then keeps the date it had.
    for (const DatoFelt& d : kDatoer)
        if (const auto date = GetDate(d.picker, d.text))
            spell.*d.dato = *date;
    spell.ansatpaatid = m_ansaettelse->GetSelection() == 1;
    const int position = m_aflform->GetSelection();
    // With no salary form selected the position is -1, and the spell's code is left as it is.
    if (position >= 0 && position < static_cast<int>(CStatEdit::Aflformer().size()))
        spell.aflform = CStatEdit::Aflformer()[position].first;
    if (m_edit->SaveSpell())
        return true;
    // Refused for a change elsewhere: the form shows the spell as stored.
    if (m_edit->Spell().IsEqual(m_edit->LoadedSpell()))
        ShowSpellDates();
    return false;
}

// The field value goes first, and when it fails the spell is not tried. Both methods show their
// own result, so the caller needs just the yes or no.
bool CStatEditForm::Gem()
{
    // A failed write has been told; the form stays as typed, for another try.
    return SaveFieldValue() && SaveSpellDates();
}

// The field check comes before Gem because Gem passes over refused texts and still returns true.
// Without the check a mistyped value would be dropped while the form could still have kept it for
// correction.
lagring::Udfald CStatEditForm::DoStore(lagring::Lukning lukning)
{
    if (lukning == lagring::Lukning::KanBlive && !feltkontrol::KontrollerFelter(this))
        return lagring::Udfald::Afvist;
    return lagring::Skrevet(Gem());
}

// The control already shows the new employee here, but m_edit still holds the old one, so Gem
// stores to the right place. Putting the selection back sends no event and so does not start this
// handler again.
void CStatEditForm::OnSelEmployee()
{
    if (!Gem())
    {
        m_medarbejder->SetSelection(m_valgtMedarbejder);
        return;
    }
    LoadEmployee();
}

void CStatEditForm::OnSelSpell()
{
    if (!Gem())
    {
        m_periode->SetSelection(m_valgtPeriode);
        return;
    }
    LoadSpell();
}

// The field value must be stored before the list changes, since m_field is an index into the list
// on view. The new salary form itself is stored with the spell's data, at the next SaveSpellDates.
void CStatEditForm::OnSelAfloenningsform()
{
    if (!SaveFieldValue())
    {
        m_aflform->SetSelection(m_valgtAflform);
        return;
    }
    const int position = m_aflform->GetSelection();
    m_valgtAflform = position;
    m_edit->SetHourly(position == 0 || position == 1);
    FillFieldList();
}

void CStatEditForm::OnSelField()
{
    if (!SaveFieldValue())
    {
        m_felter->SetSelection(m_field);
        return;
    }
    // Needed even though a successful store shows the field too: SaveFieldValue also returns true
    // without showing anything, for instance when no field was current.
    ShowField();
}

// A pending correction is stored before the dialog opens, and the amounts are recomputed after it
// closes, however it was closed.
void CStatEditForm::OnUdtraek()
{
    if (m_field < 0 || !SaveFieldValue())
        return;
    // Remembered because FillFieldList selects the first entry. If entry 4 was current, it is
    // selected again afterwards, provided the new list has more than 4 entries.
    const int position = m_field;
    const CStatFelt& felt = *m_edit->Shown().felter[position];
    CUdtraekStatistikDlg dlg(m_database, m_edit->Run(), m_edit->Spell().cpr_nr, felt.nummer);
    dlg.ShowModal();
    m_edit->Recompute();
    FillFieldList();
    if (position < static_cast<int>(m_felter->GetCount()))
    {
        m_felter->SetSelection(position);
        ShowField();
    }
}

void CStatEditForm::OnRetur()
{
    // Nothing is stored and the form stays while a field holds a refused text.
    if (!StoreBeforeRun())
        return;
    Switchboard().ReturnFromStatistics();
}
