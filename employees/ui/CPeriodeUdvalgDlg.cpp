/*
 * Lets the user choose pay runs by date interval, month or single dates, and optionally by
 * department. The choices gather in the working copy m_arbejde: the event handlers write the kind,
 * the date column and the department switch to it at once, while the other values are read from
 * the controls on OK. After each such change UpdateControls derives from the copy which controls
 * are visible and enabled. TransferDataToWindow must settle the copy before it fills the controls,
 * and TransferDataFromWindow ends by assigning the copy to the caller's selection.
 */
#include "employees/ui/CPeriodeUdvalgDlg.h"

#include "data/ui/CFeltKontrol.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/ui/CVaelgDatoerDlg.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;
namespace ui = platform::ui;

// The caller's selection is kept by reference and m_firma is a pointer obtained from the settings,
// so both the selection and the settings must outlive the dialog. The purpose decides the texts
// and whether dates or departments are locked.
CPeriodeUdvalgDlg::CPeriodeUdvalgDlg(const std::string& seNr, CUdvaelgelse& udvaelgelse,
                                     bool preset, const std::string& purpose, CLoenDatabase* db,
                                     const CSettings& settings, wxWindow* parent)
    : CStdDialog(parent, "Bogføringsbilag"),
      m_seNr(seNr),
      m_udvaelgelse(udvaelgelse),
      m_arbejde(udvaelgelse),
      m_preset(preset),
      m_formaal(GetPeriodeUdvalgFormaal(purpose)),
      m_db(db),
      m_firma(settings.FindFirma(seNr)),
      m_opgoerPaaEnDato(settings.bOpgoerPaaEnDato)
{
    m_vaelgere = CSettingsExtraTabel(db).UseDatePickers();
    SetTitle(U(m_formaal.caption));
    const int gap = FromDIP(6);

    auto* forklaring = new wxStaticText(
        this, ID_FORKLARING,
        U(m_formaal.forklaring.empty()
              ? "Et bogføringsbilag er en opsummering af nogle medarbejderes lønkørsler. Disse "
                "lønkørsler udvælges på baggrund af deres dispositionsdato eller slutdato."
              : m_formaal.forklaring));
    forklaring->Wrap(FromDIP(460));
    Body()->Add(forklaring, wxSizerFlags().Border(wxBOTTOM, gap));

    auto* kolonner = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    m_medtag = new wxCheckBox(this, ID_MEDTAG_AFDELINGER,
                              U(m_formaal.kunAfdeling ? "Vælg afdelinger:"
                                                      : "&Medtag kun følgende afdelinger:"));
    m_afdelinger = new wxListBox(this, ID_AFDELINGER, wxDefaultPosition,
                                 wxSize(FromDIP(180), FromDIP(140)), 0, nullptr, wxLB_EXTENDED);
    // An unknown company leaves the list empty, and UpdateControls then disables the department
    // controls.
    if (m_firma != nullptr)
        for (const auto& afdeling : m_firma->afdelinger)
            m_afdelinger->Append(U(afdeling->navn));
    venstre->Add(m_medtag, wxSizerFlags().Border(wxBOTTOM, gap / 2));
    venstre->Add(m_afdelinger, wxSizerFlags(1).Expand().Border(wxBOTTOM, gap));
    auto* radioLabel = new wxStaticText(this, 1407, U("Medtag lønkørsler på\nbaggrund af deres:"));
    // The position in these two arrays is the value stored in dateColumn: choosing the second
    // button stores 1. Texts and ids must therefore stay in the same order.
    const char* radioTekster[] = {"disp-/slutdato for hhv. bag-/forudlønnede", "&slutdato",
                                  "&dispositionsdato"};
    const int radioIds[] = {ID_BRUGDISP, ID_SLUTDATO, ID_DISPDATO};
    venstre->Add(radioLabel);
    for (int i = 0; i < 3; ++i)
    {
        // wxRB_GROUP on the first button starts the group that the next two join, so that one
        // choice clears the others.
        m_radios[i] = new wxRadioButton(this, radioIds[i], U(radioTekster[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        venstre->Add(m_radios[i]);
        m_radios[i]->Show(m_opgoerPaaEnDato);
        m_radios[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_arbejde.dateColumn = i;
            UpdateControls();
        });
    }
    radioLabel->Show(m_opgoerPaaEnDato);
    kolonner->Add(venstre, wxSizerFlags().Expand().Border(wxRIGHT, 3 * gap));

    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    hoejre->Add(new wxStaticText(this, wxID_ANY, U("Valg af periode")));
    // The entries stand in the order of the kinds: index 0 to 2 means kind 1 to 3. A new entry in
    // between would shift the meaning of those after it.
    m_periodevalg = new wxChoice(this, ID_PERIODEVALG);
    for (const char* valg : {"Fra- og til-dato", "Måned", "Lønperioder"})
        m_periodevalg->Append(U(valg));
    hoejre->Add(m_periodevalg, wxSizerFlags().Border(wxBOTTOM, gap));

    m_labels[0] = new wxStaticText(this, 1782, wxString());
    hoejre->Add(m_labels[0]);
    auto* interval = new wxFlexGridSizer(2, wxSize(gap, gap / 2));
    m_fraLabel = new wxStaticText(this, 1115, U("&fra og med"));
    m_tilLabel = new wxStaticText(this, 1116, U("&til og med"));
    interval->Add(m_fraLabel, wxSizerFlags().CenterVertical());
    // One pair of date controls is created and the other pair stays null. Code that touches them
    // must test for null, as UpdateControls and TransferDataFromWindow do.
    if (m_vaelgere)
    {
        m_fra = new CDatoVaelger(this, ID_FRA_VAELGER, wxDefaultDateTime, wxDefaultPosition,
                                     wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
        m_til = new CDatoVaelger(this, ID_TIL_VAELGER, wxDefaultDateTime, wxDefaultPosition,
                                     wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
        interval->Add(m_fra);
        interval->Add(m_tilLabel, wxSizerFlags().CenterVertical());
        interval->Add(m_til);
    }
    else
    {
        m_fraTekst = new CTekstFelt(this, ID_FRA_TEKST, CFeltArt::Dato());
        m_tilTekst = new CTekstFelt(this, ID_TIL_TEKST, CFeltArt::Dato());
        interval->Add(m_fraTekst);
        interval->Add(m_tilLabel, wxSizerFlags().CenterVertical());
        interval->Add(m_tilTekst);
    }
    hoejre->Add(interval, wxSizerFlags().Border(wxBOTTOM, gap));

    m_labels[1] = new wxStaticText(this, 1783, wxString());
    hoejre->Add(m_labels[1]);
    auto* maanedLinje = new wxBoxSizer(wxHORIZONTAL);
    m_maaned = new wxChoice(this, ID_MAANED);
    // Index 0 to 11 holds month 1 to 12, so reading and showing a month adds or subtracts 1.
    for (int i = 0; i < 12; ++i)
        m_maaned->Append(U(datoer::GetMaanedNavn(i)));
    m_aar = new wxSpinCtrl(this, ID_AAR, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxSP_ARROW_KEYS, 1900, 2200, 2000);
    maanedLinje->Add(m_maaned, wxSizerFlags().Border(wxRIGHT, gap));
    maanedLinje->Add(m_aar);
    hoejre->Add(maanedLinje, wxSizerFlags().Border(wxBOTTOM, gap));

    m_labels[2] = new wxStaticText(this, 1784, wxString());
    hoejre->Add(m_labels[2]);
    m_vaelgDatoer = new wxButton(this, ID_VAELG_DATOER, U("&Vælg datoer >>"));
    hoejre->Add(m_vaelgDatoer, wxSizerFlags().Border(wxBOTTOM, gap / 2));
    m_valgteLabel = new wxStaticText(this, 1117, U("Valgte datoer:"));
    hoejre->Add(m_valgteLabel);
    m_valgte = new wxListBox(this, ID_DATOER_VALGT, wxDefaultPosition,
                             wxSize(FromDIP(160), FromDIP(80)));
    hoejre->Add(m_valgte);
    kolonner->Add(hoejre);
    Body()->Add(kolonner);
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    // Setting these controls from code raises no event in wxWidgets, so the handlers run for the
    // user's own choices and TransferDataToWindow has to call UpdateControls itself.
    m_periodevalg->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int kind = m_periodevalg->GetSelection() + 1;
        // With nothing selected the index is -1, which gives kind 0 and falls back to the month.
        m_arbejde.kind = kind >= 1 && kind <= 3 ? kind : CUdvaelgelse::kMaaned;
        UpdateControls();
    });
    m_medtag->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_arbejde.useDepartments = m_medtag->GetValue();
        UpdateControls();
    });
    m_vaelgDatoer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnVaelgDatoer(); });
}

bool CPeriodeUdvalgDlg::TransferDataToWindow()
{
    const CDateTime today = platform::clock::Today();
    // A purpose that concerns departments alone overrides the caller's selection, even a preset
    // one. Otherwise a preset is shown as it is, and without one the copy starts at the current
    // month and today's date.
    if (m_formaal.kunAfdeling)
    {
        m_arbejde.kind = CUdvaelgelse::kAlle;
        m_arbejde.useDepartments = true;
    }
    else if (!m_preset)
    {
        m_arbejde.month = today.GetMonth();
        m_arbejde.year = today.GetYear();
        m_arbejde.fromDate = today;
        m_arbejde.toDate = today;
        m_arbejde.dateColumn =
            m_opgoerPaaEnDato ? CUdvaelgelse::kDispdato : CUdvaelgelse::kEfterAfloening;
        m_arbejde.kind = CUdvaelgelse::kMaaned;
        m_arbejde.useDepartments = false;
    }
    // Out-of-range months are drawn in to the nearest valid one: 0 shows the first entry (index 0)
    // and 13 the last (index 11).
    m_maaned->SetSelection(std::clamp(m_arbejde.month, 1, 12) - 1);
    m_aar->SetValue(m_arbejde.year);
    const auto visDato = [this](CDatoVaelger* vaelger, wxTextCtrl* tekst, const CDateTime& d) {
        // An OLE date of zero or less is taken as not set, and today is shown in its place. The
        // working copy is not changed here; it takes over the date shown when
        // TransferDataFromWindow reads the control.
        const CDateTime dato = d.GetOleDate() > 0 ? d : platform::clock::Today();
        if (vaelger != nullptr)
            vaelger->SetValue(ToWx(dato));
        else
            tekst->ChangeValue(U(SkaermDato(dato)));
    };
    visDato(m_fra, m_fraTekst, m_arbejde.fromDate);
    visDato(m_til, m_tilTekst, m_arbejde.toDate);
    m_radios[std::clamp(m_arbejde.dateColumn, 0, 2)]->SetValue(true);
    // A kind outside 1 to 3 has no entry of its own and shows index 1, the month; kind 3 shows
    // index 2.
    m_periodevalg->SetSelection(m_arbejde.kind >= 1 && m_arbejde.kind <= 3 ? m_arbejde.kind - 1
                                                                           : 1);
    m_medtag->SetValue(m_arbejde.useDepartments);
    // Clears the selection first, because in a list with extended selection each later
    // SetSelection adds a line to those already marked.
    m_afdelinger->SetSelection(wxNOT_FOUND);
    if (m_firma != nullptr)
        for (std::size_t i = 0; i < m_firma->afdelinger.size(); ++i)
            if (std::find(m_arbejde.departments.begin(), m_arbejde.departments.end(),
                          m_firma->afdelinger[i]->id)
                != m_arbejde.departments.end())
                m_afdelinger->SetSelection(static_cast<int>(i));
    FillChosenDates();
    // Comes last, since it reads the kind, the date column and the department switch that were
    // settled above.
    UpdateControls();
    return true;
}

// Derives the state of the controls from the working copy and the purpose, not from the controls
// themselves. A handler must therefore store its change in m_arbejde before it calls this.
void CPeriodeUdvalgDlg::UpdateControls()
{
    const auto labels = GetPeriodeUdvalgLabels(m_arbejde.dateColumn);
    for (std::size_t i = 0; i < 3; ++i)
        m_labels[i]->SetLabel(U(labels[i]));
    const bool periode = !m_formaal.kunAfdeling;
    const int kind = m_arbejde.kind;
    // Null is skipped because either the pickers or the text fields were never created.
    const auto vis = [](wxWindow* w, bool show, bool enable) {
        if (w == nullptr)
            return;
        w->Show(show);
        w->Enable(enable);
    };
    const bool interval = kind == CUdvaelgelse::kInterval;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_labels[0], m_fraLabel, m_tilLabel, m_fra,
                                                        m_til, m_fraTekst, m_tilTekst})
        vis(w, interval, interval && periode);
    // The kind for everything also shows the month controls, but leaves them disabled, so that
    // this part of the dialog is not blank.
    const bool maaned = kind == CUdvaelgelse::kMaaned || kind == CUdvaelgelse::kAlle;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_labels[1], m_maaned, m_aar})
        vis(w, maaned, kind == CUdvaelgelse::kMaaned && periode);
    const bool datoer = kind == CUdvaelgelse::kDatoer;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_labels[2], m_valgteLabel, m_valgte,
                                                        m_vaelgDatoer})
        vis(w, datoer, datoer && periode);
    m_periodevalg->Enable(periode);
    for (wxRadioButton* radio : m_radios)
        radio->Enable(m_opgoerPaaEnDato && periode);
    const bool harAfdelinger = m_afdelinger->GetCount() > 0;
    // The list needs the department switch as well as a purpose that allows departments; the check
    // box itself needs just the latter and at least one department.
    m_medtag->Enable(harAfdelinger && !m_formaal.kunDato);
    m_afdelinger->Enable(harAfdelinger && !m_formaal.kunDato && m_arbejde.useDepartments);
    Layout();
}

// Rebuilds the department ids from the marked lines. With the switch off or no company the result
// is empty, so marks left in a disabled list have no effect. A line's index is also its index in
// m_firma->afdelinger, which holds as long as the list is filled in that order and not sorted.
void CPeriodeUdvalgDlg::ReadDepartments()
{
    m_arbejde.departments.clear();
    if (!m_arbejde.useDepartments || m_firma == nullptr)
        return;
    wxArrayInt valgte;
    m_afdelinger->GetSelections(valgte);
    // Puts the ids in the company's department order, whatever order the list reports its marks
    // in.
    valgte.Sort([](int* a, int* b) { return *a - *b; });
    for (int i : valgte)
        m_arbejde.departments.push_back(m_firma->afdelinger[static_cast<std::size_t>(i)]->id);
}

void CPeriodeUdvalgDlg::FillChosenDates()
{
    m_valgte->Clear();
    for (const CDateTime& dato : m_arbejde.dates)
        m_valgte->Append(U(SkaermDato(dato)));
}

void CPeriodeUdvalgDlg::OnVaelgDatoer()
{
    // The marks in the list are not stored as they change, so they are read now for the date
    // dialog to see the current departments.
    ReadDepartments();
    CMedarbejdereTabel tabel(m_db);
    CVaelgDatoerDlg dlg(m_seNr, tabel, m_arbejde, this);
    dlg.ShowModal();
    // The list is refilled whatever the dialog's result was, so it shows what m_arbejde.dates
    // holds afterwards.
    FillChosenDates();
}

bool CPeriodeUdvalgDlg::TransferDataFromWindow()
{
    ReadDepartments();
    m_arbejde.month = m_maaned->GetSelection() + 1;
    m_arbejde.year = m_aar->GetValue();
    // Pickers are read for every kind. Text fields are read when enabled, that is for an interval;
    // otherwise a text the user can't reach could block OK, and the working copy keeps its dates.
    if (m_fra != nullptr)
    {
        m_arbejde.fromDate = FromWx(m_fra->GetValue());
        m_arbejde.toDate = FromWx(m_til->GetValue());
    }
    else if (m_fraTekst->IsEnabled() && m_tilTekst->IsEnabled())
    {
        const std::pair<wxTextCtrl*, CDateTime*> felter[] = {{m_fraTekst, &m_arbejde.fromDate},
                                                              {m_tilTekst, &m_arbejde.toDate}};
        const char* fejl[] = {"Fejl i Fra-dato", "Fejl i Til-dato"};
        for (int i = 0; i < 2; ++i)
        {
            // The first text that does not parse stops the reading and gets the focus. The From
            // date may by then be in the working copy, but the caller's selection is still
            // untouched.
            if (!feltkontrol::Dato(felter[i].first, *felter[i].second))
            {
                ui::Message(fejl[i], ui::Buttons::Ok, ui::Icon::Warning, "");
                felter[i].first->SetFocus();
                felter[i].first->SelectAll();
                return false;
            }
        }
    }
    // The caller's selection is written here at the end, so neither Cancel nor a refused date
    // changes it.
    m_udvaelgelse = m_arbejde;
    return true;
}
