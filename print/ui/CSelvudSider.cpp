/*
 * Builds the notebook in which a user-defined printout is set up: one page for the period, one for
 * departments and employee filter, one for the fields. The choices live in the controls, and the
 * getters read them out on request. Each page carries the same four output buttons, which call the
 * functions handed in through SelvudKnapper. List positions double as field and filter numbers,
 * while departments need a parallel list of numbers, so sorting a list or leaving lines out would
 * break the getters.
 */
#include "print/ui/CSelvudSider.h"

#include "data/ui/CFeltKontrol.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/Help.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "print/CSelvudKatalog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

/// The four output buttons in a column at the page's right edge; F1 opens the help.
wxSizer* OutputButtons(wxWindow* page, const SelvudKnapper& knapper, int udskriv, int vis,
                       int eksport, int pdf)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> buttons[] = {{udskriv, "&Udskriv"},
                                                   {vis, "&Vis udskrift"},
                                                   {eksport, "&Eksport til fil"},
                                                   {pdf, "&Gem som PDF"}};
    // Runs parallel to buttons: entry i is the action of button i, so the two arrays must keep the
    // same order.
    const std::function<void()>* actions[] = {&knapper.udskriv, &knapper.visUdskrift,
                                              &knapper.eksport, &knapper.gemPdf};
    for (std::size_t i = 0; i < 4; ++i)
    {
        auto* button = new wxButton(page, buttons[i].first, U(buttons[i].second));
        // Copies the function itself into the handler, so a click does not depend on knapper still
        // existing. With an empty function the button does nothing.
        button->Bind(wxEVT_BUTTON, [action = *actions[i]](wxCommandEvent&) {
            if (action)
                action();
        });
        column->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM, page->FromDIP(4)));
    }
    // The hook sees a key before the focused control does. Skip passes the other keys on; without
    // it typing and tabbing on the page would stop working.
    page->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_F1)
            ShowProgramHelp();
        else
            e.Skip();
    });
    return column;
}

CDateTime FraVaelger(const wxDateTime& d)
{
    // A picker without a valid date counts as today, so the interval gets a date from it either
    // way.
    return d.IsValid() ? FromWx(d) : platform::clock::Today();
}

} // namespace

CSelvudPeriode::CSelvudPeriode(wxWindow* parent, const CSettings& settings, CLoenDatabase* db,
                               const SelvudKnapper& knapper)
    : wxPanel(parent)
{
    CSettingsExtraTabel extra(db);
    // Decides which pair of date controls is shown here and which pair GetPeriode reads; the two
    // must agree.
    m_pickers = extra.UseDatePickers();
    const CDateTime today = platform::clock::Today();
    const int gap = FromDIP(5);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY, U("Hvilken periode skal udskriften gælde ?")),
              wxSizerFlags().Border(wxBOTTOM, gap));
    // Without this setting the three basis buttons stay hidden and disabled with ID_BEGGE chosen,
    // so GetPeriode yields basis 0. They are created even so, because GetPeriode looks them up.
    const bool chooseBasis = settings.bOpgoerPaaEnDato;
    const std::pair<int, const char*> basis[] = {
        {ID_BEGGE, "brug disp-/slutdato for hhv. bag-/forudlønnede"},
        {ID_SLUTDATO, "brug slutdato"},
        {ID_DISPDATO, "brug dispositionsdato"}};
    for (const auto& [id, label] : basis)
    {
        // wxRB_GROUP on the first button starts a group, and the following ones join it until the
        // next button with that style, which is ID_INTERVAL below.
        auto* radio = new wxRadioButton(this, id, U(label), wxDefaultPosition, wxDefaultSize,
                                        id == ID_BEGGE ? wxRB_GROUP : 0);
        radio->Show(chooseBasis);
        radio->Enable(chooseBasis);
        main->Add(radio, wxSizerFlags().Border(wxLEFT | wxBOTTOM, gap));
    }
    // SetValue sends no event, so the handlers below do not run for this first choice; the
    // captions are set at the end of the constructor instead.
    Radio(chooseBasis ? ID_DISPDATO : ID_BEGGE)->SetValue(true);
    Radio(ID_BEGGE)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetCaptions("Datoen"); });
    Radio(ID_SLUTDATO)->Bind(wxEVT_RADIOBUTTON,
                             [this](wxCommandEvent&) { SetCaptions("Slutdatoen"); });
    Radio(ID_DISPDATO)->Bind(wxEVT_RADIOBUTTON,
                             [this](wxCommandEvent&) { SetCaptions("Dispositionsdatoen"); });

    auto* grid = new wxFlexGridSizer(2, gap, gap);
    // Starts the second group, which ID_MAANED and ID_AAR join, so that the kind of period is
    // chosen independently of the date basis.
    grid->Add(new wxRadioButton(this, ID_INTERVAL, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxRB_GROUP),
              wxSizerFlags().CenterVertical());
    auto* interval = new wxBoxSizer(wxHORIZONTAL);
    m_fra = new CDatoVaelger(this, ID_FRA, ToWx(today));
    m_til = new CDatoVaelger(this, ID_TIL, ToWx(today));
    const std::string todayText = SkaermDato(today);
    // Pickers and text fields exist in either mode and begin with today; just the pair m_pickers
    // selects is visible and enabled.
    m_fraTekst = new CTekstFelt(this, ID_FRA_TEKST, CFeltArt::Dato(), U(todayText));
    m_tilTekst = new CTekstFelt(this, ID_TIL_TEKST, CFeltArt::Dato(), U(todayText));
    for (wxWindow* w : {static_cast<wxWindow*>(m_fra), static_cast<wxWindow*>(m_til)})
    {
        w->Show(m_pickers);
        w->Enable(m_pickers);
    }
    for (wxWindow* w : {m_fraTekst, m_tilTekst})
    {
        w->Show(!m_pickers);
        w->Enable(!m_pickers);
    }
    interval->Add(m_fra);
    interval->Add(m_fraTekst);
    interval->Add(new wxStaticText(this, wxID_ANY, U("til og med")),
                  wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, gap));
    interval->Add(m_til);
    interval->Add(m_tilTekst);
    grid->Add(interval);

    grid->Add(new wxRadioButton(this, ID_MAANED, wxString()), wxSizerFlags().CenterVertical());
    auto* month = new wxBoxSizer(wxHORIZONTAL);
    m_maaned = new wxChoice(this, ID_MAANED_VALG);
    for (int m = 0; m < 12; ++m)
        m_maaned->Append(U(datoer::GetMaanedNavn(m)));
    // GetMonth counts from 1 and the list from 0: March is 3 and selects entry 2.
    m_maaned->SetSelection(today.GetMonth() - 1);
    m_maanedAar = new wxSpinCtrl(this, ID_MAANED_AAR, wxString(), wxDefaultPosition,
                                 wxDefaultSize, wxSP_ARROW_KEYS, 1900, 2200, today.GetYear());
    month->Add(m_maaned, wxSizerFlags().Border(wxRIGHT, gap));
    month->Add(m_maanedAar);
    grid->Add(month);

    grid->Add(new wxRadioButton(this, ID_AAR, wxString()), wxSizerFlags().CenterVertical());
    m_aar = new wxSpinCtrl(this, ID_AAR_VALG, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxSP_ARROW_KEYS, 1900, 2200, today.GetYear());
    grid->Add(m_aar);
    main->Add(grid, wxSizerFlags().Border(wxTOP, FromDIP(10)));
    Radio(ID_MAANED)->SetValue(true);
    // Must come after the three period buttons are made, since SetCaptions looks them up by id,
    // and must name the basis chosen above.
    SetCaptions(chooseBasis ? "Dispositionsdatoen" : "Datoen");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(main, wxSizerFlags(1).Border(wxALL, FromDIP(8)));
    row->Add(OutputButtons(this, knapper, ID_UDSKRIV, ID_VIS, ID_EKSPORT, ID_PDF),
             wxSizerFlags().Border(wxALL, FromDIP(8)));
    SetSizer(row);
}

wxRadioButton* CSelvudPeriode::Radio(int id) const
{
    // Searches this page by id. A button not yet created gives a null pointer, so callers must run
    // after it is made, and the cast is right only for the ids of radio buttons.
    return static_cast<wxRadioButton*>(FindWindow(id));
}

void CSelvudPeriode::SetCaptions(const char* noun)
{
    Radio(ID_INTERVAL)->SetLabel(U(std::string(noun) + " skal ligge i perioden fra og med"));
    Radio(ID_MAANED)->SetLabel(U(std::string(noun) + " skal ligge i denne måned:"));
    Radio(ID_AAR)->SetLabel(U(std::string(noun) + " skal ligge i dette år:"));
    // The new labels differ in length, so the sizers have to place the controls anew.
    Layout();
}

SelvudPeriode CSelvudPeriode::GetPeriode() const
{
    SelvudPeriode p;
    // When neither button is set, ID_BEGGE is, which is basis 0. In the same way art 2, the month,
    // is what remains when neither interval nor year is chosen.
    p.basis = Radio(ID_SLUTDATO)->GetValue() ? 1 : Radio(ID_DISPDATO)->GetValue() ? 2 : 0;
    p.art = Radio(ID_INTERVAL)->GetValue() ? 1 : Radio(ID_AAR)->GetValue() ? 3 : 2;
    if (m_pickers)
    {
        p.fra = FraVaelger(m_fra->GetValue());
        p.til = FraVaelger(m_til->GetValue());
    }
    else
    {
        // A text that is no date was refused by its field; the date stays unset.
        feltkontrol::Dato(m_fraTekst, p.fra);
        feltkontrol::Dato(m_tilTekst, p.til);
    }
    // Stays zero-based, as SelvudPeriode holds it; BuildPeriodClause adds the 1.
    p.maaned = m_maaned->GetSelection();
    // Both years are filled in whatever art is; art decides which of them is used later.
    p.maanedAar = platform::text::Format("%d", m_maanedAar->GetValue());
    p.aar = platform::text::Format("%d", m_aar->GetValue());
    return p;
}

CSelvudAfdeling::CSelvudAfdeling(wxWindow* parent, const CFirmaSettings* firma,
                                 const SelvudKnapper& knapper)
    : wxPanel(parent)
{
    const int gap = FromDIP(5);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Hvilke afdelinger skal medtages på udskriften ?")),
              wxSizerFlags().Border(wxBOTTOM, gap));
    // With wxLB_MULTIPLE a plain click toggles one line and leaves the others as they are, which
    // is what the hint below the list promises.
    m_liste = new wxListBox(this, ID_AFDELINGER, wxDefaultPosition,
                            wxSize(FromDIP(300), FromDIP(140)), 0, nullptr, wxLB_MULTIPLE);
    // Without a company the list stays empty and GetAfdelinger returns no numbers.
    if (firma != nullptr)
    {
        for (const auto& afd : firma->afdelinger)
        {
            // Name and number are appended together, so m_numre[i] belongs to line i. The list
            // must stay unsorted, or GetAfdelinger would return the numbers of other departments.
            m_liste->Append(U(afd->navn));
            m_numre.push_back(afd->id);
        }
    }
    // The page starts with every department chosen, so the user removes rather than adds.
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
        m_liste->SetSelection(static_cast<int>(i));
    main->Add(m_liste, wxSizerFlags().Expand());
    main->Add(new wxStaticText(this, wxID_ANY, U("Klik på en afdeling for at vælge/fravælge den")),
              wxSizerFlags().Border(wxTOP | wxBOTTOM, gap));
    auto* alle = new wxButton(this, ID_ALLE, U("Vælg/fravælg alle"));
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); });
    main->Add(alle, wxSizerFlags().Border(wxBOTTOM, FromDIP(10)));
    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Hvilke medarbejdere skal medtages på udskriften ?")),
              wxSizerFlags().Border(wxBOTTOM, gap));
    auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
    filterRow->Add(new wxStaticText(this, wxID_ANY, U("Medtag medarbejdere")),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_filter = new wxChoice(this, ID_FILTER);
    // Added in number order, so the selected position is itself the filter number GetFilterIndex
    // returns.
    for (int i = 0; i < CSelvudKatalog::kFilterAntal; ++i)
        m_filter->Append(U(CSelvudKatalog::GetFilterText(i)));
    m_filter->SetSelection(0);
    filterRow->Add(m_filter);
    main->Add(filterRow);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(main, wxSizerFlags(1).Border(wxALL, FromDIP(8)));
    row->Add(OutputButtons(this, knapper, ID_UDSKRIV, ID_VIS, ID_EKSPORT, ID_PDF),
             wxSizerFlags().Border(wxALL, FromDIP(8)));
    SetSizer(row);
}

std::vector<int> CSelvudAfdeling::GetAfdelinger() const
{
    // An empty result does not stand for "no rows": BuildAfdelingClause makes no condition from
    // it, so a statement built with it is not limited by department.
    std::vector<int> numre;
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
    {
        if (m_liste->IsSelected(static_cast<int>(i)))
            numre.push_back(m_numre[i]);
    }
    return numre;
}

int CSelvudAfdeling::GetFilterIndex() const
{
    return m_filter->GetSelection();
}

void CSelvudAfdeling::OnSelectAll()
{
    wxArrayInt selected;
    // Clears only when each line is already chosen, and otherwise chooses the rest. With 3 of 5
    // chosen the first click gives 5 and the second 0.
    const bool all = static_cast<unsigned>(m_liste->GetSelections(selected)) ==
                     m_liste->GetCount();
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
    {
        if (all)
            m_liste->Deselect(static_cast<int>(i));
        else
            m_liste->SetSelection(static_cast<int>(i));
    }
}

CSelvudUdvaelg::CSelvudUdvaelg(wxWindow* parent, const SelvudKnapper& knapper)
    : wxPanel(parent)
{
    const int gap = FromDIP(5);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY, U("Hvad skal udskrives ?")),
              wxSizerFlags().Border(wxBOTTOM, gap));
    m_liste = new wxListBox(this, ID_FELTER, wxDefaultPosition,
                            wxSize(FromDIP(320), FromDIP(220)), 0, nullptr, wxLB_MULTIPLE);
    // Line i is field number i in the catalogue; GetSelectedIndexes and ApplySelection both rely
    // on that.
    for (int i = 0; i < CSelvudKatalog::kFeltAntal; ++i)
        m_liste->Append(U(CSelvudKatalog::GetCaption(i)));
    main->Add(m_liste, wxSizerFlags(1).Expand());
    main->Add(new wxStaticText(
                  this, wxID_ANY,
                  U("Klik på en linie for at til-/fravælge denne linie på udskriften")),
              wxSizerFlags().Border(wxTOP | wxBOTTOM, gap));
    auto* fravaelg = new wxButton(this, ID_FRAVAELG, U("&Fravælg alle"));
    fravaelg->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeselectAll(); });
    main->Add(fravaelg);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(main, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(8)));
    row->Add(OutputButtons(this, knapper, ID_UDSKRIV, ID_VIS, ID_EKSPORT, ID_PDF),
             wxSizerFlags().Border(wxALL, FromDIP(8)));
    SetSizer(row);
}

std::vector<int> CSelvudUdvaelg::GetSelectedIndexes() const
{
    std::vector<int> indexes;
    // Walks from the top, so the numbers come out ascending, as SelvudValg::felter requires.
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
    {
        if (m_liste->IsSelected(static_cast<int>(i)))
            indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

std::vector<std::string> CSelvudUdvaelg::GetSelectedNames() const
{
    std::vector<std::string> names;
    // Gives the captions as shown in the list, the form in which ApplySelection takes a selection
    // back.
    for (int i : GetSelectedIndexes())
        names.push_back(m_liste->GetString(static_cast<unsigned>(i)).utf8_string());
    return names;
}

void CSelvudUdvaelg::ApplySelection(const std::vector<std::string>& captions)
{
    // The given captions replace the present selection; without this step they would be added to
    // it.
    OnDeselectAll();
    for (const std::string& caption : captions)
    {
        // An old caption is first mapped to the present one and then looked up. One that matches
        // no field gives a negative number and is skipped, so the remaining captions still take
        // effect.
        const int felt = CSelvudKatalog::FindCaption(CSelvudKatalog::MapOldCaption(caption));
        if (felt >= 0)
            m_liste->SetSelection(felt);
    }
}

void CSelvudUdvaelg::OnDeselectAll()
{
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
        m_liste->Deselect(static_cast<int>(i));
}

CUdskrivPropertySheet::CUdskrivPropertySheet(wxWindow* parent, const CSettings& settings,
                                             CLoenDatabase* db, const CFirmaSettings* firma,
                                             const SelvudKnapper& knapper)
    : wxNotebook(parent, wxID_ANY)
{
    // The pages are children of the notebook, which deletes them; the members are plain pointers
    // for reading the choices. Since each button copies its function, knapper need not outlive
    // this constructor.
    m_periode = new CSelvudPeriode(this, settings, db, knapper);
    m_afdeling = new CSelvudAfdeling(this, firma, knapper);
    m_udvaelg = new CSelvudUdvaelg(this, knapper);
    AddPage(m_periode, U("Periode"), true);
    AddPage(m_afdeling, U("Afdeling og medarbejdere"));
    AddPage(m_udvaelg, U("Data"));
}
