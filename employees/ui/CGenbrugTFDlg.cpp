/*
 * Lets the user pick an earlier addition or deduction by its text and returns its kind and line id
 * through the caller's two integers. The texts come from the shared history, one list for each of
 * four kinds, narrowed by a month filter and sorted by text or date. Any change of kind, order or
 * filter runs FillList, which empties the selection and closes OK until a row is chosen. OnOK
 * looks up the line, OnCancel reports kind -1, and both store the filter.
 */
#include "employees/ui/CGenbrugTFDlg.h"

#include "data/CSettings.h"
#include "data/ui/WxText.h"
#include "employees/CGenbrugTF.h"
#include "employees/CTFTekstListe.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CGenbrugTFDlg::CGenbrugTFDlg(int& kode, int& id, const std::string& seNr,
                             const std::string& cprNr, CLoenDatabase* database,
                             CSettings* settings, CTFTekstHistorik& historik,
                             std::function<void()> gemSettings, wxWindow* parent)
    : CStdDialog(parent, "Genbrug tillæg eller fradrag"), m_kode(kode), m_id(id), m_seNr(seNr),
      m_cprNr(cprNr), m_database(database), m_settings(settings), m_historik(historik),
      m_gemSettings(std::move(gemSettings))
{
    // All four lists are brought up to date before the first fill, since switching kind only loads
    // a list that is not loaded yet.
    for (int k = 1; k <= 4; ++k)
    {
        CTFTekstListe& liste = m_historik.Get(k);
        if (liste.IsLoaded())
            liste.Refresh(k);
        else
            m_historik.Reload(k);
    }
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(2));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, "Type :"), border);
    const char* typer[4] = {"&Tillæg før skat", "&Fradrag før skat", "T&illæg efter skat",
                            "F&radrag efter skat"};
    for (int k = 0; k < 4; ++k)
    {
        // The ids run on from ID_TYPE1, and only the first button opens the group.
        m_typer[k] = new wxRadioButton(this, ID_TYPE1 + k, U(typer[k]), wxDefaultPosition,
                                       wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        venstre->Add(m_typer[k], border);
        m_typer[k]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { FillList(); });
    }
    // A second wxRB_GROUP keeps the sort order independent of the kind chosen above.
    m_alfabetisk = new wxRadioButton(this, ID_ALFABETISK, U("&sorter alfabetisk efter tekst"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_efterDato = new wxRadioButton(this, ID_DATO, U("s&orter efter dato"));
    venstre->Add(m_alfabetisk, border);
    venstre->Add(m_efterDato, border);
    for (wxRadioButton* r : {m_alfabetisk, m_efterDato})
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { FillList(); });
    top->Add(venstre);
    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    hoejre->Add(new wxStaticText(this, wxID_ANY, U("Udvælg tillæg/fradrag :")), border);
    m_filter = new wxChoice(this, ID_FILTER);
    for (const std::string& t : genbrugtf::FilterTekster())
        m_filter->Append(U(t));
    hoejre->Add(m_filter, wxSizerFlags(border).Expand());
    m_liste = new wxListBox(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(420, 260)));
    hoejre->Add(m_liste, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(2)));
    top->Add(hoejre, wxSizerFlags(1).Expand());
    Body()->Add(top, wxSizerFlags(1).Expand());
    FinishLayout(wxOK | wxCANCEL, "&Hent til genbrug");

    // Setting a radio button or a choice from code sends no event, so the list is filled
    // explicitly once kind, order and filter are in place.
    CheckKind(kode);
    m_alfabetisk->SetValue(true);
    const int filter = genbrugtf::FilterIndex(m_settings != nullptr ? m_settings->iGenbrugMaaneder
                                                                    : 0);
    if (filter >= 0)
        m_filter->SetSelection(filter);
    FillList();

    m_filter->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillList(); });
    m_liste->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->Enable();
    });
    m_liste->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

// A kind outside 1 to 4 leaves the buttons unchanged.
void CGenbrugTFDlg::CheckKind(int kode)
{
    if (kode >= 1 && kode <= 4)
        m_typer[kode - 1]->SetValue(true);
}

// Sets the button only; the list keeps its old order until FillList runs.
void CGenbrugTFDlg::SortByDate(bool byDate)
{
    (byDate ? m_efterDato : m_alfabetisk)->SetValue(true);
}

int CGenbrugTFDlg::CheckedKind() const
{
    for (int k = 0; k < 4; ++k)
        if (m_typer[k]->GetValue())
            return k + 1;
    return 1;
}

// No selected filter counts as 0 months.
int CGenbrugTFDlg::Maaneder() const
{
    const int selection = m_filter->GetSelection();
    return selection == wxNOT_FOUND ? 0 : genbrugtf::FilterMaaneder(selection);
}

void CGenbrugTFDlg::FillList()
{
    const int kode = CheckedKind();
    CTFTekstListe& liste = m_historik.Get(kode);
    if (!liste.IsLoaded())
        m_historik.Reload(kode);
    const auto& tekster = m_alfabetisk->GetValue() ? liste.GetByText() : liste.GetByDate();
    m_liste->Clear();
    for (const std::string& entry :
         genbrugtf::Entries(tekster, Maaneder(), platform::clock::Today()))
        m_liste->Append(U(entry));
    // Clearing the list drops the selection, so OK stays closed until a row is clicked.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Disable();
}

// Writes and saves the settings only when the number of months differs from the stored one.
void CGenbrugTFDlg::StoreFilter()
{
    const int maaneder = Maaneder();
    if (m_settings != nullptr && maaneder != m_settings->iGenbrugMaaneder)
    {
        m_settings->iGenbrugMaaneder = maaneder;
        if (m_gemSettings)
            m_gemSettings();
    }
}

// Without a selected row both results become -1 although the dialog still ends with wxID_OK, so a
// caller must check the kind and not just the return code.
void CGenbrugTFDlg::OnOK()
{
    m_kode = CheckedKind();
    m_id = -1;
    const int selection = m_liste->GetSelection();
    if (selection == wxNOT_FOUND)
        m_kode = -1;
    else
    {
        CTillaegFradragTabel tabel(m_database);
        // The row's label is cut back to its plain text, and the line is then searched by kind,
        // text, company and employee.
        m_id = genbrugtf::FindLine(tabel, m_kode,
                                   genbrugtf::EntryTekst(m_liste->GetString(
                                       static_cast<unsigned>(selection)).utf8_string()),
                                   m_seNr, m_cprNr);
    }
    StoreFilter();
    // EndModal may only be called on a modal dialog; otherwise just the return code is set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CGenbrugTFDlg::OnCancel()
{
    // Only the kind is reset; the caller's id keeps its earlier value.
    m_kode = -1;
    StoreFilter();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}
