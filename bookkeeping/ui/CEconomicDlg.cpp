/*
 * Lets the user set up the connection to e-conomic, pick a journal there and send the voucher
 * lines to it. The stored row is kept as read in m_laest while m_data takes the edits, and
 * SaveValues merges the two back into the table before a fetch, before an export and when the
 * dialog ends. Calls to e-conomic run on the calling thread behind a small note window, so the
 * program waits for them. HentKontoplan fetches the chart of accounts in the same way without the
 * dialog. Journal numbers and names lie in parallel vectors indexed by the selection in the
 * journal list.
 */
#include "bookkeeping/ui/CEconomicDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"
#include "bookkeeping/EconomicBeskeder.h"
#include "data/CLoenDatabase.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cstdlib>

namespace ui = platform::ui;
namespace besked = economicbeskeder;

namespace
{

// The icon follows from the title: exactly "Fejl" gives the error icon, and any other title the
// information icon.
void ShowBesked(const besked::Besked& b)
{
    ui::Message(b.tekst, ui::Buttons::Ok,
                b.titel == "Fejl" ? ui::Icon::Error : ui::Icon::Information, b.titel);
}

// Strips spaces and tabs from both ends. For "  ab " the first kept character is at 2 and the last
// at 3, so two characters are returned. A field of blanks only gives an empty string, which
// SaveValues treats as not filled in.
std::string Trimmed(const wxTextCtrl* t)
{
    std::string s = t->GetValue().utf8_string();
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

// Shows the note, runs work to its end on this thread and removes the note again. Results that
// work writes through captured references are therefore complete when this returns.
void MedKontaktNote(wxWindow* parent, const std::string& text, const std::function<void()>& work)
{
    // Note 199: no buttons and no close box; it goes when the call is over.
    auto* note = new wxDialog(parent, 199, U("Kontakter e-conomic..."), wxDefaultPosition,
                              wxDefaultSize, wxCAPTION);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(note, 1792, U("Kontakter e-conomic..."), wxDefaultPosition,
                                   note->FromDIP(wxSize(360, 80)));
    sizer->Add(label, wxSizerFlags().Border(wxALL, note->FromDIP(12)));
    note->SetSizerAndFit(sizer);
    // The real text comes after the window has been fitted to the label's fixed size, so the note
    // is equally large for short and long texts.
    label->SetLabel(U(text));
    note->Show();
    note->Raise();
    note->Update();
    // GTK paints only from the event loop: one pass before the call blocks it.
    if (wxTheApp)
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
    work();
    // The note is created on the heap and shown without ShowModal, so it has to be destroyed
    // explicitly.
    note->Destroy();
}

// Returns true only when a reply came and could be parsed. On false the vectors may hold part of a
// reply and the caller has to clear them; the error text stays here, so the caller also words the
// message.
bool HentKontoplan(wxWindow* parent, const COekonomiskData& data, std::vector<int>& numbers,
                   std::vector<std::string>& names)
{
    bool ok = false;
    MedKontaktNote(parent, "Kontoplanen hentes fra e-conomic. Det kan tage op til 1 minut.",
                   [&] {
                       CEconomicKlient klient(EconomicOpsaetning::Laes());
                       klient.SetConnection(static_cast<int>(data.aftalenr), data.brugerid,
                                            data.kodeord, data.token, 0, {});
                       // The client is used in the same order in all three places: connection,
                       // endpoint, then the request.
                       klient.GetEndpoint();
                       std::string error;
                       // false asks for the chart of accounts; OnHentKassekladder passes true for
                       // the journals.
                       const xmlNode* result = klient.FetchList(false, error);
                       // The reply is parsed while the client that delivered it is still in scope.
                       ok = result && klient.ParseList(result, numbers, names);
                   });
    return ok;
}

// Creates the controls for the three agreement types together and sorts them into m_type1 and
// m_type23, so that OnAftaletype can show one group and hide the other. No stored values are
// filled in here; that is left to TransferDataToWindow.
CEconomicDlg::CEconomicDlg(CLoenDatabase* db, const platform::CDateTime& dato,
                           const std::vector<CBogfLinie>& lines, wxWindow* parent,
                           EconomicOpsaetning opsaetning)
    : CStdDialog(parent, "Eksportér bogføringsbilag til e-conomic"), m_db(db), m_dato(dato),
      m_lines(lines), m_opsaetning(std::move(opsaetning))
{
    const int gap = FromDIP(6);
    wxBoxSizer* body = Body();
    body->Add(new wxStaticText(this, wxID_ANY, U("Aftaletype")));
    m_type = new wxChoice(this, ID_AFTALETYPE);
    // The order is part of the data: the index plus one is the stored brugertype, so an entry
    // cannot be moved without changing what existing rows mean.
    for (const char* t : {"Virksomhed", "Administrator for virksomhed med aftalenummer",
                          "Administrator for virksomhed med kundenummer"})
        m_type->Append(U(t));
    body->Add(m_type, wxSizerFlags().Border(wxBOTTOM, gap));

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, U("Adgang til e-conomic"));
    wxWindow* boxParent = box->GetStaticBox();
    auto* felter = new wxFlexGridSizer(2, gap, gap);
    // Makes a label and its field as one grid row and enters both in m_type23. Only the agreement
    // number is restricted to digits, and its upper limit of 999999999 fits the int it is cast to
    // in HentKontoplan.
    auto field = [&](int labelId, const char* label, int id, long style) {
        auto* l = new wxStaticText(boxParent, labelId, U(label));
        auto* t = new CTekstFelt(
            boxParent, id, id == ID_AFTALENR ? CFeltArt::Heltal(0, 999999999) : CFeltArt::Tekst(),
            wxString(), wxDefaultPosition, FromDIP(wxSize(240, -1)), style);
        felter->Add(l, wxSizerFlags().CenterVertical());
        felter->Add(t);
        m_type23.push_back(l);
        m_type23.push_back(t);
        return std::make_pair(l, t);
    };
    m_aftalenr = field(1892, "Aftalenummer", ID_AFTALENR, 0).second;
    m_brugerid = field(1893, "Bruger-ID", ID_BRUGERID, 0).second;
    m_kodeord = field(1894, "Adgangskode", ID_KODEORD, wxTE_PASSWORD).second;
    // Fills the left cell of the two-column grid, so that the check box lands under the password
    // field. It joins the group as well, so that the row vanishes as a whole.
    auto* tom = new wxStaticText(boxParent, wxID_ANY, wxString());
    m_sletKodeord = new wxCheckBox(boxParent, ID_SLET_KODEORD, U("Slet gemt adgangskode"));
    felter->Add(tom);
    felter->Add(m_sletKodeord);
    m_type23.push_back(tom);
    m_type23.push_back(m_sletKodeord);
    auto kunde = field(ID_KUNDENR_LABEL, "Kundes aftalenummer", ID_KUNDENR, 0);
    m_kundenrLabel = kunde.first;
    m_kundenr = kunde.second;
    // The limits come from the table class, so a text that can be typed here is no longer than the
    // table allows.
    m_brugerid->SetMaxLength(COekonomiskTabel::kMaxBrugerid);
    m_kodeord->SetMaxLength(COekonomiskTabel::kMaxKodeord);
    m_kundenr->SetMaxLength(30);
    box->Add(felter);

    // Adds one wrapped line of the instructions and enters it in m_type1, so that it shows only
    // for the first agreement type.
    auto text = [&](int id, const char* label) {
        auto* l = new wxStaticText(boxParent, id, U(label));
        l->Wrap(FromDIP(520));
        box->Add(l, wxSizerFlags().Border(wxTOP, gap / 2));
        m_type1.push_back(l);
    };
    text(1895, "Første gang man forbinder fra Mirvandtal til e-conomic skal nedenstående trin "
               "udføres:");
    text(1896, "1. Åben e-conomic i en browser.");
    text(1897, "2. Åben et nyt faneblad i browseren og gå til denne adresse (copy + paste "
               "teksten til adresselinien):");
    // A read-only field and not a label, because the user has to be able to select the address and
    // copy it.
    m_adresse = new CTekstFelt(boxParent, ID_ADRESSE, CFeltArt::Tekst(), wxString(),
                               wxDefaultPosition, FromDIP(wxSize(520, -1)), wxTE_READONLY);
    box->Add(m_adresse, wxSizerFlags().Expand());
    m_type1.push_back(m_adresse);
    text(1898, "3. Tryk \"Tilføj app\" for at tilføje Mirvandtal til din e-conomic-aftale.");
    text(1899, "4. Nu fremkommer der et adgangs-ID. Copy + paste ID'et til feltet herunder "
               "(Adgangs-ID).");
    text(1900, "5. Tryk \"Hent kassekladder\" herunder for at teste om forbindelsen virker.");
    auto* tokenLabel = new wxStaticText(boxParent, 1901, U("Adgangs-ID"));
    box->Add(tokenLabel, wxSizerFlags().Border(wxTOP, gap));
    m_type1.push_back(tokenLabel);
    m_token = new CTekstFelt(boxParent, ID_TOKEN, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                             FromDIP(wxSize(520, -1)));
    m_token->SetMaxLength(COekonomiskTabel::kMaxToken);
    box->Add(m_token, wxSizerFlags().Expand());
    m_type1.push_back(m_token);
    text(1902, "Når adgangs-ID'et er oprettet, kan det findes i e-conomic under Alle "
               "indstillinger - Udvidelser - Apps.");
    body->Add(box, wxSizerFlags().Expand().Border(wxBOTTOM, gap));

    body->Add(new wxStaticText(this, wxID_ANY,
                               U("Kassekladde i e-conomic, hvor posteringer oprettes")));
    auto* kladder = new wxBoxSizer(wxHORIZONTAL);
    m_kladde = new wxChoice(this, ID_KLADDE, wxDefaultPosition, FromDIP(wxSize(280, -1)));
    m_hent = new wxButton(this, ID_HENT, U("&Hent kassekladder"));
    m_eksporter = new wxButton(this, ID_EKSPORTER, U("&Eksporter bilag"));
    kladder->Add(m_kladde, wxSizerFlags().Border(wxRIGHT, gap));
    kladder->Add(m_hent, wxSizerFlags().Border(wxRIGHT, gap));
    kladder->Add(m_eksporter);
    body->Add(kladder);

    // Evaluated again whenever the interface is updated, so it has the last word over the Enable
    // in OnAftaletype. The box can be ticked only when a password is stored and the type uses one.
    m_sletKodeord->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(m_type->GetSelection() != 0 && !m_data.kodeord.empty());
    });
        m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAftaletype(); });
    m_hent->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHentKassekladder(); });
    m_eksporter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEksporterBilag(); });
    FinishLayout(wxOK, "&Luk vinduet");
}

// Runs when the dialog opens, and again from SaveValues when a store was refused.
bool CEconomicDlg::TransferDataToWindow()
{
    // A row that could not be read (told by Load, with the cause) is not written over
    // with the empty fields shown: the sealed password and access id would be lost.
    bool fejlet = false;
    m_laest = {};
    // Load gives false both when there is no row and when reading failed. Only the second case
    // sets fejlet and blocks storing; a missing row may be created.
    if (!COekonomiskTabel(m_db).Load(m_laest, &fejlet))
        m_ulaest = fejlet;
    // m_data is the working copy. m_laest stays as read, so that the store can tell the user's
    // changes from the rest.
    m_data = m_laest.raekke;
    VisData();
    return true;
}

// Puts m_data into the controls. ChangeValue is used because, unlike SetValue, it sends no text
// event.
void CEconomicDlg::VisData()
{
    m_adresse->ChangeValue(U(m_opsaetning.AdgangsAdresse()));
    // Types 1 to 3 become indexes 0 to 2, so type 2 selects entry 1. A value outside that range,
    // such as 0 or 7, falls back to the first entry.
    m_type->SetSelection(m_data.brugertype >= 1 && m_data.brugertype <= 3 ? m_data.brugertype - 1
                                                                           : 0);
    OnAftaletype();
    // Zero stands for no number and is shown as an empty field, which SaveValues turns back into
    // 0.
    m_aftalenr->ChangeValue(m_data.aftalenr != 0 ? U(std::to_string(m_data.aftalenr)) : "");
    m_brugerid->ChangeValue(U(m_data.brugerid));
    // The stored password is never shown back: an empty field keeps it, unless the box
    // says to remove it.
    m_kodeord->ChangeValue(wxString());
    // Cleared on each refresh, so that a removal already stored is not carried out again on a
    // password entered later.
    m_sletKodeord->SetValue(false);
    m_kundenr->ChangeValue(U(m_data.kundenr));
    m_token->ChangeValue(U(m_data.token));
    // Journals fetched this session stay to choose from while the stored one is among them.
    const auto hentet = std::find(m_kladdeNumre.begin(), m_kladdeNumre.end(), m_data.kladdenr);
    // With the fetched numbers 3, 8 and 12 and 8 stored, hentet points at the second one and entry
    // 1 is selected.
    if (m_kladderHentet && hentet != m_kladdeNumre.end())
    {
        m_kladde->SetSelection(static_cast<int>(hentet - m_kladdeNumre.begin()));
        return;
    }
    // From here the list holds just the stored journal name, or a blank, and is locked. The
    // cleared flag makes SaveValues leave the stored journal number and name alone.
    m_kladderHentet = false;
    m_kladdeNumre.clear();
    m_kladdeNavne.clear();
    m_kladde->Clear();
    m_kladde->Append(m_data.kladdenr != 0 ? U(m_data.kladdenavn) : wxString());
    m_kladde->SetSelection(0);
    m_kladde->Disable();
}

// Shows the group that fits the chosen type. Hidden controls are disabled as well, and Layout at
// the end closes the gap they leave.
void CEconomicDlg::OnAftaletype()
{
    const int t = m_type->GetSelection() + 1;
    for (wxWindow* w : m_type1)
    {
        w->Show(t == 1);
        w->Enable(t == 1);
    }
    for (wxWindow* w : m_type23)
    {
        w->Show(t != 1);
        w->Enable(t != 1);
    }
    // Both administrator types share this field; only type 3 takes a customer number in it.
    m_kundenrLabel->SetLabel(U(t == 3 ? "Kundenummer" : "Kundes aftalenummer"));
    Layout();
}

// Moves the fields into m_data and stores them. True means that the caller may go on, which also
// holds when the row could not be read and nothing was written.
bool CEconomicDlg::SaveValues()
{
    const int t = m_type->GetSelection() + 1;
    m_data.brugertype = t >= 1 && t <= 3 ? t : 1;
    // An empty field gives 0, the value for no agreement number.
    m_data.aftalenr = std::atol(m_aftalenr->GetValue().utf8_string().c_str());
    m_data.brugerid = Trimmed(m_brugerid);
    // A typed password replaces the stored one, even if the box is ticked. With an empty field the
    // box decides: ticked removes the password, unticked keeps it.
    if (const std::string kodeord = Trimmed(m_kodeord); !kodeord.empty())
        m_data.kodeord = kodeord;
    else if (m_sletKodeord->GetValue())
        m_data.kodeord.clear();
    m_data.kundenr = Trimmed(m_kundenr);
    m_data.token = Trimmed(m_token);
    // Without a fetched list the only entry is a placeholder with no number behind it, so the
    // journal in m_data is left as it was.
    if (m_kladderHentet && !m_kladdeNumre.empty())
    {
        int i = m_kladde->GetSelection();
        // No selection gives -1, which like an index past the end is turned into the first
        // journal.
        if (i < 0 || static_cast<std::size_t>(i) >= m_kladdeNumre.size())
            i = 0;
        m_data.kladdenr = m_kladdeNumre[i];
        m_data.kladdenavn = i < static_cast<int>(m_kladdeNavne.size()) ? m_kladdeNavne[i] : "";
    }
    // What was typed still serves this window; the row it could not read stays as it is.
    if (m_ulaest)
        return true;
    // Only what the user changed since the row was read is written over it as it now
    // stands; a refusal or a failure is told by the store.
    const fletning::Udfald udfald = COekonomiskTabel(m_db).GemForbindelse(m_laest, m_data);
    if (udfald == fletning::Udfald::Gemt)
    {
        // The row as stored: what another workstation stored meanwhile shows with the
        // user's changes, and the next store measures from it.
        VisData();
        return true;
    }
    // Refused: the window shows the row as it is stored now.
    if (udfald == fletning::Udfald::Modstrid)
        TransferDataToWindow();
    // After a failure other than a conflict the fields stay as typed, so the user can try again.
    return false;
}

// Storing is done here and not in a button handler, so that the close box is covered too.
// SaveValues has to stand first in the condition: it must run whatever the return code is.
void CEconomicDlg::EndModal(int retCode)
{
    // "Luk vinduet" keeps the dialog, with what was typed, when the change could not be
    // stored (told); the close box leaves it after the message.
    if (!SaveValues() && retCode == wxID_OK)
        return;
    CStdDialog::EndModal(retCode);
}

// Fetches the journals with the values just stored and fills the list, selecting the former
// journal again if it is still among them.
void CEconomicDlg::OnHentKassekladder()
{
    if (!SaveValues())
        return;
    // A message from this check means that the entered data cannot be used for the call, so
    // e-conomic is not contacted.
    if (const auto b = besked::KontrolHentning(m_data))
    {
        ShowBesked(*b);
        return;
    }
    // Locked only around the call and released straight after it, so that none of the returns
    // further down leaves the button disabled.
    m_hent->Disable();
    std::vector<int> numbers;
    std::vector<std::string> names;
    std::string error;
    bool read = false;
    MedKontaktNote(this, "Kassekladderne hentes fra e-conomic. Det kan tage op til 1 minut.",
                   [&] {
                       CEconomicKlient klient(m_opsaetning);
                       klient.SetConnection(m_data);
                       klient.GetEndpoint();
                       const xmlNode* result = klient.FetchList(true, error);
                       read = result && klient.ParseList(result, numbers, names);
                   });
    m_hent->Enable();
    // Kept before the reset below, since it is needed to find the former journal in the new list.
    const long remembered = m_data.kladdenr;
    m_kladde->Clear();
    m_kladde->Disable();
    // The old choice is dropped before the reply is judged, so the early returns below leave no
    // journal chosen, an empty list and the flag off.
    m_data.kladdenr = 0;
    m_data.kladdenavn.clear();
    m_kladderHentet = false;
    m_kladdeNumre.clear();
    m_kladdeNavne.clear();
    if (!read)
    {
        ShowBesked(besked::HentningFejlede(error));
        return;
    }
    // A valid reply without journals ends here without a message, with the list empty and locked.
    if (numbers.empty())
        return;
    if (besked::ApiSlaaetFra(numbers, names))
    {
        ui::Message(besked::kApiSlaaetFra, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return;
    }
    // Every journal needs a name: a reply with fewer names than numbers keeps the pairs.
    numbers.resize(std::min(numbers.size(), names.size()));
    if (numbers.empty())
        return;
    m_kladdeNumre = numbers;
    m_kladdeNavne = names;
    m_kladderHentet = true;
    m_kladde->Enable();
    // The first journal is the fallback. With the numbers 3 and 8 and 8 remembered, chosen becomes
    // 1; if 8 is gone from e-conomic, it stays 0.
    int chosen = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        m_kladde->Append(U(names[i]));
        if (numbers[i] == remembered)
            chosen = static_cast<int>(i);
    }
    m_kladde->SetSelection(chosen);
    // SetSelection sends no event, so m_data is set by hand. The choice reaches the table with the
    // next SaveValues.
    m_data.kladdenr = numbers[chosen];
    m_data.kladdenavn = names[chosen];
}

// Sends the voucher lines to the chosen journal, dated with the voucher date. The values are
// stored first, so the check and the call both work on what the window shows.
void CEconomicDlg::OnEksporterBilag()
{
    if (!SaveValues())
        return;
    // The lines are checked together with the connection, and a message here stops the export
    // before anything is sent.
    if (const auto b = besked::KontrolEksport(m_data, m_lines))
    {
        ShowBesked(*b);
        return;
    }
    m_eksporter->Disable();
    std::string result;
    MedKontaktNote(this, "Bilaget overføres til e-conomic. Det kan tage op til 1 minut.", [&] {
        CEconomicKlient klient(m_opsaetning);
        klient.SetConnection(m_data);
        klient.GetEndpoint();
        // The outcome comes back as text, for success and failure alike, and EksportResultat turns
        // it into the message shown once the note is gone.
        result = klient.CreatePosteringer(static_cast<int>(m_data.kladdenr), m_dato, m_lines);
    });
    m_eksporter->Enable();
    ShowBesked(besked::EksportResultat(result));
}
