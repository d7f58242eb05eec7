/*
 * Edits a working copy of the import formats and runs an import with the format shown. The formats
 * are copied in when the dialog is built and copied out to the caller's list when it is accepted,
 * so a cancelled dialog leaves that list as it was. Choosing a format leads through SelectFormat
 * to OnFieldSelected and ShowFieldSettings, which load the controls; StoreFieldSettings goes the
 * other way and relies on m_editMode to know which controls hold the field's values. Positions in
 * the combo box, the field list and the company list double as indexes into the data behind them,
 * so both sides must change together.
 */
#include "payentry/ui/CImporterLoenDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"
#include "payentry/CImportFil.h"
#include "payentry/CImportFormatRegler.h"
#include "payentry/CImportKoersel.h"
#include "payentry/ui/CSletImportDlg.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/progdlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace
{

// Keeps the order of the texts, since the handlers use the selected position as an index or store
// it.
wxArrayString Entries(const std::vector<std::string>& texts)
{
    wxArrayString entries;
    for (const std::string& text : texts)
        entries.Add(U(text));
    return entries;
}

} // namespace

// Takes copies of the input formats and builds the controls without values; TransferDataToWindow
// fills them. The output list is not touched until TransferDataFromWindow.
CImporterLoenDlg::CImporterLoenDlg(CLoenDatabase* db, const CSettings& settings,
                                   const CSettingsListe<CImportLoenSettings>& input,
                                   CSettingsListe<CImportLoenSettings>& output,
                                   IImportPeriode& periode, wxWindow* parent)
    : CStdDialog(parent, "Importér løn"), m_db(db), m_settings(settings), m_output(output),
      m_periode(periode)
{
    for (const auto& format : input)
    {
        auto copy = std::make_unique<CImportLoenSettings>();
        copy->CopyFrom(*format);
        m_working.push_back(std::move(copy));
    }
    // Must come before BuildControls, which fills the company choice from this list.
    m_firmaer = importformat::Firmaer(db);
    BuildControls();
}

CImporterLoenDlg::~CImporterLoenDlg() = default;

// Creates the controls row by row and binds their events last. The handlers write straight into
// the current format, so there is no separate collecting step apart from texts that are stored
// when their control loses the focus.
void CImporterLoenDlg::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    const auto label = [this](const char* text, int id = wxID_ANY) {
        return new wxStaticText(this, id, U(text));
    };

    // The format row.
    auto* formatRaekke = new wxBoxSizer(wxHORIZONTAL);
    formatRaekke->Add(label("Importformat"), wxSizerFlags(border).Center());
    // Not read-only: the list picks a format, while typing in the edit part renames the current
    // one (OnFormatNavnRettet).
    m_format = new wxComboBox(this, ID_FORMAT, wxString(), wxDefaultPosition,
                              FromDIP(wxSize(260, -1)), 0, nullptr, wxCB_DROPDOWN);
    formatRaekke->Add(m_format, border);
    m_nytFormat = new wxButton(this, ID_NYT_FORMAT, U("&Nyt format"));
    m_sletFormat = new wxButton(this, ID_SLET_FORMAT, U("&Slet format"));
    formatRaekke->Add(m_nytFormat, border);
    formatRaekke->Add(m_sletFormat, border);
    Body()->Add(formatRaekke);

    auto* separator = new wxBoxSizer(wxHORIZONTAL);
    separator->Add(label("Feltseparator:"), wxSizerFlags(border).Center());
    m_komma = new wxRadioButton(this, ID_KOMMA, U("Komma (,)"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    m_semikolon = new wxRadioButton(this, ID_SEMIKOLON, U("Semikolon (;)"));
    separator->Add(m_komma, wxSizerFlags(border).Center());
    separator->Add(m_semikolon, wxSizerFlags(border).Center());
    Body()->Add(separator);

    auto* antalRaekke = new wxBoxSizer(wxHORIZONTAL);
    antalRaekke->Add(label("Antal felter i tekstfil, der importeres: "),
                     wxSizerFlags(border).Center());
    m_antal = new CTekstFelt(this, ID_ANTAL, CFeltArt::Heltal(1, 999), wxString(),
                             wxDefaultPosition, FromDIP(wxSize(50, -1)));
    m_antal->SetMaxLength(3);
    m_antalSpin = new wxSpinButton(this, ID_ANTAL_SPIN, wxDefaultPosition, wxDefaultSize,
                                   wxSP_VERTICAL);
    m_antalSpin->SetRange(0, 255);
    antalRaekke->Add(m_antal, wxSizerFlags(border).Center());
    antalRaekke->Add(m_antalSpin, wxSizerFlags().Center());
    Body()->Add(antalRaekke);

    // Fields on the left, the selected field's settings on the right.
    auto* midte = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(label("Felter i tekstfil:"), border);
    m_felter = new wxListBox(this, ID_FELTER, wxDefaultPosition, FromDIP(wxSize(300, 260)), 0,
                             nullptr, wxLB_SINGLE);
    venstre->Add(m_felter, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(3)));
    midte->Add(venstre, wxSizerFlags(1).Expand());

    auto* hoejre = new wxFlexGridSizer(2, FromDIP(wxSize(6, 4)));
    hoejre->Add(label("Feltnummer"), wxSizerFlags().CenterVertical());
    // Read-only, as it only shows the position in the field list counted from 1.
    m_feltNr = new CTekstFelt(this, ID_FELTNR, CFeltArt::Heltal(0, 999), wxString(),
                              wxDefaultPosition, FromDIP(wxSize(50, -1)), wxTE_READONLY);
    hoejre->Add(m_feltNr);
    hoejre->Add(label("Værdi"), wxSizerFlags().CenterVertical());
    // The entry position is iVaerdi + 1: entry 0 stands for -1, a field without a value, and entry
    // 3 for iVaerdi 2. OnFieldSelected and OnVaerdiValgt convert in each direction.
    m_vaerdi = new wxChoice(this, ID_VAERDI, wxDefaultPosition, FromDIP(wxSize(280, -1)),
                            Entries(importfil::VaerdiNavne()));
    hoejre->Add(m_vaerdi);
    hoejre->Add(label("Værdien omsluttes af"), wxSizerFlags().CenterVertical());
    // The position is stored as iOmslut: 0 for no enclosing character, 1 for the double and 2 for
    // the single quote. Reordering these entries would change the meaning of formats already
    // stored.
    m_omslut = new wxChoice(this, ID_OMSLUT, wxDefaultPosition, wxDefaultSize,
                            Entries({importformat::kIngenOmslut, "\"", "'"}));
    hoejre->Add(m_omslut);

    const int overskriftIds[4] = {ID_OVERSKRIFT1, ID_OVERSKRIFT2, ID_OVERSKRIFT3,
                                  ID_OVERSKRIFT4};
    const int typeIds[4] = {ID_TYPE1, ID_TYPE2, ID_TYPE3, ID_TYPE4};
    const char* overskrifter[4] = {"Numerisk format:", "Værdi for NEJ:",
                                   "Værdi for 'Tillæg efter skat'",
                                   "Værdi for 'Fradrag efter skat'"};
    // Each row has a caption and one grid cell in which alternative controls lie side by side.
    // Hidden windows take no room in a sizer, so the one ShowFieldSettings shows appears to stand
    // alone in the cell.
    for (int i = 0; i < 4; ++i)
    {
        m_overskrifter[i] = label(overskrifter[i], overskriftIds[i]);
        m_typer[i] = new CTekstFelt(this, typeIds[i], CFeltArt::Tekst(), wxString(),
                                    wxDefaultPosition, FromDIP(wxSize(180, -1)));
        // A text is stored when the cursor leaves it, which happens before a click on another
        // field in the list changes m_fieldPos. Skip lets the control do its own focus handling.
        m_typer[i]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            StoreFieldSettings();
            e.Skip();
        });
        hoejre->Add(m_overskrifter[i], wxSizerFlags().CenterVertical());
        auto* plads = new wxBoxSizer(wxHORIZONTAL);
        plads->Add(m_typer[i]);
        // 1642 and 1638 share the first place, 1640 the second.
        if (i == 0)
        {
            // Created without entries: they depend on the field's value and are set by
            // ShowFieldSettings.
            m_formatValg = new wxChoice(this, ID_FORMATVALG);
            m_ja = new wxChoice(this, ID_JA, wxDefaultPosition, wxDefaultSize,
                                Entries(importformat::JaValg()));
            plads->Add(m_formatValg);
            plads->Add(m_ja);
        }
        else if (i == 1)
        {
            m_nej = new wxChoice(this, ID_NEJ, wxDefaultPosition, wxDefaultSize,
                                 Entries(importformat::NejValg()));
            plads->Add(m_nej);
        }
        hoejre->Add(plads);
    }
    m_hjaelp = label("Mulige værdier:", ID_HJAELP);
    // An empty cell in the caption column, so that the help text lands in the second column of the
    // two-column grid.
    hoejre->AddSpacer(0);
    hoejre->Add(m_hjaelp);
    m_summer = new wxCheckBox(this, ID_SUMMER, U("Summér og gruppér på feltet"));
    hoejre->AddSpacer(0);
    hoejre->Add(m_summer);
    midte->Add(hoejre, wxSizerFlags().Border(wxLEFT, FromDIP(10)));
    Body()->Add(midte, wxSizerFlags(1).Expand());

    auto* tegnsaet = new wxBoxSizer(wxHORIZONTAL);
    tegnsaet->Add(label("Tegnsæt, tekstfilen er skrevet med:"), wxSizerFlags(border).Center());
    // wxRB_GROUP begins a new group, so that these two buttons exclude each other and not the
    // separator buttons above.
    m_dos = new wxRadioButton(this, ID_DOS, U("DOS (OEM)  -  Standard"), wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_windows = new wxRadioButton(this, ID_WINDOWS, U("Windows (ANSI)"));
    tegnsaet->Add(m_dos, wxSizerFlags(border).Center());
    tegnsaet->Add(m_windows, wxSizerFlags(border).Center());
    Body()->Add(tegnsaet);

    Body()->Add(label("Tekstfil, der importeres fra"), border);
    auto* filRaekke = new wxBoxSizer(wxHORIZONTAL);
    m_fil = new CTekstFelt(this, ID_FIL, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                           FromDIP(wxSize(420, -1)));
    m_fil->SetMaxLength(255);
    m_placering = new wxButton(this, ID_PLACERING, U("&Placering..."));
    filRaekke->Add(m_fil, wxSizerFlags(1).Border(wxALL, FromDIP(3)));
    filRaekke->Add(m_placering, border);
    Body()->Add(filRaekke, wxSizerFlags().Expand());

    Body()->Add(label("SE-nr der importeres til hvis der ikke findes SE-nr i importfilen"), border);
    std::vector<std::string> firmaer;
    // Same order as m_firmaer, because SelectFormat and OnSeNrValgt use the choice's position as
    // an index into it.
    for (const auto& [seNr, tekst] : m_firmaer)
        firmaer.push_back(tekst);
    m_seNr = new wxChoice(this, ID_SENR, wxDefaultPosition, FromDIP(wxSize(420, -1)),
                          Entries(firmaer));
    Body()->Add(m_seNr, border);

    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    m_koer = new wxButton(this, ID_KOER, U("&Kør import"));
    m_sletImport = new wxButton(this, ID_SLET_IMPORT, U("&Slet sidste import..."));
    knapper->Add(m_koer, border);
    knapper->Add(m_sletImport, border);
    Body()->Add(knapper);

    m_format->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFormatValgt(); });
    // Text events can also come from changes made by the code itself; m_updating is set around
    // those so that they are not taken as a renaming.
    m_format->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFormatNavnRettet(); });
    m_nytFormat->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNytFormat(); });
    m_sletFormat->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSletFormat(); });
    m_komma->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (m_current)
            m_current->bKomma = true;
    });
    m_semikolon->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (m_current)
            m_current->bKomma = false;
    });
    // The count is applied on leaving the control and not while typing: on the way to 12 the text
    // is 1 for a moment, which would cut the list down to one field.
    m_antal->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnAntalFelter();
        e.Skip();
    });
    // The arrows apply the new count at once. ChangeValue is used since it sends no text event.
    m_antalSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        m_antal->ChangeValue(wxString::Format("%d", e.GetPosition()));
        SetFieldCount(e.GetPosition());
    });
    m_felter->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnFieldSelected(); });
    m_vaerdi->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnVaerdiValgt(); });
    m_omslut->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnOmslutningValgt(); });
    m_summer->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSummer(); });
    // These three choices share one handler; StoreFieldSettings finds out from m_editMode which of
    // them to read.
    for (wxChoice* valg : {m_ja, m_nej, m_formatValg})
        valg->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { StoreFieldSettings(); });
    m_dos->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (m_current)
            m_current->bAnsi = false;
    });
    m_windows->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (m_current)
            m_current->bAnsi = true;
    });
    m_fil->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnFilnavnRettet();
        e.Skip();
    });
    m_placering->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlacering(); });
    m_seNr->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSeNrValgt(); });
    m_koer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnKoerImport(); });
    m_sletImport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSletSidsteImport(); });

    FinishLayout(wxOK | wxCANCEL);
}

// Fills the combo box in the order of m_working, which makes a combo position an index into
// m_working, and shows the first format. With no formats, SelectFormat(-1) gives the empty state
// and only a new format can be made.
bool CImporterLoenDlg::TransferDataToWindow()
{
    m_updating = true;
    m_format->Clear();
    for (const auto& format : m_working)
        m_format->Append(U(format->sFormatNavn));
    m_updating = false;
    if (!m_working.empty())
    {
        m_format->Enable();
        SelectFormat(m_working.front()->iFormatNr);
    }
    else
    {
        m_format->Disable();
        SelectFormat(-1);
    }
    return true;
}

// Replaces the whole output list with copies of the working formats, in the same order. wxWidgets
// calls this when a dialog is accepted, not when it is cancelled.
bool CImporterLoenDlg::TransferDataFromWindow()
{
    // Enter can press OK while the cursor is still in a text, so the texts that wait for a loss of
    // focus are fetched here first.
    StoreFieldSettings();
    OnFilnavnRettet();
    m_output.clear();
    for (const auto& format : m_working)
    {
        auto copy = std::make_unique<CImportLoenSettings>();
        copy->CopyFrom(*format);
        m_output.push_back(std::move(copy));
    }
    return true;
}

// Covers the controls that need a current format. The buttons for a new and a deleted format are
// left out, so that a format can be made from the empty state. OnFieldSelected afterwards sets
// m_vaerdi and m_omslut according to the selected field.
void CImporterLoenDlg::EnableFormatControls(bool enable)
{
    // The list type is spelled out because the pointers are of different control classes and no
    // common type could be deduced.
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             m_komma, m_semikolon, m_antal, m_antalSpin, m_vaerdi, m_omslut, m_dos, m_windows,
             m_fil, m_placering, m_koer, m_sletImport, m_seNr})
        w->Enable(enable);
}

// Clears the place for the settings of one field before others are shown. m_summer is not
// included; the callers show or hide it themselves.
void CImporterLoenDlg::HideSettings()
{
    for (wxStaticText* overskrift : m_overskrifter)
        overskrift->Hide();
    for (wxTextCtrl* type : m_typer)
    {
        type->Hide();
        type->Disable();
    }
    for (wxChoice* valg : {m_ja, m_nej, m_formatValg})
    {
        valg->Hide();
        valg->Disable();
    }
    m_hjaelp->Hide();
}

// The state without a format. The members are reset before the controls are cleared, so that a
// handler set off by the clearing or disabling finds no format and writes nothing.
void CImporterLoenDlg::ShowEmptyState()
{
    m_current = nullptr;
    m_currentNr = -1;
    m_currentPos = -1;
    m_fieldPos = -1;
    m_editMode = -1;
    m_updating = true;
    m_format->SetSelection(wxNOT_FOUND);
    m_format->ChangeValue(wxString());
    m_updating = false;
    m_komma->SetValue(false);
    m_semikolon->SetValue(false);
    m_dos->SetValue(false);
    m_windows->SetValue(false);
    m_antal->ChangeValue(wxString());
    m_feltNr->ChangeValue(wxString());
    m_vaerdi->SetSelection(wxNOT_FOUND);
    m_felter->Clear();
    m_fil->ChangeValue(wxString());
    m_seNr->SetSelection(wxNOT_FOUND);
    for (wxTextCtrl* type : m_typer)
        type->ChangeValue(wxString());
    HideSettings();
    m_summer->Hide();
    m_summer->Disable();
    EnableFormatControls(false);
    Layout();
}

// Makes a format current by its iFormatNr, not its position: with formats numbered 3 and 7,
// SelectFormat(7) gives position 1. An unknown number, or -1, leads to the empty state. Setting
// selections from code sends no selection events, so the field is loaded by an explicit call at
// the end.
void CImporterLoenDlg::SelectFormat(int nr)
{
    m_felter->Clear();
    int pos = -1;
    // The first match wins. The test for -1 keeps a format that carries that number itself from
    // being taken when none is asked for.
    for (std::size_t i = 0; i < m_working.size(); ++i)
        if (m_working[i]->iFormatNr == nr && nr != -1)
        {
            pos = static_cast<int>(i);
            break;
        }
    if (pos == -1)
    {
        ShowEmptyState();
        return;
    }
    // A plain pointer into m_working, which owns the format; it must be replaced or cleared when
    // that format is erased.
    m_current = m_working[static_cast<std::size_t>(pos)].get();
    m_currentNr = nr;
    m_currentPos = pos;
    m_updating = true;
    m_format->SetSelection(pos);
    m_updating = false;
    EnableFormatControls(true);

    m_antal->ChangeValue(wxString::Format("%d", static_cast<int>(m_current->felter.size())));
    m_antalSpin->SetValue(static_cast<int>(m_current->felter.size()));
    for (std::size_t i = 0; i < m_current->felter.size(); ++i)
        m_felter->Append(U(importformat::FeltLinje(static_cast<int>(i) + 1,
                                                   m_current->felter[i]->iVaerdi)));
    if (!m_current->felter.empty())
        m_felter->SetSelection(0);
    m_komma->SetValue(m_current->bKomma);
    m_semikolon->SetValue(!m_current->bKomma);
    m_dos->SetValue(!m_current->bAnsi);
    m_windows->SetValue(m_current->bAnsi);

    // Three cases: an empty number selects the first company if there is one, a known number
    // selects its company, and a number not in the list selects nothing and stays in the format as
    // it is.
    int seValg = wxNOT_FOUND;
    if (m_current->sStandardSeNr.empty())
        seValg = m_firmaer.empty() ? wxNOT_FOUND : 0;
    else
        for (std::size_t i = 0; i < m_firmaer.size(); ++i)
            if (m_firmaer[i].first == m_current->sStandardSeNr)
            {
                seValg = static_cast<int>(i);
                break;
            }
    m_seNr->SetSelection(seValg);
    // A format without an SE number takes the first company's the moment it is shown.
    if (seValg != wxNOT_FOUND)
        m_current->sStandardSeNr = m_firmaer[static_cast<std::size_t>(seValg)].first;
    m_fil->ChangeValue(U(m_current->sFil));
    // Comes last because it reads the list selection made above and the new m_current.
    OnFieldSelected();
}

// The selected field of the current format, or null without a format, without a selection, or when
// the position lies beyond the fields. The format keeps ownership, so the pointer should not be
// held across a change of the field count.
CImportLoenFeltSettings* CImporterLoenDlg::CurrentField() const
{
    if (!m_current || m_fieldPos < 0
        || static_cast<std::size_t>(m_fieldPos) >= m_current->felter.size())
        return nullptr;
    return m_current->felter[static_cast<std::size_t>(m_fieldPos)].get();
}

// Loads the controls from the field selected in the list, or empties and disables them when none
// is selected. It does not store the previous field; that must have happened already.
void CImporterLoenDlg::OnFieldSelected()
{
    // Until ShowFieldSettings has set the new mode, StoreFieldSettings must store nothing: the
    // controls still hold the previous field's values and would overwrite those of the new one.
    m_editMode = -1;
    m_fieldPos = m_felter->GetSelection();
    CImportLoenFeltSettings* felt = CurrentField();
    if (felt == nullptr)
    {
        m_fieldPos = -1;
        m_feltNr->ChangeValue(wxString());
        m_vaerdi->SetSelection(wxNOT_FOUND);
        m_omslut->SetSelection(wxNOT_FOUND);
        m_vaerdi->Disable();
        m_omslut->Disable();
        HideSettings();
        m_summer->Hide();
        m_summer->Disable();
        Layout();
        return;
    }
    m_vaerdi->Enable();
    m_omslut->Enable();
    // A value without an entry in the choice is reset to -1 in the format itself. With 10 entries,
    // -1 to 8 are accepted, while 9 would need position 10 and is reset.
    if (felt->iVaerdi < -1 || felt->iVaerdi + 1 >= static_cast<int>(m_vaerdi->GetCount()))
        felt->iVaerdi = -1;
    m_vaerdi->SetSelection(felt->iVaerdi + 1);
    ShowFieldSettings(felt->iVaerdi);
    m_feltNr->ChangeValue(wxString::Format("%d", m_fieldPos + 1));
    // Unlike iVaerdi, a value outside 0 to 2 is only shown as no selection and stays stored.
    m_omslut->SetSelection(felt->iOmslut >= 0 && felt->iOmslut <= 2 ? felt->iOmslut
                                                                     : wxNOT_FOUND);
    m_summer->SetValue(felt->bSummer);
}

// Asks importformat which captions, controls and help text belong to this kind of value, hides the
// former ones and shows those with the field's values. The mode kept in m_editMode must match the
// controls shown here, since StoreFieldSettings reads back by it.
void CImporterLoenDlg::ShowFieldSettings(int kind)
{
    HideSettings();
    CImportLoenFeltSettings* felt = CurrentField();
    const FeltIndstilling v = importformat::Indstilling(kind, platform::clock::Today());
    m_editMode = v.mode;
    for (int i = 0; i < 4; ++i)
        if (!v.overskrifter[static_cast<std::size_t>(i)].empty())
        {
            m_overskrifter[static_cast<std::size_t>(i)]->SetLabel(
                U(v.overskrifter[static_cast<std::size_t>(i)]));
            m_overskrifter[static_cast<std::size_t>(i)]->Show();
        }
    if (!v.formater.empty() && felt != nullptr)
    {
        m_formatValg->Set(Entries(v.formater));
        // A position outside the list falls back to the first format and is corrected in the field
        // too: with three formats, a stored 5 becomes 0.
        if (felt->iFormat < 0 || felt->iFormat >= static_cast<int>(v.formater.size()))
            felt->iFormat = 0;
        m_formatValg->SetSelection(felt->iFormat);
        m_formatValg->Show();
        m_formatValg->Enable();
    }
    if (v.typeFelter && felt != nullptr)
    {
        // The order must agree with mode 1 in StoreFieldSettings, which writes control 0 to
        // sTekst1 and so on.
        const std::string* tekster[4] = {&felt->sTekst1, &felt->sTekst2, &felt->sTekst3,
                                         &felt->sTekst4};
        for (int i = 0; i < 4; ++i)
        {
            m_typer[static_cast<std::size_t>(i)]->ChangeValue(U(*tekster[i]));
            m_typer[static_cast<std::size_t>(i)]->Show();
            m_typer[static_cast<std::size_t>(i)]->Enable();
        }
    }
    if (v.jaNej && felt != nullptr)
    {
        // JA and NEJ live in sTekst1 and sTekst2, the same members the free texts use. Choosing
        // another value does not clear them, so what an earlier kind left there is looked up here.
        m_ja->SetSelection(importformat::JaPosition(felt->sTekst1));
        m_nej->SetSelection(importformat::NejPosition(felt->sTekst2));
        for (wxChoice* valg : {m_ja, m_nej})
        {
            valg->Show();
            valg->Enable();
        }
    }
    if (!v.hjaelp.empty())
    {
        m_hjaelp->SetLabel(U(v.hjaelp));
        m_hjaelp->Show();
    }
    // Shown for whatever value the field has, but enabled only where the kind allows summing. The
    // tick itself is left alone.
    m_summer->Show();
    m_summer->Enable(v.summer);
    // Showing and hiding changes how much room the rows need, so the sizers are run again and the
    // dialog is fitted to them.
    Layout();
    Fit();
}

// Writes the visible settings back to the selected field. m_editMode decides the source: 0 and 2
// the format list, 1 the four texts, 3 the JA and NEJ choices, and -1 nothing. A field without a
// value is skipped. Calling it repeatedly does no harm, so it is called before steps that use or
// leave the field.
void CImporterLoenDlg::StoreFieldSettings()
{
    CImportLoenFeltSettings* felt = CurrentField();
    if (felt == nullptr || felt->iVaerdi < 0)
        return;
    switch (m_editMode)
    {
    case 0:
    case 2: felt->iFormat = m_formatValg->GetSelection(); break;
    case 1:
        felt->sTekst1 = m_typer[0]->GetValue().utf8_string();
        felt->sTekst2 = m_typer[1]->GetValue().utf8_string();
        felt->sTekst3 = m_typer[2]->GetValue().utf8_string();
        felt->sTekst4 = m_typer[3]->GetValue().utf8_string();
        break;
    case 3:
        felt->sTekst1 = importformat::JaTekst(m_ja->GetSelection());
        felt->sTekst2 = importformat::NejTekst(m_nej->GetSelection());
        break;
    default: break;
    }
}

void CImporterLoenDlg::SetFieldCount(int antal)
{
    if (!m_current || !importformat::SetFieldCount(*m_current, antal))
        return;
    while (m_felter->GetCount() > m_current->felter.size())
        m_felter->Delete(m_felter->GetCount() - 1);
    while (m_felter->GetCount() < m_current->felter.size())
        m_felter->Append(U(importformat::FeltLinje(static_cast<int>(m_felter->GetCount()) + 1,
                                                   -1)));
    m_antalSpin->SetValue(antal);
    // The selected field may be gone, so the selection is dropped and OnFieldSelected empties the
    // settings until a field is picked again.
    m_felter->SetSelection(wxNOT_FOUND);
    OnFieldSelected();
}

void CImporterLoenDlg::OnFormatValgt()
{
    const int pos = m_format->GetSelection();
    if (pos >= 0 && static_cast<std::size_t>(pos) < m_working.size())
        SelectFormat(m_working[static_cast<std::size_t>(pos)]->iFormatNr);
}

// Renames the current format while its name is being typed. The name goes into the working format
// at once and the combo entry follows.
void CImporterLoenDlg::OnFormatNavnRettet()
{
    if (m_updating || !m_current || m_currentPos < 0
        || static_cast<unsigned>(m_currentPos) >= m_format->GetCount())
        return;
    const wxString navn = m_format->GetValue();
    m_current->sFormatNavn = navn.utf8_string();
    // Changing the entry under the edit text would reset it: only a different entry changes.
    if (m_format->GetString(static_cast<unsigned>(m_currentPos)) != navn)
    {
        m_updating = true;
        // Replacing the entry resets the edit text and with it the cursor, so both are put back;
        // otherwise typing in the middle of a name would jump.
        const long cursor = m_format->GetInsertionPoint();
        m_format->SetString(static_cast<unsigned>(m_currentPos), navn);
        m_format->ChangeValue(navn);
        m_format->SetInsertionPoint(cursor);
        m_updating = false;
    }
}

// Stores the field being edited, adds a format and selects it. Append puts the name last in the
// combo box, which matches m_working only as long as NytFormat also adds at the end.
void CImporterLoenDlg::OnNytFormat()
{
    StoreFieldSettings();
    // The combo box is disabled while there are no formats.
    m_format->Enable();
    const std::size_t pos = importformat::NytFormat(m_working);
    m_updating = true;
    m_format->Append(U(m_working[pos]->sFormatNavn));
    m_updating = false;
    SelectFormat(m_working[pos]->iFormatNr);
}

// Removes the current format from m_working and the combo box at the same position, without
// asking, then shows the first one left or the empty state. The caller's list still has it until
// the dialog is accepted.
void CImporterLoenDlg::OnSletFormat()
{
    if (!m_current || m_currentNr == -1 || m_currentPos == -1)
        return;
    m_working.erase(m_working.begin() + m_currentPos);
    m_updating = true;
    m_format->Delete(static_cast<unsigned>(m_currentPos));
    m_updating = false;
    // The format was destroyed by the erase, so the pointer is cleared before another one is
    // selected.
    m_current = nullptr;
    if (!m_working.empty())
        SelectFormat(m_working.front()->iFormatNr);
    else
    {
        m_format->Disable();
        SelectFormat(-1);
    }
}

void CImporterLoenDlg::OnAntalFelter()
{
    if (!m_current)
        return;
    // atoi gives 0 for an empty text, so that is the count passed on then.
    SetFieldCount(std::atoi(m_antal->GetValue().utf8_string().c_str()));
}

// Stores the new value, rewrites the field's line in the list and swaps the settings for those of
// the new kind.
void CImporterLoenDlg::OnVaerdiValgt()
{
    CImportLoenFeltSettings* felt = CurrentField();
    if (felt == nullptr)
        return;
    felt->iVaerdi = m_vaerdi->GetSelection() - 1;
    m_felter->SetString(static_cast<unsigned>(m_fieldPos),
                        U(importformat::FeltLinje(m_fieldPos + 1, felt->iVaerdi)));
    // Selects the rewritten line again, so that the list still agrees with m_fieldPos.
    m_felter->SetSelection(m_fieldPos);
    ShowFieldSettings(felt->iVaerdi);
}

void CImporterLoenDlg::OnOmslutningValgt()
{
    if (CImportLoenFeltSettings* felt = CurrentField())
        felt->iOmslut = m_omslut->GetSelection();
}

void CImporterLoenDlg::OnSummer()
{
    if (CImportLoenFeltSettings* felt = CurrentField())
        felt->bSummer = m_summer->GetValue();
}

// Runs when the control loses the focus, and directly wherever the name is about to be used.
void CImporterLoenDlg::OnFilnavnRettet()
{
    if (m_current)
        m_current->sFil = m_fil->GetValue().utf8_string();
}

void CImporterLoenDlg::OnPlacering()
{
    if (!m_current)
        return;
    // Takes over a name just typed, so that the file dialog starts from it. Cancelling that dialog
    // leaves the name in place.
    OnFilnavnRettet();
    wxFileDialog dlg(this, U("Åbn"), wxString(), U(m_current->sFil), U("Alle filer (*.*)|*.*"),
                     wxFD_OPEN);
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_current->sFil = dlg.GetPath().utf8_string();
    m_fil->ChangeValue(U(m_current->sFil));
}

void CImporterLoenDlg::OnSeNrValgt()
{
    if (!m_current)
        return;
    const int valg = m_seNr->GetSelection();
    // No selection stores an empty number, which SelectFormat replaces with the first company's
    // the next time the format is shown.
    m_current->sStandardSeNr =
        valg == wxNOT_FOUND ? std::string() : m_firmaer[static_cast<std::size_t>(valg)].first;
}

// Runs the import with the working format as it stands, also when its changes have not been
// accepted with OK. m_foerImport, when set, is asked first and stops the run by returning false.
void CImporterLoenDlg::OnKoerImport()
{
    if (!m_current)
        return;
    StoreFieldSettings();
    OnFilnavnRettet();
    if (m_foerImport && !m_foerImport())
        return;
    CImportKoersel koersel(m_db, m_settings, m_periode);
    // A long run shows how far it has come, and may be stopped: the dialog appears once
    // the writing has taken half a second.
    constexpr int kSkala = 1000;
    // Both live outside the callback, which captures them by reference, because they must last
    // from one call to the next during Koer.
    std::unique_ptr<wxProgressDialog> fremskridt;
    std::optional<wxStopWatch> ur;
    koersel.SetFremskridt([&](std::size_t klar, std::size_t ialt) {
        // Closes the progress dialog when the count is reached and clears the clock, so a later
        // round would start its half second afresh. It also catches a total of 0, which would
        // otherwise be divided by below.
        if (klar >= ialt)
        {
            fremskridt.reset();
            ur.reset();
            return true;
        }
        if (!fremskridt)
        {
            // The clock starts at the first report, not when the button is pressed, so time spent
            // before that does not count.
            if (!ur)
                ur.emplace();
            if (ur->Time() < 500)
                return true;
            fremskridt = std::make_unique<wxProgressDialog>(
                U("Importér løn"), U("Lønoplysningerne importeres..."), kSkala, this,
                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
            // The program's cancel button is "Afbryd" everywhere.
            if (wxWindow* afbryd = fremskridt->FindWindow(wxID_CANCEL))
                afbryd->SetLabel(U("&Afbryd"));
        }
        // Scales to thousandths: 250 of 2000 gives 125. As klar is below ialt here, the result
        // stays under 1000; at its maximum the dialog would wait for the user to close it. Update
        // returns false once the user has cancelled, and that is passed on to the run.
        return fremskridt->Update(static_cast<int>(klar * kSkala / ialt));
    });
    koersel.Koer(*m_current);
    // Reading may have filled in an empty JA or NEJ text.
    OnFieldSelected();
}

// Asks m_foerImport in the same way as a run does, then leaves the deletion to its own dialog. The
// current format plays no part in it.
void CImporterLoenDlg::OnSletSidsteImport()
{
    if (m_foerImport && !m_foerImport())
        return;
    CSletImportDlg dlg(m_db, m_settings, this);
    dlg.ShowModal();
}
