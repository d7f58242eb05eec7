/*
 * Lets the user bring archived companies and terminated employees back as active, or delete them
 * for good. Each list dialog keeps the ArkivLinje records it read in memory beside the visible
 * rows, and hands the chosen record to CArkiv, which does the database work. The outcome CArkiv
 * returns then decides whether a row is dropped, kept, or the whole list read again. Rows and
 * records must therefore be changed together. The date dialog deletes nothing: its date is only
 * used to select employees in the list, and the ordinary delete button acts on that selection.
 */
#include "companies/ui/CArkivDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxDato.h"
#include "data/SwitchboardRules.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/ListeKolonner.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace ui = platform::ui;

// View 3 of the switchboard: the employee list.
constexpr int kEmployeeList = 3;

namespace
{

// Texts here are UTF-8, so the Danish letters need this explicit conversion instead of the
// locale-dependent one. wxString::FromUTF8 gives an empty string when the bytes are not valid
// UTF-8.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Both dialogs are entered in the registry while this constant is initialised, before any of them
// can be asked for by number. Because of the &&, 164 is registered only if the registration of 188
// returned true. Dialog 188 covers all companies and ignores the call, while 164 works on the
// company in call.seNr.
const bool kRegistered = RegisterDialog(188, [](const DialogCall&, const SkaermKontekst& kontekst) {
    CArkiveredeVirkDlg dlg(kontekst);
    dlg.ShowModal();
}) && RegisterDialog(164, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    COphoerteDlg dlg(kontekst, call.seNr);
    dlg.ShowModal();
});

// Stacks the buttons in the order given, which is also their tab order. The buttons belong to the
// parent window and the sizer to whichever sizer it is added to. Nothing is bound here, so the
// caller must bind a handler to each id.
wxSizer* ButtonColumn(wxWindow* parent, std::initializer_list<std::pair<int, const char*>> knapper)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const auto& [id, tekst] : knapper)
        sizer->Add(new wxButton(parent, id, W(tekst)),
                   wxSizerFlags().Expand().Border(wxBOTTOM, parent->FromDIP(4)));
    return sizer;
}

} // namespace

CArkiveredeVirkDlg::CArkiveredeVirkDlg(const SkaermKontekst& kontekst, wxWindow* parent)
    : CStdDialog(parent, "Arkiverede virksomheder"), m_kontekst(kontekst)
{
    (void)kRegistered;
    // Single selection is required: Selected() asks for one index with GetSelection, and that
    // index is used directly in m_firmaer.
    m_liste = new wxListBox(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(360, 220)), 0,
                            nullptr, wxLB_SINGLE);
    auto* midte = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, W("&Arkiverede virksomheder")));
    venstre->Add(m_liste, wxSizerFlags(1).Expand());
    midte->Add(venstre, wxSizerFlags(1).Expand());
    midte->Add(ButtonColumn(this, {{ID_FLYT_TILBAGE, "&Flyt tilbage som aktiv"},
                                   {ID_SLET, "&Slet virksomhed"}}),
               wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    Body()->Add(midte, wxSizerFlags(1).Expand());
    FinishLayout(wxOK, "&Luk vinduet");
    // Button clicks travel up from the button to the dialog, so binding by id on the dialog is
    // enough and ButtonColumn need not return the buttons.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFlytTilbage(); }, ID_FLYT_TILBAGE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSletVirksomhed(); }, ID_SLET);

    ShowCompanies();
}

// Rebuilds the list box and m_firmaer from the archive in the same order, so that line n of the
// box is m_firmaer[n]. Without a database both end up empty. Pointers obtained earlier from
// Selected() are invalid afterwards.
void CArkiveredeVirkDlg::ShowCompanies()
{
    m_liste->Clear();
    m_firmaer.clear();
    if (CLoenDatabase* db = m_kontekst.db)
    {
        m_firmaer = CArkiv(db).Firmaer();
        for (const ArkivLinje& linje : m_firmaer)
            m_liste->Append(W(platform::text::Format(
                "%s  %s", numre::FormatSeNr(linje.nr).c_str(), linje.navn.c_str())));
    }
}

// Turns the selected line into its record. The index is also checked against m_firmaer, so a line
// without a record gives nullptr. The pointer refers into m_firmaer and holds only until
// RemoveLine or ShowCompanies changes that vector.
const ArkivLinje* CArkiveredeVirkDlg::Selected(int& sel, std::string& visning) const
{
    sel = m_liste->GetSelection();
    if (sel == wxNOT_FOUND || static_cast<std::size_t>(sel) >= m_firmaer.size())
        return nullptr;
    visning = m_liste->GetString(static_cast<unsigned>(sel)).utf8_string();
    return &m_firmaer[static_cast<std::size_t>(sel)];
}

void CArkiveredeVirkDlg::RemoveLine(int sel)
{
    m_liste->Delete(static_cast<unsigned>(sel));
    m_firmaer.erase(m_firmaer.begin() + sel);
}

void CArkiveredeVirkDlg::OnFlytTilbage()
{
    int sel = 0;
    std::string visning;
    // Without a database the list is empty and nothing can be selected, so CArkiv is not reached
    // with a null database below.
    const ArkivLinje* firma = Selected(sel, visning);
    if (firma == nullptr)
        return;
    // The open views close before the company comes back; one that stays with its edits
    // ("Annuller") keeps it in the archive.
    if (!m_kontekst.switchboard.CloseAllButCompanyList())
        return;
    // The company leaves the list once it is out of the archive; a failure or a refusal
    // (told) keeps it, the list read again as the archive now stands. One no longer in the
    // archive as shown (told) leaves the list too.
    switch (CArkiv(m_kontekst.db).FlytFirmaTilbage(*firma))
    {
    case Raekkeudfald::Fejlet: ShowCompanies(); return;
    case Raekkeudfald::Borte:
    case Raekkeudfald::Gjort: RemoveLine(sel);
    }
}

void CArkiveredeVirkDlg::OnSletVirksomhed()
{
    int sel = 0;
    std::string visning;
    const ArkivLinje* valgt = Selected(sel, visning);
    if (valgt == nullptr)
        return;
    // A copy, since RemoveLine and ShowCompanies destroy the record that valgt points to, and the
    // name is still needed for the closing message.
    const ArkivLinje firma = *valgt;
    if (ui::Message(platform::text::Format("Slet virksomheden: %s %s?",
                                           numre::FormatSeNr(firma.nr).c_str(),
                                           firma.navn.c_str()),
                    ui::Buttons::YesNo, ui::Icon::Question, "Advarsel!", ui::Default::No)
        != ui::Answer::Yes)
        return;
    // Read again under the write lock: only a company still in the archive goes, and under
    // the placeholder number only this one. The rows and the settings entry go together.
    // Every outcome but the deletion is told by it.
    switch (CArkiv(m_kontekst.db).SletFirma(firma, &m_kontekst.settings))
    {
    // Nothing was deleted, so the line stays and the user can try again.
    case ArkivSletning::Fejlet: return;
    case ArkivSletning::Aendret:
        // The list shows the companies with their employees as they now are.
        ShowCompanies();
        return;
    case ArkivSletning::Borte:
    case ArkivSletning::Aktiv: RemoveLine(sel); return;
    case ArkivSletning::Slettet: break;
    }
    RemoveLine(sel);
    // Reached only after a real deletion, when SletFirma has taken the company out of the settings
    // object. Saving makes that removal permanent; the other outcomes return before this point.
    m_kontekst.switchboard.SaveSettings();
    ui::Message(platform::text::Format("%s er slettet!", firma.navn.c_str()), ui::Buttons::Ok,
                ui::Icon::Information, "Information");
}

// Offers a default cut-off date counted from today. The caller's date is held by reference and is
// written only when OK is accepted, so cancelling leaves it untouched.
CSletMedarbejdereDlg::CSletMedarbejdereDlg(CLoenDatabase* db, platform::CDateTime& dato,
                                           wxWindow* parent)
    : CStdDialog(parent, "Slet medarbejdere"), m_dato(dato)
{
    const platform::CDateTime forslag = CArkiv::StandardSkaeringsdato(platform::clock::Today());
    const wxDateTime start = ToWx(forslag);
    const int bredde = FromDIP(380);
    const auto tekst = [&](const char* t) {
        auto* label = new wxStaticText(this, wxID_ANY, W(t));
        label->Wrap(bredde);
        Body()->Add(label, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    };
    tekst("Angiv en dato herunder og tryk OK for at markere de medarbejdere, der ikke har fået "
          "løn siden datoen.");
    tekst("Når medarbejderne er markeret i Medarbejder-listen kan man bruge knappen 'Slet "
          "medarbejder(e)' til at slette dem med. Så forsvinder de helt ud af Mirvandtal.");
    tekst("Vær forsigtig med denne funktion, og tag evt. backup af databasen loendb.mdb, inden "
          "medarbejderne slettes.");
    Body()->Add(new wxStaticText(this, wxID_ANY, W("Skæringsdato")));
    // Just one of the two date controls is created and the other pointer stays null.
    // TransferDataFromWindow relies on this to know which one to read.
    if (CSettingsExtraTabel(db).UseDatePickers())
    {
        m_picker = new CDatoVaelger(this, ID_DATO, start);
        Body()->Add(m_picker);
    }
    else
    {
        m_datoFelt = new CTekstFelt(this, ID_DATO, CFeltArt::Dato(), W(SkaermDato(forslag)));
        Body()->Add(m_datoFelt);
    }
    FinishLayout(wxOK | wxCANCEL);
}

// Returning false makes wxWidgets keep the dialog open, so a date that cannot be read never
// reaches the caller. The focus goes back to the field for correction.
bool CSletMedarbejdereDlg::TransferDataFromWindow()
{
    if (m_datoFelt != nullptr)
    {
        platform::CDateTime dato;
        if (!feltkontrol::Dato(m_datoFelt, dato))
        {
            ui::Message("Fejl i dato");
            m_datoFelt->SetFocus();
            m_datoFelt->SelectAll();
            return false;
        }
        m_dato = dato;
        return true;
    }
    const wxDateTime d = m_picker->GetValue();
    if (!d.IsValid())
    {
        ui::Message("Fejl i dato");
        m_picker->SetFocus();
        return false;
    }
    m_dato = FromWx(d);
    return true;
}

// Opens the list for one company. The list control has no single-selection style, so several
// employees can be marked and handled in one go. The rows are read last, when the columns they
// fill exist.
COphoerteDlg::COphoerteDlg(const SkaermKontekst& kontekst, const std::string& seNr,
                           wxWindow* parent)
    : CStdDialog(parent, "Ophørte medarbejdere"), m_kontekst(kontekst), m_seNr(seNr),
      m_arkiv(kontekst.db)
{
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(440, 260)),
                             wxLC_REPORT);
    m_liste->AppendColumn(W("CPR-nr"), wxLIST_FORMAT_LEFT, FromDIP(120));
    m_liste->AppendColumn(W("Navn"), wxLIST_FORMAT_LEFT, FromDIP(190));
    m_liste->AppendColumn(W("Ophørsdato"), wxLIST_FORMAT_LEFT, FromDIP(120));
    auto* midte = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, W("&Ophørte medarbejdere")));
    venstre->Add(m_liste, wxSizerFlags(1).Expand());
    venstre->Add(new wxStaticText(this, wxID_ANY,
                                  W("Hold <Ctrl>-tasten nede for at vælge flere medarbejdere")));
    midte->Add(venstre, wxSizerFlags(1).Expand());
    midte->Add(ButtonColumn(this, {{ID_FLYT_TILBAGE, "&Flyt tilbage som aktiv"},
                                   {ID_SLET, "&Slet medarbejder(e)"},
                                   {ID_SLET_AELDRE, "Slet ældre end dato..."}}),
               wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    Body()->Add(midte, wxSizerFlags(1).Expand());
    FinishLayout(wxOK, "&Luk vinduet");
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFlytTilbage(); }, ID_FLYT_TILBAGE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSletMedarbejdere(); }, ID_SLET);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSletAeldreEndDato(); }, ID_SLET_AELDRE);
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnColumnClick(e.GetColumn()); });

    ReadLists();
}

// Reads the same employees three times, once for each column's sort order, so that a click on a
// header only has to switch copy and needs no database access. The selection in m_valgte is left
// alone, and FillList marks those employees again if they are still there.
void COphoerteDlg::ReadLists()
{
    if (m_kontekst.db != nullptr)
    {
        for (int kolonne = 0; kolonne < 3; ++kolonne)
            m_kopier[static_cast<std::size_t>(kolonne)] = m_arkiv.Ophoerte(m_seNr, kolonne);
    }
    FillList();
}

// Searches the copy now on display. The pointer is valid until RemoveFromLists or ReadLists alters
// the copies, so callers must finish with it before either is called.
const ArkivLinje* COphoerteDlg::Linje(const std::string& cprNr) const
{
    for (const ArkivLinje& linje : m_kopier[static_cast<std::size_t>(m_sortKolonne)])
        if (linje.nr == cprNr)
            return &linje;
    return nullptr;
}

// Shows the copy for the current sort column. Selection is restored by number from m_valgte, not
// by row, because an employee's row differs from one sort order to the next.
void COphoerteDlg::FillList()
{
    m_liste->DeleteAllItems();
    long row = 0;
    for (const ArkivLinje& linje : m_kopier[static_cast<std::size_t>(m_sortKolonne)])
    {
        m_liste->InsertItem(row, W(numre::FormatCprNr(linje.nr)));
        m_liste->SetItem(row, 1, W(linje.navn));
        m_liste->SetItem(row, 2, W(linje.dato));
        if (std::find(m_valgte.begin(), m_valgte.end(), linje.nr) != m_valgte.end())
            m_liste->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ++row;
    }
    TilpasKolonner(*m_liste);
}

// Takes the selection from the control as bare numbers, in row order. It depends on UnformatCprNr
// undoing what FormatCprNr did in FillList, since Linje and RemoveFromLists compare against the
// stored form.
void COphoerteDlg::GetSelected()
{
    m_valgte.clear();
    for (long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_liste->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_valgte.push_back(numre::UnformatCprNr(m_liste->GetItemText(row, 0).utf8_string()));
}

// The employee must leave all three copies, not just the one shown; otherwise sorting by another
// column would bring the row back.
void COphoerteDlg::RemoveFromLists(const std::string& cprNr)
{
    const long row = m_liste->FindItem(-1, W(numre::FormatCprNr(cprNr)));
    if (row != -1)
        m_liste->DeleteItem(row);
    for (auto& kopi : m_kopier)
        kopi.erase(std::remove_if(kopi.begin(), kopi.end(),
                                  [&](const ArkivLinje& l) { return l.nr == cprNr; }),
                   kopi.end());
}

// The selection has to be saved before the rows are rebuilt, as FillList deletes them. A column
// outside 0 to 2, such as the -1 of a click beside the headers, sorts by column 0.
void COphoerteDlg::OnColumnClick(int kolonne)
{
    GetSelected();
    m_sortKolonne = kolonne >= 0 && kolonne <= 2 ? kolonne : 0;
    FillList();
}

void COphoerteDlg::OnFlytTilbage()
{
    GetSelected();
    if (m_valgte.empty())
        return;
    // The employee list is built again with the returned employees when next opened.
    if (!m_kontekst.switchboard.CloseView(kEmployeeList))
        return;
    // Each employee leaves the lists once moved back; the first failure (told) stops. One
    // no longer as the list showed it (told) makes the lists read again.
    bool ikkeSomVist = false;
    for (auto it = m_valgte.rbegin(); it != m_valgte.rend(); ++it)
    {
        // Looked up anew for each number, since RemoveFromLists moves the remaining records about.
        // A number that is not in the copy is skipped.
        const ArkivLinje* ansat = Linje(*it);
        if (ansat == nullptr)
            continue;
        const Raekkeudfald udfald = m_arkiv.FlytMedarbejderTilbage(m_seNr, *ansat);
        if (udfald == Raekkeudfald::Fejlet)
            break;
        // Only noted here. Reading again waits until the loop is over, so every remaining employee
        // is still compared as the user saw them when choosing.
        ikkeSomVist = ikkeSomVist || udfald == Raekkeudfald::Borte;
        RemoveFromLists(*it);
    }
    if (ikkeSomVist)
        ReadLists();
}

// Asks about each selected employee separately, starting from the bottom row. No skips that one,
// while Cancel ends the round; deletions already made stand.
void COphoerteDlg::OnSletMedarbejdere()
{
    GetSelected();
    CLoenDatabase* db = m_kontekst.db;
    if (m_valgte.empty() || db == nullptr)
        return;
    bool ikkeSomVist = false;
    for (auto it = m_valgte.rbegin(); it != m_valgte.rend(); ++it)
    {
        const ArkivLinje* ansat = Linje(*it);
        if (ansat == nullptr)
            continue;
        const ui::Answer svar = ui::Message(
            platform::text::Format("Slet medarbejderen: %s %s?",
                                   numre::FormatCprNr(*it).c_str(), ansat->navn.c_str()),
            ui::Buttons::YesNoCancel, ui::Icon::Question, "Advarsel!", ui::Default::No);
        if (svar == ui::Answer::Cancel)
            break;
        if (svar != ui::Answer::Yes)
            continue;
        // Read again under the write lock: an employee another workstation moved back,
        // deleted or changed meanwhile is left alone, told by the deletion. One that could
        // not be deleted (the user has been told) stays listed.
        switch (m_arkiv.SletMedarbejder(m_seNr, *ansat))
        {
        // Leaves only the switch, so the loop goes on to the next employee, unlike OnFlytTilbage
        // where a failure ends the loop.
        case ArkivSletning::Fejlet: break;
        case ArkivSletning::Aendret:
        case ArkivSletning::Borte:
        case ArkivSletning::Aktiv: ikkeSomVist = true; break;
        case ArkivSletning::Slettet: RemoveFromLists(*it); break;
        }
    }
    if (ikkeSomVist)
        ReadLists();
}

// Replaces the selection with the employees for whom IkkeLoennetSiden is true at the chosen date.
// Cancelling the date dialog keeps the earlier selection.
void COphoerteDlg::OnSletAeldreEndDato()
{
    platform::CDateTime dato;
    CSletMedarbejdereDlg dlg(m_kontekst.db, dato, this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_valgte.clear();
    for (long row = 0; row < m_liste->GetItemCount(); ++row)
    {
        const std::string cprNr =
            numre::UnformatCprNr(m_liste->GetItemText(row, 0).utf8_string());
        const bool marker = m_arkiv.IkkeLoennetSiden(m_seNr, cprNr, dato);
        // The mask names the selected state, so passing 0 actively clears a row the user had
        // marked before. Without it old marks would be deleted along with the new ones.
        m_liste->SetItemState(row, marker ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        if (marker)
            m_valgte.push_back(cprNr);
    }
}
