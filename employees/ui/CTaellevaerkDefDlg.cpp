/*
 * Lets the user edit one counter definition and writes it back when it differs from what was read.
 * The constructor reads the definition into m_read, creates the controls for all three kinds and
 * fills them, with ShowKind choosing the group that is visible. The OK button runs OnOK, which has
 * TransferDataFromWindow gather the fields into m_edited, compare them with m_read and store
 * through m_tabel. m_stored carries the outcome back to OnOK, which turns it into the return code,
 * so a caller can tell a stored change from a plain close.
 */
#include "employees/ui/CTaellevaerkDefDlg.h"

#include "data/Blik.h"
#include "data/CLoenDatabase.h"
#include "data/Laesefejl.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"
#include "employees/CTFSideRegler.h"
#include "employees/TaellerFormel.h"

#include "platform/MessageHook.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

CTaellevaerkDefDlg::CTaellevaerkDefDlg(int id, const std::string& seNr, bool laast, bool scope,
                                       CLoenDatabase* database, wxWindow* parent)
    : CStdDialog(parent, "Tælleværk"), m_id(id), m_seNr(seNr), m_laast(laast),
      m_tabel(std::make_unique<CTaellevaerkTabel>(database))
{
    m_read.id = id;
    // A definition that cannot be read (told by the table) is shown empty and not stored
    // over the real one.
    m_blik = blik::Laes(database->GetDatabase());
    // The stand in m_blik is taken before this read, not after it. A change that lands between the
    // two steps then counts as later than the definition shown here, and GemRettet is not told
    // that it was already seen.
    m_laest = m_tabel->ReadById(id, m_read);
    m_edited = m_read;
    m_lastNavn = m_read.navn;

    const auto border = wxSizerFlags().Border(wxALL, FromDIP(2));
    auto label = [this](const char* text, int wid = wxID_ANY) {
        return new wxStaticText(this, wid, U(text));
    };
    Body()->Add(label("Navn"), border);
    auto* navn = new CTekstFelt(this, ID_NAVN, CFeltArt::Tekst(), U(m_read.navn));
    navn->SetMaxLength(200);
    Body()->Add(navn, wxSizerFlags(border).Expand());
    auto* alle = new wxCheckBox(this, ID_ALLE_FIRMAER, U("Benyt tælleværk i alle virksomheder"));
    // An empty se_nr marks a counter common to all companies. Without scope the box still shows
    // the stored choice but cannot be changed.
    alle->SetValue(m_read.se_nr.empty());
    alle->Enable(scope);
    Body()->Add(alle, border);
    const char* typer[3] = {"&Manuel sammentælling", "A&utomatisk sammentælling af tillæg/fradrag",
                            "&Beregnet værdi"};
    const int typeIds[3] = {ID_MANUEL, ID_AUTOMATISK, ID_BEREGNET};
    for (int t = 0; t < 3; ++t)
    {
        // The index t is also the stored type: 0 manual, 1 automatic, 2 computed. The first button
        // opens the radio group and the next two join it because they are created after it without
        // wxRB_GROUP.
        m_typer[t] = new wxRadioButton(this, typeIds[t], U(typer[t]), wxDefaultPosition,
                                       wxDefaultSize, t == 0 ? wxRB_GROUP : 0);
        Body()->Add(m_typer[t], border);
        m_typer[t]->Bind(wxEVT_RADIOBUTTON, [this, t](wxCommandEvent&) { ShowKind(t); });
    }
    m_udtraek = label("", ID_UDTRAEK_LABEL);
    Body()->Add(m_udtraek, border);

    auto* auto1 = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    auto* kategoriLabel = label("Kategori");
    m_kategori = new wxChoice(this, ID_KATEGORI);
    for (int k = 1; k <= 4; ++k)
        m_kategori->Append(U(CTFSideRegler::KodeNavn(k)));
    auto* metodeLabel = label("Sammenligningsmetode");
    m_metode = new wxChoice(this, ID_METODE);
    m_tekstLabel = label("Tekst, der skal indgå i tillægget", ID_TEKST_LABEL);
    auto* tekst = new CTekstFelt(this, ID_TEKST, CFeltArt::Tekst());
    tekst->SetMaxLength(255);
    auto* feltLabel = label("Udtræk felt");
    // Opens a radio group of its own; without wxRB_GROUP the button would join the kind buttons
    // above, and choosing a field would clear the kind. ID_PLUS does the same for the sum
    // direction.
    auto* antalFelt = new wxRadioButton(this, ID_ANTAL_FELT, "Antal-feltet", wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
    auto* beloebFelt = new wxRadioButton(this, ID_BELOEB_FELT, U("Beløbs-feltet"));
    auto* sumLabel = label("Sammentælling");
    auto* plus = new wxRadioButton(this, ID_PLUS, U("Læg værdi til opsummering"),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* minus = new wxRadioButton(this, ID_MINUS, U("Træk værdi fra opsummering"));
    auto1->Add(kategoriLabel);
    auto1->Add(m_kategori);
    auto1->Add(metodeLabel);
    auto1->Add(m_metode);
    auto1->Add(m_tekstLabel);
    auto1->Add(tekst, wxSizerFlags().Expand());
    auto1->Add(feltLabel);
    auto* felter = new wxBoxSizer(wxHORIZONTAL);
    felter->Add(antalFelt);
    felter->Add(beloebFelt);
    auto1->Add(felter);
    auto1->Add(sumLabel);
    auto* sum = new wxBoxSizer(wxHORIZONTAL);
    sum->Add(plus);
    sum->Add(minus);
    auto1->Add(sum);
    Body()->Add(auto1, border);
    // Labels are listed too, because ShowKind shows and hides exactly what is in this vector. A
    // control put in the sizer but not here would stay visible for every kind.
    m_automatisk = {kategoriLabel, m_kategori, metodeLabel, m_metode, m_tekstLabel, tekst,
                    feltLabel,     antalFelt,  beloebFelt,  sumLabel, plus,     minus};

    auto* taellereLabel = label("Indsæt tælleværk i udtryk");
    m_taellere = new wxChoice(this, ID_TAELLERE);
    auto* udtryk = new CTekstFelt(this, ID_UDTRYK, CFeltArt::Tekst());
    udtryk->SetMaxLength(255);
    auto* hjaelp1 = label("Andre tælleværks værdier indsættes ved at skrive tælleværkets navn med "
                          "[ ] omkring.");
    auto* hjaelp2 = label("Eks. [lørdagstimer]*0,25 + [søndagstimer]*0,5");
    auto* hjaelp3 = label("+ - * / og ( ) kan benyttes.");
    for (wxWindow* w : std::initializer_list<wxWindow*>{udtryk, taellereLabel, m_taellere,
                                                        hjaelp1, hjaelp2, hjaelp3})
        Body()->Add(w, border);
    m_beregnet = {udtryk, taellereLabel, m_taellere, hjaelp1, hjaelp2, hjaelp3};

    auto* udper = new wxCheckBox(this, ID_UDPER,
                                 U("Udskriv periodens tal nederst under udbetalingslinien"));
    auto* udpertxt = new CTekstFelt(this, ID_UDPERTXT, CFeltArt::Tekst(), U(m_read.udpertxt));
    auto* udialt = new wxCheckBox(this, ID_UDIALT, U("Udskriv optælling nederst på lønafregningen"));
    auto* udialttxt = new CTekstFelt(this, ID_UDIALTTXT, CFeltArt::Tekst(), U(m_read.udialttxt));
    for (wxTextCtrl* t : {udpertxt, udialttxt})
        t->SetMaxLength(200);
    for (wxWindow* w : std::initializer_list<wxWindow*>{udper, udpertxt, udialt, udialttxt})
        Body()->Add(w, wxSizerFlags(border).Expand());
    FinishLayout(wxOK | wxCANCEL);

    // A type outside 0 to 2 is shown as manual, which also keeps the index into m_typer in range:
    // a stored 5 selects m_typer[0].
    const int type = m_read.type >= 0 && m_read.type <= 2 ? m_read.type : 0;
    m_typer[type]->SetValue(true);
    // Called by hand because SetValue on a radio button sends no event. It must come before the
    // two texts are filled, since it empties the field of the kind it shows.
    ShowKind(type);
    // txt serves two uses, the search text of type 1 and the formula of type 2, so both fields get
    // it. The field of the other kind is emptied by ShowKind if the user switches to it.
    tekst->ChangeValue(U(m_read.txt));
    udtryk->ChangeValue(U(m_read.txt));
    // tfkode counts from 1 and the list from 0, so tfkode 3 selects entry 2. A value outside 1 to
    // 4 shows the first entry.
    m_kategori->SetSelection(m_read.tfkode >= 1 && m_read.tfkode <= 4 ? m_read.tfkode - 1 : 0);
    // The method list is empty until this call, so it must be filled before a method can be
    // selected.
    FillMetode(m_kategori->GetSelection() + 1);
    m_metode->SetSelection(m_read.beting == 1 ? 1 : 0);
    (m_read.felt == 0 ? antalFelt : beloebFelt)->SetValue(true);
    (m_read.plus ? plus : minus)->SetValue(true);
    udper->SetValue(m_read.udper);
    // The tick only governs whether the text can be edited; the text itself is kept and stored
    // either way.
    udpertxt->Enable(m_read.udper);
    udialt->SetValue(m_read.udialt);
    udialttxt->Enable(m_read.udialt);
    // This counter and the computed ones (type 2) are left out below, so a choice from the list
    // puts neither a reference to itself nor one to another formula into the expression.
    std::vector<CTaellevaerkData> taellere;
    // The counters read are offered; the user is told that some may be missing.
    if (!m_tabel->ReadForCompany(seNr, taellere))
        laesefejl::Meld(database->GetDatabase(), m_tabel->GetTableName());
    for (const CTaellevaerkData& d : taellere)
        if (d.id != m_id && d.type != 2)
            m_taellere->Append(U(d.navn));

    m_kategori->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKategori(); });
    m_taellere->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTaeller(); });
    udper->Bind(wxEVT_CHECKBOX,
                [this, udper, udpertxt](wxCommandEvent&) { udpertxt->Enable(udper->GetValue()); });
    udialt->Bind(wxEVT_CHECKBOX,
                 [this, udialt, udialttxt](wxCommandEvent&) { udialttxt->Enable(udialt->GetValue()); });
    navn->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNavn(); });
    // The handler does not call Skip, so the standard OK handling of wxWidgets does not follow it.
    // Otherwise the transfer would run twice and the dialog could end with wxID_OK though nothing
    // was stored.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

CTaellevaerkDefDlg::~CTaellevaerkDefDlg() = default;

// The cast is unchecked: id must belong to a text field of this dialog.
wxTextCtrl* CTaellevaerkDefDlg::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

// Categories 1 and 3 are worded as tillæg, the others as fradrag. The position carries the
// meaning, 0 for "begins with" and 1 for "contains", and is what ends up in beting, so both
// wordings must keep the same order.
void CTaellevaerkDefDlg::FillMetode(int kategori)
{
    const bool tillaeg = kategori == 1 || kategori == 3;
    const int position = m_metode->GetSelection();
    m_metode->Clear();
    m_metode->Append(U(tillaeg ? "Tillægget skal begynde med den valgte tekst"
                               : "Fradraget skal begynde med den valgte tekst"));
    m_metode->Append(U(tillaeg ? "Tillægget skal indeholde den valgte tekst"
                               : "Fradraget skal indeholde den valgte tekst"));
    m_tekstLabel->SetLabel(U(tillaeg ? "Tekst, der skal indgå i tillægget"
                                     : "Tekst, der skal indgå i fradraget"));
    // Clear dropped the selection. Restoring it by position keeps the chosen method when the
    // category changes; on the first fill nothing was selected and the constructor sets it
    // afterwards.
    if (position != wxNOT_FOUND)
        m_metode->SetSelection(position);
}

// Type 0 shows neither group. The text field of the kind being shown is emptied, so that a search
// text loaded into both fields does not turn up as a formula after a switch, or the reverse.
void CTaellevaerkDefDlg::ShowKind(int type)
{
    for (wxWindow* w : m_automatisk)
    {
        w->Show(type == 1);
        w->Enable(type == 1);
    }
    for (wxWindow* w : m_beregnet)
    {
        w->Show(type == 2);
        w->Enable(type == 2);
    }
    m_udtraek->Show(type != 0);
    if (type == 1)
    {
        m_udtraek->SetLabel(U("Udtræk tillæg/fradrag"));
        Edit(ID_TEKST)->ChangeValue(wxString());
        // The loop above has just enabled the whole group, so the lock on the sum direction has to
        // come after it.
        Win(ID_PLUS)->Enable(!m_laast);
        Win(ID_MINUS)->Enable(!m_laast);
    }
    else if (type == 2)
    {
        m_udtraek->SetLabel(U("Angiv udtryk, der beregner tælleværkets værdi"));
        Edit(ID_UDTRYK)->ChangeValue(wxString());
    }
    // Hidden controls take no room in the sizers, so the dialog is laid out again and resized to
    // what is now visible.
    Layout();
    Fit();
}

void CTaellevaerkDefDlg::OnKategori()
{
    FillMetode(m_kategori->GetSelection() + 1);
}

// The name goes at the end of the expression, not at the cursor: "2*" with "timer" chosen becomes
// "2* [timer]", and an empty field becomes "[timer]".
void CTaellevaerkDefDlg::OnTaeller()
{
    const int sel = m_taellere->GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    wxTextCtrl* udtryk = Edit(ID_UDTRYK);
    const wxString navn = "[" + m_taellere->GetString(static_cast<unsigned>(sel)) + "]";
    udtryk->ChangeValue(udtryk->GetValue().empty() ? navn : udtryk->GetValue() + " " + navn);
}

// A payslip text follows the name for as long as it equals the previous name. With name and period
// text both "Timer" and the total text "Timer i alt", typing an "s" makes the period text "Timers"
// and leaves the total text alone. m_lastNavn must be updated at each keystroke, or the texts
// would stop following after the first one.
void CTaellevaerkDefDlg::OnNavn()
{
    const std::string navn = Edit(ID_NAVN)->GetValue().utf8_string();
    for (int id : {ID_UDPERTXT, ID_UDIALTTXT})
        if (Edit(id)->GetValue().utf8_string() == m_lastNavn)
            Edit(id)->ChangeValue(U(navn));
    m_lastNavn = navn;
}

// False keeps the dialog open: the formula was refused or the store failed. True only means that
// it may close; an unchanged, unread or vanished definition also gives true, and m_stored tells
// whether anything was written.
bool CTaellevaerkDefDlg::TransferDataFromWindow()
{
    // Starting from m_read keeps members that have no control here, such as the id. For a manual
    // counter txt is carried over in the same way.
    CTaellevaerkData d = m_read;
    d.navn = Edit(ID_NAVN)->GetValue().utf8_string();
    d.se_nr = static_cast<wxCheckBox*>(Win(ID_ALLE_FIRMAER))->GetValue() ? std::string() : m_seNr;
    for (int t = 0; t < 3; ++t)
        if (m_typer[t]->GetValue())
            d.type = t;
    if (d.type == 1)
        d.txt = Edit(ID_TEKST)->GetValue().utf8_string();
    else if (d.type == 2)
    {
        d.txt = Edit(ID_UDTRYK)->GetValue().utf8_string();
        if (!taellerformel::ErGyldig(d.txt))
        {
            ui::Message("Udtrykket kan ikke beregnes. Ret det, før tælleværket gemmes.",
                        ui::Buttons::Ok, ui::Icon::Warning, "Tælleværk");
            Edit(ID_UDTRYK)->SetFocus();
            return false;
        }
    }
    // These are read for every kind, from hidden controls too. Positions are turned back into
    // stored values: entry 2 gives tfkode 3.
    d.tfkode = m_kategori->GetSelection() + 1;
    d.felt = static_cast<wxRadioButton*>(Win(ID_ANTAL_FELT))->GetValue() ? 0 : 1;
    d.plus = static_cast<wxRadioButton*>(Win(ID_PLUS))->GetValue();
    d.beting = m_metode->GetSelection() == 1 ? 1 : 0;
    d.udper = static_cast<wxCheckBox*>(Win(ID_UDPER))->GetValue();
    d.udpertxt = Edit(ID_UDPERTXT)->GetValue().utf8_string();
    d.udialt = static_cast<wxCheckBox*>(Win(ID_UDIALT))->GetValue();
    d.udialttxt = Edit(ID_UDIALTTXT)->GetValue().utf8_string();
    m_edited = d;
    // Cleared before the attempt, so that an earlier success is not reported for this one.
    m_stored = false;
    if (!m_laest)
    {
        ui::Message("Tælleværket kunne ikke læses og er ikke gemt.", ui::Buttons::Ok,
                    ui::Icon::Warning, "Tælleværk");
        return true;
    }
    if (!m_edited.Equals(m_read))
    {
        // Only the fields changed here are written over the definition as it stands now.
        CTaellevaerkData gemt = m_edited;
        switch (m_tabel->GemRettet(m_read, gemt, m_blik))
        {
        case Raekkeudfald::Gjort:
            // What was stored becomes the new basis for comparison, so a further OK without edits
            // finds no difference and writes nothing.
            m_read = m_edited = gemt;
            m_stored = true;
            break;
        case Raekkeudfald::Borte:
            ui::Message("Tælleværket findes ikke længere og er ikke gemt.", ui::Buttons::Ok,
                        ui::Icon::Warning, "Tælleværk");
            return true;
        case Raekkeudfald::Fejlet:
            return false;
        }
    }
    return true;
}

void CTaellevaerkDefDlg::OnOK()
{
    if (!TransferDataFromWindow())
        return;
    // Pressing OK without a stored change ends as Cancel. EndModal is valid only during a modal
    // run; otherwise just the code is set.
    const int code = m_stored ? wxID_OK : wxID_CANCEL;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}
