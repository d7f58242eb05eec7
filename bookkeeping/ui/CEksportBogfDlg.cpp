/*
 * Edits bookkeeping export formats and starts the export to a text file. TransferDataToWindow
 * fills the combo box from m_formats and calls SelectFormat, which sets m_current and loads that
 * format into the controls. The handlers bound in the constructor then write straight into the
 * format or field found by Current and CurrentField, and many of them call RefreshSample to
 * rebuild the sample line. Entry i of the combo box must match m_formats[i] and row i of the field
 * list must match felter[i], so code that adds, deletes or renames has to update both sides. Edits
 * reach the caller's formats at once, not when the dialog closes.
 */
#include "bookkeeping/ui/CEksportBogfDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "data/ui/CFilFindesDlg.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace
{

// The column is the value stored in iTalFormat (0 to 2). The row is 0 for a positive example and 1
// for a negative one; ShowFieldPanel picks the row from the field's value.
const char* const kNumre[2][3] = {{"1234,56", "1234.56", "1.234,56"},
                                  {"-1234,56", "-1234.56", "-1.234,56"}};

} // namespace

// The vectors and chosen are held by reference, so the caller must keep them alive as long as the
// dialog. m_formats and m_liste work on the same vector: an index returned by m_liste is used
// directly in m_formats. The handlers are bound after the controls are created, because they
// dereference the control pointers.
CEksportBogfDlg::CEksportBogfDlg(std::vector<CBogfEksportSettings>& formats,
                                 const std::vector<CBogfLinie>& lines,
                                 const std::vector<CBogfLinie>& perLines,
                                 const std::vector<platform::CDateTime>& perDates,
                                 CBogfEksportFormat::Kontekst kontekst, int& chosen,
                                 wxWindow* parent)
    : CStdDialog(parent, "Eksporter bogføringsbilag"), m_formats(formats), m_liste(formats),
      m_lines(lines), m_perLines(perLines), m_perDates(perDates),
      m_kontekst(std::move(kontekst)), m_chosen(chosen)
{
    const int gap = FromDIP(6);
    wxBoxSizer* body = Body();
    auto* info = new wxStaticText(
        this, 1436,
        U("Bogføringen kan eksporteres til forskellige økonomisystemer, såsom C5 og "
          "SummaSummarum. Herunder oprettes og angives indstillingerne for det eksportformat, "
          "der passer til økonomisystemet. Der kan oprettes flere eksportformater, hvis "
          "forskellige virksomheder benytter forskellige økonomisystemer."));
    info->Wrap(FromDIP(640));
    body->Add(info, wxSizerFlags().Border(wxBOTTOM, gap));
    body->Add(new wxStaticText(this, wxID_ANY,
                               U("Vejledninger i eksport til SummaSummarum (PDF) findes på "
                                 "www.mirvand.dk.")),
              wxSizerFlags().Border(wxBOTTOM, gap));

    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    formatRow->Add(new wxStaticText(this, wxID_ANY, U("Eksportformat")),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_format = new wxComboBox(this, ID_FORMAT, wxString(), wxDefaultPosition,
                              FromDIP(wxSize(240, -1)));
    formatRow->Add(m_format, wxSizerFlags().Border(wxRIGHT, gap));
    auto* nyt = new wxButton(this, ID_NYT, U("&Nyt format"));
    m_slet = new wxButton(this, ID_SLET, U("&Slet format"));
    formatRow->Add(nyt, wxSizerFlags().Border(wxRIGHT, gap));
    formatRow->Add(m_slet);
    body->Add(formatRow, wxSizerFlags().Border(wxBOTTOM, gap));

    auto* cols = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, U("Feltseparator:")));
    m_komma = new wxRadioButton(this, ID_KOMMA, U("Komma (,)"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    m_semikolon = new wxRadioButton(this, ID_SEMIKOLON, U("Semikolon (;)"));
    left->Add(m_komma);
    left->Add(m_semikolon, wxSizerFlags().Border(wxBOTTOM, gap));
    left->Add(new wxStaticText(this, wxID_ANY, U("Antal felter i tekstfil, der eksporteres: ")));
    // The control limits the number of fields to the range 0 to 255; SetFieldCount receives the
    // new position.
    m_antal = new wxSpinCtrl(this, ID_ANTAL, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 0, 255, 0);
    left->Add(m_antal, wxSizerFlags().Border(wxBOTTOM, gap));
    left->Add(new wxStaticText(this, wxID_ANY, U("Felter i tekstfil:")));
    m_felter = new wxListBox(this, ID_FELTER, wxDefaultPosition, FromDIP(wxSize(240, 180)));
    left->Add(m_felter);
    cols->Add(left, wxSizerFlags().Border(wxRIGHT, gap * 2));

    auto* right = new wxFlexGridSizer(2, gap, gap);
    right->Add(new wxStaticText(this, wxID_ANY, U("Feltnummer")));
    m_feltnr = new CTekstFelt(this, ID_FELTNR, CFeltArt::Heltal(0, 999), wxString(),
                              wxDefaultPosition, FromDIP(wxSize(60, -1)), wxTE_READONLY);
    right->Add(m_feltnr);
    right->Add(new wxStaticText(this, wxID_ANY, U("Værdi")));
    m_vaerdi = new wxComboBox(this, ID_VAERDI, wxString(), wxDefaultPosition,
                              FromDIP(wxSize(300, -1)));
    // The names are appended in the order of GetVaerdiNavne, whose index is the iVaerdi that
    // ShowField looks up.
    for (const std::string& n : CBogfEksportFormat::GetVaerdiNavne())
        m_vaerdi->Append(U(n));
    right->Add(m_vaerdi);
    right->Add(new wxStaticText(this, wxID_ANY, U("Værdien omsluttes af")));
    m_omslut = new wxChoice(this, ID_OMSLUT);
    m_omslut->Append(U("Ingen omslutningstegn"));
    m_omslut->Append("\"");
    m_omslut->Append("'");
    right->Add(m_omslut);
    m_panelTekst = new wxStaticText(this, ID_PANEL_TEKST, U("Numerisk format:"));
    right->Add(m_panelTekst);
    auto* panel = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 3; ++i)
    {
        // The first button opens a new radio group, so these three exclude each other without
        // affecting the separator buttons. Their ids are ID_TAL0 + i, that is 1421, 1422 and 1423,
        // right below ID_DATOFORMAT.
        m_tal[i] = new wxRadioButton(this, ID_TAL0 + i, U(kNumre[0][i]), wxDefaultPosition,
                                     wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        panel->Add(m_tal[i]);
        // i is captured by value, since the handler runs long after the loop has ended; its number
        // is what the field stores as iTalFormat.
        m_tal[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            if (auto* f = CurrentField())
                f->iTalFormat = i;
            RefreshSample();
        });
    }
    m_datoformat = new wxChoice(this, ID_DATOFORMAT);
    const platform::CDateTime today = platform::clock::Today();
    // Each date format is shown as today's date written in it. The list keeps the order of
    // GetDatoFormater, so a selection index can be turned back into the format string.
    for (const std::string& f : CBogfEksportFormat::GetDatoFormater())
        m_datoformat->Append(U(today.Format(f.c_str())));
    panel->Add(m_datoformat);
    m_kredit = new CTekstFelt(this, ID_KREDIT, CFeltArt::Tekst());
    panel->Add(m_kredit);
    m_debetLabel = new wxStaticText(this, 1427, U("Værdi for debet"));
    panel->Add(m_debetLabel);
    m_debet = new CTekstFelt(this, ID_DEBET, CFeltArt::Tekst());
    panel->Add(m_debet);
    right->Add(panel);
    cols->Add(right);
    body->Add(cols, wxSizerFlags().Border(wxBOTTOM, gap));

    m_alle = new wxCheckBox(this, ID_ALLE, U("Eksporter alle beløb - også dem uden kontonumre"));
    m_hver = new wxCheckBox(this, ID_HVER,
                            U("Eksporter hver medarbejder for sig (i stedet for at summere "
                              "det hele)"));
    body->Add(m_alle);
    body->Add(m_hver, wxSizerFlags().Border(wxBOTTOM, gap));
    body->Add(new wxStaticText(this, wxID_ANY,
                               U("Eksempel på linie i tekstfil (der eksporteres 1 linie for "
                                 "hvert beløb/hver linie på bogføringsbilaget) :")));
    m_eksempel = new CTekstFelt(this, ID_EKSEMPEL, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                                FromDIP(wxSize(640, -1)), wxTE_READONLY);
    body->Add(m_eksempel, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    body->Add(new wxStaticText(this, wxID_ANY,
                               U("Tegnsæt, der benyttes ved skrivning til tekstfilen:")));
    m_oem = new wxRadioButton(this, ID_OEM, U("DOS (OEM)  -  Standard"), wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_ansi = new wxRadioButton(this, ID_ANSI, U("Windows (ANSI)"));
    body->Add(m_oem);
    body->Add(m_ansi, wxSizerFlags().Border(wxBOTTOM, gap));
    body->Add(new wxStaticText(this, wxID_ANY, U("Tekstfil, der eksporteres til")));
    auto* filRow = new wxBoxSizer(wxHORIZONTAL);
    m_fil = new CTekstFelt(this, ID_FIL, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                           FromDIP(wxSize(400, -1)));
    m_placering = new wxButton(this, ID_PLACERING, U("&Placering..."));
    m_eksporter = new wxButton(this, ID_EKSPORTER, U("&Eksporter til fil"));
    filRow->Add(m_fil, wxSizerFlags().Border(wxRIGHT, gap));
    filRow->Add(m_placering, wxSizerFlags().Border(wxRIGHT, gap));
    filRow->Add(m_eksporter);
    body->Add(filRow);

    m_format->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        const int i = e.GetSelection();
        // The position in the list is turned into the format's number, because SelectFormat looks
        // formats up by number.
        if (i >= 0 && static_cast<std::size_t>(i) < m_formats.size())
            SelectFormat(m_formats[i].iFormatNr);
    });
    m_format->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Typing renames the selected format.
        if (auto* f = Current(); f && m_format->GetSelection() != wxNOT_FOUND)
        {
            f->sFormatNavn = m_format->GetValue().utf8_string();
            // Replacing the list entry can disturb the edit field, so the caret position is saved
            // first and put back afterwards. Otherwise typing in the middle of a name could
            // continue at another place.
            const long pos = m_format->GetInsertionPoint();
            m_format->SetString(static_cast<unsigned>(m_current), m_format->GetValue());
            m_format->SetInsertionPoint(pos);
        }
    });
    nyt->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNytFormat(); });
    m_slet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSletFormat(); });
    m_komma->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (auto* f = Current())
            f->bKomma = true;
        RefreshSample();
    });
    m_semikolon->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (auto* f = Current())
            f->bKomma = false;
        RefreshSample();
    });
    m_oem->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (auto* f = Current())
            f->bAnsi = false;
        RefreshSample();
    });
    m_ansi->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (auto* f = Current())
            f->bAnsi = true;
        RefreshSample();
    });
    m_antal->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { SetFieldCount(e.GetPosition()); });
    m_felter->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowField(); });
    m_vaerdi->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        SetValue(m_vaerdi->GetString(e.GetSelection()).utf8_string());
    });
    // Text counts as input while the field is enabled and has the focus, so a change made by the
    // program while the user is elsewhere does not overwrite the selected field.
    m_vaerdi->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_vaerdi->IsEnabled() && m_vaerdi->HasFocus())
            SetValue(m_vaerdi->GetValue().utf8_string());
    });
    m_omslut->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (auto* f = CurrentField())
            f->iOmslut = e.GetSelection();
        RefreshSample();
    });
    m_datoformat->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (auto* f = CurrentField())
        {
            // A missing selection (-1) falls back to index 0, which keeps the lookup in
            // GetDatoFormater from using a negative index.
            const int i = e.GetSelection() < 0 ? 0 : e.GetSelection();
            f->sDatoFormat = CBogfEksportFormat::GetDatoFormater()[i];
        }
        RefreshSample();
    });
    // ShowField fills this field with ChangeValue, which sends no text event, so showing another
    // field does not run this handler. The same holds for m_debet.
    m_kredit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (auto* f = CurrentField())
            f->sKreditTekst = m_kredit->GetValue().utf8_string();
        RefreshSample();
    });
    m_debet->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (auto* f = CurrentField())
            f->sDebetTekst = m_debet->GetValue().utf8_string();
        RefreshSample();
    });
    // The setting belongs to the format. m_hver has no such handler: its state is read by
    // WriteFile at export time and is not stored in the format.
    m_alle->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (auto* f = Current())
            f->bAlleBeloeb = m_alle->GetValue();
    });
    m_fil->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (auto* f = Current())
            f->sFil = m_fil->GetValue().utf8_string();
    });
    m_placering->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The path is split to preselect both parts in the file dialog: "ud/bilag.txt" gives the
        // folder "ud" and the suggestion "bilag.txt".
        const std::filesystem::path current = m_fil->GetValue().utf8_string();
        // A cancelled file dialog leaves the field as it was. A chosen path is set with SetValue,
        // not ChangeValue, because the resulting text event is what makes the handler above store
        // it in sFil.
        if (const auto path = AskSaveFile(this, {.titel = "Gem bogføringsfilen som",
                                                 .forslag = current.filename().string(),
                                                 .filter = "Alle filer (*.*)|*.*",
                                                 .mappe = current.parent_path().string(),
                                                 .art = "bogfoering"}))
            m_fil->SetValue(U(path->string()));
    });
    m_eksporter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { WriteFile(); });
    FinishLayout(wxOK | wxCANCEL);
}

// Null when no format is selected (m_current is -1) or the index is past the end. The pointer goes
// into the vector, so it must not be kept across adding or deleting a format.
CBogfEksportSettings* CEksportBogfDlg::Current()
{
    return m_current >= 0 && static_cast<std::size_t>(m_current) < m_formats.size()
               ? &m_formats[m_current]
               : nullptr;
}

// Null without a format, without a selected row, or when the row has no matching field. The format
// keeps ownership of the returned field.
CBogfEksportFeltSettings* CEksportBogfDlg::CurrentField()
{
    CBogfEksportSettings* f = Current();
    const int i = m_felter->GetSelection();
    if (!f || i < 0 || static_cast<std::size_t>(i) >= f->felter.size())
        return nullptr;
    return f->felter[i].get();
}

// m_chosen is a format number, not an index. With no formats the combo box is disabled, since a
// typed name would have nothing to rename, and SelectFormat(-1) blanks the other controls.
bool CEksportBogfDlg::TransferDataToWindow()
{
    m_format->Clear();
    for (const auto& f : m_formats)
        m_format->Append(U(f.sFormatNavn));
    m_format->Enable(!m_formats.empty());
    SelectFormat(m_formats.empty() ? -1 : m_chosen);
    return true;
}

bool CEksportBogfDlg::TransferDataFromWindow()
{
    const CBogfEksportSettings* f = Current();
    // The number is returned rather than m_current, because an index shifts when earlier formats
    // are deleted; -1 means that no format is selected.
    m_chosen = f ? f->iFormatNr : -1;
    return true;
}

// The combo box and the button for a new format are left out on purpose: the button must work when
// there are no formats, and the combo box is switched by the callers that know whether the list is
// empty.
void CEksportBogfDlg::EnableFormat(bool on)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_komma, m_semikolon, m_antal,
                                                        m_felter, m_vaerdi, m_omslut, m_oem,
                                                        m_ansi, m_fil, m_placering,
                                                        m_eksporter, m_alle, m_slet})
        w->Enable(on);
}

// Clearing the list drops the selection too, so callers select a row or clear it explicitly and
// then call ShowField. Labels are numbered from 1, so felter[0] is labelled as field 1.
void CEksportBogfDlg::FillFieldList()
{
    m_felter->Clear();
    if (const CBogfEksportSettings* f = Current())
        for (std::size_t i = 0; i < f->felter.size(); ++i)
            m_felter->Append(U(CBogfEksportFormatListe::FieldLabel(*f->felter[i],
                                                                   static_cast<int>(i) + 1)));
}

void CEksportBogfDlg::SelectFormat(int nr)
{
    // m_current is set before any control is touched, because Current, CurrentField and the
    // functions called below depend on it.
    m_current = m_liste.FindFormat(nr);
    CBogfEksportSettings* f = Current();
    // This has to come before ShowField: it enables the value and quote controls for the whole
    // format, and ShowField disables them again when no field is selected, as in a format with
    // zero fields.
    EnableFormat(f != nullptr);
    if (!f)
    {
        m_format->SetSelection(wxNOT_FOUND);
        m_format->ChangeValue(wxString());
        m_felter->Clear();
        for (wxRadioButton* r : {m_komma, m_semikolon, m_oem, m_ansi})
            r->SetValue(false);
        m_alle->SetValue(false);
        m_antal->SetValue(0);
        m_fil->ChangeValue(wxString());
        ShowField();
        m_eksempel->ChangeValue(wxString());
        return;
    }
    m_format->SetSelection(m_current);
    m_antal->SetValue(static_cast<int>(f->felter.size()));
    FillFieldList();
    // The first field is selected so that ShowField has something to show; refilling the list
    // removed the earlier selection.
    if (!f->felter.empty())
        m_felter->SetSelection(0);
    (f->bKomma ? m_komma : m_semikolon)->SetValue(true);
    (f->bAnsi ? m_ansi : m_oem)->SetValue(true);
    m_alle->SetValue(f->bAlleBeloeb);
    // ChangeValue sends no text event, so loading the path does not write it back through the
    // handler.
    m_fil->ChangeValue(U(f->sFil));
    ShowField();
    RefreshSample();
}

// The combo box may have been disabled by an empty list, so it is enabled first. The name is
// appended last in the combo box, which requires the new format to be last in m_formats as well.
void CEksportBogfDlg::OnNytFormat()
{
    m_format->Enable();
    const int i = m_liste.NewFormat();
    m_format->Append(U(m_formats[i].sFormatNavn));
    SelectFormat(m_formats[i].iFormatNr);
}

void CEksportBogfDlg::OnSletFormat()
{
    if (!Current())
        return;
    // The combo box entry is removed while m_current still names the format, and the same index is
    // then used for m_liste.
    m_format->Delete(static_cast<unsigned>(m_current));
    const int next = m_liste.DeleteFormat(m_current);
    // The old index no longer refers to the deleted format, so it is cleared until SelectFormat
    // sets a new one. next is already an index into the shortened vector; -1 means that no format
    // is left.
    m_current = -1;
    if (next == -1)
        m_format->Disable();
    SelectFormat(next == -1 ? -1 : m_formats[next].iFormatNr);
}

void CEksportBogfDlg::SetFieldCount(int count)
{
    CBogfEksportSettings* f = Current();
    // When the list reports false, the field list and the selection stay as they are.
    if (!f || !CBogfEksportFormatListe::SetFieldCount(*f, count))
        return;
    FillFieldList();
    // No field is selected after a change of count, so ShowField empties and disables the field
    // controls until the user picks a row.
    m_felter->SetSelection(wxNOT_FOUND);
    ShowField();
    RefreshSample();
}

void CEksportBogfDlg::SetValue(const std::string& text)
{
    CBogfEksportFeltSettings* felt = CurrentField();
    if (!felt)
        return;
    // The value is stored first, because both the row's label and the panel are derived from the
    // updated field. With row 2 selected, the label is rebuilt with field number 3.
    CBogfEksportFormatListe::SetFieldValue(*felt, text);
    const int i = m_felter->GetSelection();
    m_felter->SetString(static_cast<unsigned>(i),
                        U(CBogfEksportFormatListe::FieldLabel(*felt, i + 1)));
    // Replacing the row's text can drop the selection, and ShowFieldPanel finds its field through
    // that selection.
    m_felter->SetSelection(i);
    ShowFieldPanel();
    RefreshSample();
}

// Copies the selected field into the controls on the right, or empties and disables them when
// there is none. It is to be called after every change of selection made by code, as the list box
// event covers the user's clicks.
void CEksportBogfDlg::ShowField()
{
    const CBogfEksportFeltSettings* felt = CurrentField();
    m_vaerdi->Enable(felt != nullptr);
    m_omslut->Enable(felt != nullptr);
    if (!felt)
    {
        m_feltnr->ChangeValue(wxString());
        m_vaerdi->ChangeValue(wxString());
        m_omslut->SetSelection(wxNOT_FOUND);
        ShowFieldPanel();
        return;
    }
    m_feltnr->ChangeValue(U(std::to_string(m_felter->GetSelection() + 1)));
    const auto& names = CBogfEksportFormat::GetVaerdiNavne();
    // An iVaerdi of 0 or more is an index into the fixed names; a negative one means free text,
    // which is shown from sTekst.
    m_vaerdi->ChangeValue(U(felt->iVaerdi >= 0 ? names[felt->iVaerdi] : felt->sTekst));
    m_omslut->SetSelection(felt->iOmslut);
    m_kredit->ChangeValue(U(felt->sKreditTekst));
    m_debet->ChangeValue(U(felt->sDebetTekst));
    // A number outside 0 to 2 would index past m_tal, so it leaves the buttons unchanged.
    if (felt->iTalFormat >= 0 && felt->iTalFormat <= 2)
        m_tal[felt->iTalFormat]->SetValue(true);
    const auto& formats = CBogfEksportFormat::GetDatoFormater();
    // A stored format that is not among the known ones leaves the list without a selection, and
    // the field keeps its string until the user chooses another.
    int dato = wxNOT_FOUND;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == felt->sDatoFormat)
            dato = static_cast<int>(i);
    m_datoformat->SetSelection(dato);
    ShowFieldPanel();
}

// Shows the controls that fit the field's iVaerdi: 2 is a date, 3 has separate credit and debit
// texts, and 4 to 8 are numbers. For 5 and 7 the examples are negative, so 5 labels the first
// button "-1234,56" and 4 labels it "1234,56". Free text and no field give -1, which hides them
// all.
void CEksportBogfDlg::ShowFieldPanel()
{
    const CBogfEksportFeltSettings* felt = CurrentField();
    const int v = felt ? felt->iVaerdi : -1;
    const bool tal = v >= 4 && v <= 8;
    const bool minus = v == 5 || v == 7;
    for (int i = 0; i < 3; ++i)
    {
        m_tal[i]->Show(tal);
        m_tal[i]->SetLabel(U(kNumre[minus ? 1 : 0][i]));
    }
    m_datoformat->Show(v == 2);
    m_kredit->Show(v == 3);
    m_debetLabel->Show(v == 3);
    m_debet->Show(v == 3);
    m_panelTekst->Show(tal || v == 2 || v == 3);
    // One label serves all three cases; for value 3 it names the credit text, while the debit text
    // has its own label.
    m_panelTekst->SetLabel(
        U(tal ? "Numerisk format:" : v == 2 ? "Dato format" : "Værdi for kredit"));
    // Hidden controls take no space in the sizers, so the layout is recalculated after each
    // switch.
    Layout();
}

void CEksportBogfDlg::RefreshSample()
{
    const CBogfEksportSettings* f = Current();
    if (!f)
    {
        m_eksempel->ChangeValue(wxString());
        return;
    }
    // The sample is shown as the program holds its text, whatever the file's character set.
    CBogfEksportSettings ansi;
    // A copy is used so that forcing bAnsi does not change the user's choice. It also ensures that
    // the line matches the conversion from code page 1252 below.
    ansi.CopyFrom(*f);
    ansi.bAnsi = true;
    std::string line;
    std::string error;
    // The sample is built from m_lines even when export per employee is ticked. If the line cannot
    // be formatted, the error text takes its place in the sample field.
    if (CBogfEksportFormat::FormatLine(ansi, CBogfEksportFormat::SampleLine(m_lines), m_kontekst,
                                       line, error))
        line = platform::text::FromCp1252(line);
    else
        line = error;
    m_eksempel->ChangeValue(U(line));
}

std::string CEksportBogfDlg::GetSample() const
{
    return m_eksempel->GetValue().utf8_string();
}

void CEksportBogfDlg::WriteFile()
{
    const CBogfEksportSettings* f = Current();
    if (!f)
        return;
    // Stays true when no question is asked, so a new file is simply written.
    bool overskriv = true;
    std::error_code ec;
    // The question is skipped when the path or the field list is empty. The error_code overload
    // does not throw: a path that cannot be examined counts as not existing.
    if (!f->sFil.empty() && !f->felter.empty() && std::filesystem::exists(f->sFil, ec))
    {
        CFilFindesDlg dlg(&overskriv, this);
        if (dlg.ShowModal() != wxID_OK)
            return;
    }
    const bool hver = m_hver->GetValue();
    // The lines and the dates must be chosen together: per employee both come from the caller,
    // otherwise the summed lines go with an empty date list. The last argument is the opposite of
    // overwriting, so choosing to keep the file's content passes true.
    CBogfEksportFormat::WriteFile(*f, hver ? m_perLines : m_lines,
                                  hver ? m_perDates : std::vector<platform::CDateTime>{},
                                  m_kontekst, !overskriv);
}
