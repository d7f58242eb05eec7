/*
 * Lets the user adjust the date and import flag of tax cards listed one per line, using one set of
 * controls above the list. The constructor fills m_rows, draws the lines and selects the first one
 * before it binds the event handlers. After that a selected line goes through SelectRow, which
 * makes it m_current and loads the controls from m_rows. An edit goes the other way: the handler
 * writes to m_rows for m_current, and ShowRow redraws the line from there. The list therefore
 * shows what m_rows holds and is never read back.
 */
#include "employees/ui/CImporterSkattekortDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/ListeKolonner.h"
#include "employees/CSkattekortData.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
struct Kolonne
{
    const char* titel;
    int bredde;
};
// The order must match the order of the strings from GetRaekke, because ShowRow uses the string's
// index as the column number.
constexpr Kolonne kKolonner[] = {{"SE-nr", 100},      {"CPR-nr", 120},     {"Navn", 200},
                                 {"Skattekort", 110}, {"Dato (SKAT)", 100}, {"Dato", 100},
                                 {"Konflikt", 120},   {"Importer", 80}};
} // namespace

CImporterSkattekortDlg::CImporterSkattekortDlg(std::vector<CSkattekortData*>& cards,
                                               std::vector<std::uint8_t>& flags,
                                               CLoenDatabase* database, wxWindow* parent)
    : CStdDialog(parent, "Importer skattekort"), m_rows(cards, flags)
{
    // Without a database m_picker keeps its initial true, so the date picker is used rather than
    // the text field.
    if (database != nullptr)
        m_picker = CSettingsExtraTabel(database).UseDatePickers();
    const auto text = [this](const char* tekst) {
        auto* label = new wxStaticText(this, wxID_ANY, U(tekst));
        label->Wrap(FromDIP(700));
        Body()->Add(label, wxSizerFlags().Border(wxBOTTOM, FromDIP(4)));
    };
    text("Anvendelsestidspunkt for det valgte skattekort. Skattekortet vælges ved at markere en "
         "linie i listen");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_vaelger = new CDatoVaelger(this, ID_DATOVAELGER);
    m_felt = new CTekstFelt(this, ID_DATOFELT, CFeltArt::Dato());
    m_importer = new wxCheckBox(this, ID_IMPORTER, U("Importer skattekort"));
    row->Add(m_vaelger);
    row->Add(m_felt);
    row->Add(m_importer, wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(12)));
    Body()->Add(row);
    // Both date controls exist and share the place in the row; m_picker decides which one is seen.
    // SelectRow fills both.
    m_vaelger->Show(m_picker);
    m_felt->Show(!m_picker);
    text("Undgå at importere skattekort, så de ændrer i de afsluttede lønninger:");
    text("1. Klik med musen på et skattekort / en linie i listen.\n2. Ændr datoen, hvorfra "
         "skattekortet skal gælde, i feltet øverst til venstre (Anvendelsestidspunkt).\n3. "
         "Gentag for alle linier / skattekort indtil kolonnen Konflikt i listen er helt tom.");
    text("Skattekort");
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(900, 240)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    for (const Kolonne& k : kKolonner)
        m_liste->AppendColumn(U(k.titel), wxLIST_FORMAT_LEFT, FromDIP(k.bredde));
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    auto* alle = new wxButton(this, ID_ALLE, U("Vælg/fravælg alle skattekort i importen"));
    Body()->Add(alle, wxSizerFlags().Border(wxTOP, FromDIP(4)));
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    m_rows.Fill(database);
    for (int i = 0; i < m_rows.GetCount(); ++i)
    {
        // The line has to exist before ShowRow can set its cells, so it is inserted empty first.
        m_liste->InsertItem(i, wxString());
        ShowRow(i);
    }
    TilpasKolonner(*m_liste);
    // With no cards m_current stays -1, which also makes OnDatoChanged and OnImporter return at
    // once.
    if (m_rows.GetCount() == 0)
    {
        m_vaelger->Disable();
        m_felt->Disable();
        m_importer->Disable();
    }
    else
    {
        m_liste->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // Called directly, since the list's selection event is not bound yet and would not load
        // the controls for the first line.
        SelectRow(0);
    }

    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, &CImporterSkattekortDlg::OnItemChanged, this);
    m_vaelger->Bind(wxEVT_DATE_CHANGED, [this](wxCommandEvent&) { OnDatoChanged(); });
    // The typed date is taken over when the field is left, not at each keystroke, so a half-typed
    // date is not judged. Skip lets the control do its own focus handling.
    m_felt->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnDatoChanged();
        event.Skip();
    });
    m_importer->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnImporter(); });
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAlle(); });
}

void CImporterSkattekortDlg::ShowRow(int row)
{
    const CImporterSkattekort::Raekke& raekke = m_rows.GetRaekke(row);
    for (std::size_t col = 0; col < raekke.size(); ++col)
        m_liste->SetItem(row, static_cast<int>(col), U(raekke[col]));
}

void CImporterSkattekortDlg::OnItemChanged(wxListEvent& event)
{
    // The index can be -1 when an event concerns no line; m_current then stays as it was.
    if (event.GetIndex() >= 0 && event.GetIndex() < m_rows.GetCount())
        SelectRow(static_cast<int>(event.GetIndex()));
}

void CImporterSkattekortDlg::SelectRow(int row)
{
    m_current = row;
    (m_picker ? static_cast<wxWindow*>(m_vaelger) : m_felt)->Enable();
    m_importer->Enable();
    m_vaelger->SetValue(ToWx(m_rows.GetDato(row)));
    m_felt->ChangeValue(U(SkaermDato(m_rows.GetDato(row))));
    m_importer->SetValue(m_rows.GetFlag(row));
}

void CImporterSkattekortDlg::OnDatoChanged()
{
    if (m_current < 0)
        return;
    platform::CDateTime dato;
    if (m_picker)
    {
        // An invalid picker value leaves the card's date as it was.
        dato = FromWx(m_vaelger->GetValue());
        if (!dato.IsValid())
            return;
    }
    // A date that cannot be read keeps the previous one, without a message.
    else if (!feltkontrol::Dato(m_felt, dato))
        return;
    m_rows.SetDato(m_current, dato);
    // The whole line is redrawn, not just the date cell, so that cells depending on the date
    // follow it.
    ShowRow(m_current);
}

void CImporterSkattekortDlg::OnImporter()
{
    if (m_current < 0)
        return;
    m_rows.SetFlag(m_current, m_importer->GetValue());
    ShowRow(m_current);
}

void CImporterSkattekortDlg::OnAlle()
{
    if (m_rows.GetCount() == 0)
        return;
    // ToggleAll changes the rows and its result sets the checkbox, which keeps the box in step
    // with the current line. All lines are then redrawn.
    m_importer->SetValue(m_rows.ToggleAll());
    for (int i = 0; i < m_rows.GetCount(); ++i)
        ShowRow(i);
}
