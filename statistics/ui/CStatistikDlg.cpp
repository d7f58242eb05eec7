/*
 * Shows and edits the statistics data of one employee period as a page of the employee data sheet.
 * LoadPage has m_side turn the record into a CStatistikSideFelter, which Show puts into the
 * controls; Felter collects them again for comparing, checking and saving. The rules about the
 * values lie in m_side, while this class handles controls, events and messages. m_showing is set
 * while Show fills the controls, so that the program's own changes are not taken for the user's.
 */
#include "statistics/ui/CStatistikDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "statistics/ui/CDiscoDlg.h"

#include "data/ui/WxText.h"
#include "employees/ui/CDataPropertySheet.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/ui/IDataSheetHost.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// Registers the page with the sheet while the program starts. The sheet gets a function that
// creates the page when it is wanted.
const bool kRegistered = CDataPropertySheet::RegisterPage(
    CDataPropertySheet::kStatistik,
    [](wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst) -> CDataSheetPage* {
        return new CStatistikDlg(parent, host, kontekst);
    });


// Reads a text field or a combo box alike. Any other window, and a null pointer, gives an empty
// text.
wxString Text(const wxWindow* w)
{
    if (auto* t = dynamic_cast<const wxTextCtrl*>(w))
        return t->GetValue();
    if (auto* c = dynamic_cast<const wxComboBox*>(w))
        return c->GetValue();
    return {};
}

} // namespace

CStatistikDlg::CStatistikDlg(wxWindow* parent, IDataSheetHost* host,
                             const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst), m_side(kontekst.database)
{
    (void)kRegistered;
    // With deferBuild set no controls exist after construction. They must be built before anything
    // is loaded, as the other methods use what FindWindow returns without testing it.
    if (!kontekst.deferBuild)
        Build();
}

void CStatistikDlg::BuildControls()
{
    CreateControls();
}

void CStatistikDlg::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* info = new wxStaticText(this, ID_INFO, wxEmptyString);
    main->Add(info, wxSizerFlags().Border(wxALL, FromDIP(6)));
    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(8, 4)));
    // Adds exactly three cells each time, with a spacer where there is no button, to keep the
    // three columns in step.
    const auto row = [&](int labelId, const char* label, wxWindow* control, wxWindow* button) {
        auto* tekst = new wxStaticText(this, labelId, U(label));
        // A long fixed label takes two lines: in one the rows ran past the page's edge.
        if (labelId == wxID_ANY)
            tekst->Wrap(FromDIP(360));
        grid->Add(tekst, wxSizerFlags().CenterVertical());
        grid->Add(control, wxSizerFlags().Expand());
        if (button)
            grid->Add(button);
        else
            grid->AddSpacer(0);
    };
    const auto choice = [&](int id, const auto& texts) {
        auto* c = new wxChoice(this, id);
        for (const char* t : texts)
            c->Append(U(t));
        // A choice has no typing stage, so one handler both gives the warning and marks the page
        // as changed.
        c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            WarnOnce();
            OnEdited();
        });
        return c;
    };
    const auto edit = [&](int id, const CFeltArt& art, long style = 0)
    {
        auto* t = new CTekstFelt(this, id, art, wxEmptyString, wxDefaultPosition,
                                 FromDIP(wxSize(320, -1)), style);
        // Reacts to typing. Show fills the fields with ChangeValue, which does not send this
        // event.
        t->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            e.Skip();
            OnEdited();
        });
        return t;
    };
    row(ID_ARBEJDSSTED_TEKST, "P-nummer (produktionsenhedsnummer)",
        edit(ID_ARBEJDSSTED, m_side.ArbejdsstedArt()), nullptr);
    row(wxID_ANY, "Ansættelsesvilkår", choice(ID_VILKAAR, CStatistikSide::kVilkaarTekster), nullptr);
    // A DISCO field shows the code with its title; the code is the digits it starts with.
    row(ID_DISCO_TEKST, "Arbejdsfunktion (DISCO-kode). Indtil 2009",
        edit(ID_DISCO, CFeltArt::Tekst()),
        new wxButton(this, ID_DISCO_KNAP, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    row(ID_DISCO08_TEKST, "Arbejdsfunktion (DISCO-kode). Fra 2010",
        edit(ID_DISCO08, CFeltArt::Tekst()),
        new wxButton(this, ID_DISCO08_KNAP, "...", wxDefaultPosition, wxDefaultSize,
                     wxBU_EXACTFIT));
    row(wxID_ANY, "Jobstatus", choice(ID_JOBSTATUS, CStatistikSide::kJobstatusTekster), nullptr);
    row(wxID_ANY, CStatistikSide::kNormaluge,
        edit(ID_NORMALUGE, CStatistikSide::NormalugeArt(), wxTE_RIGHT), nullptr);
    row(wxID_ANY, CStatistikSide::kFeriedage,
        edit(ID_FERIEDAGE, CStatistikSide::FeriedageArt(), wxTE_RIGHT), nullptr);
    // The user can pick a listed text or type another, so this field has both a position and a
    // text in CStatistikSideFelter.
    auto* saerligf = new wxComboBox(this, ID_SAERLIGF);
    for (const char* t : CStatistikSide::kSaerligf)
        saerligf->Append(U(t));
    saerligf->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        OnEdited();
    });
    row(wxID_ANY, CStatistikSide::kSaerligfLabel, saerligf, nullptr);
    row(ID_STOREBEDEDAG_TEKST, "Løntillæg for Store Bededag (kun fastlønnede)",
        choice(ID_STOREBEDEDAG, CStatistikSide::kStoreBededagTekster), nullptr);
    main->Add(grid, wxSizerFlags().Border(wxALL, FromDIP(6)));
    SetSizer(main);

    FindWindow(ID_DISCO_KNAP)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDisco(false); });
    FindWindow(ID_DISCO08_KNAP)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDisco(true); });
    BindLeave(FindWindow(ID_DISCO), [this] { OnKillFocusDisco(); });
    // A typed allowance that is no percentage is refused where it was typed, named; the
    // period keeps the value it had.
    BindLeave(FindWindow(ID_SAERLIGF), [this] {
        if (const auto fejl = CStatistikSide::SaerligfFejl(Felter()); fejl && m_side.IsLoaded())
            feltkontrol::Afvis(FindWindow(ID_SAERLIGF), *fejl);
    });
    // These fields already have a text handler from edit. Both run, because each calls Skip;
    // without it the page would not be marked as changed.
    for (int id : {ID_DISCO, ID_DISCO08})
        FindWindow(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            e.Skip();
            WarnOnce();
        });
    // Only a number that fits reaches the income page (the field refuses the rest).
    BindLeave(FindWindow(ID_ARBEJDSSTED), [this] {
        const std::string pnummer = Text(FindWindow(ID_ARBEJDSSTED)).utf8_string();
        // The number is passed on when the field holds a P-number, not when it holds a workplace
        // code, and not before a record is loaded.
        if (m_side.IsLoaded() && !m_side.ArbejdsstedMode() && !pnummer.empty() && Host())
            Host()->CopyPNummerToEIndkomst(pnummer);
    });
}

// Collects the contents just as they stand, without checking them. The methods of m_side that
// receive them do the judging.
CStatistikSideFelter CStatistikDlg::Felter() const
{
    CStatistikSideFelter f;
    f.arbejdssted = Text(FindWindow(ID_ARBEJDSSTED)).utf8_string();
    f.vilkaar = static_cast<wxChoice*>(FindWindow(ID_VILKAAR))->GetSelection();
    f.disco = Text(FindWindow(ID_DISCO)).utf8_string();
    f.disco08 = Text(FindWindow(ID_DISCO08)).utf8_string();
    f.jobstatus = static_cast<wxChoice*>(FindWindow(ID_JOBSTATUS))->GetSelection();
    f.normaluge = Text(FindWindow(ID_NORMALUGE)).utf8_string();
    f.feriedageaar = Text(FindWindow(ID_FERIEDAGE)).utf8_string();
    auto* saerligf = static_cast<wxComboBox*>(FindWindow(ID_SAERLIGF));
    const wxString value = saerligf->GetValue();
    // The search respects upper and lower case. A typed text that is not in the list gives -1, and
    // saerligfTekst then carries the value; Show makes the same distinction.
    f.saerligf = saerligf->FindString(value, true);
    f.saerligfTekst = value.utf8_string();
    f.stbededag = static_cast<wxChoice*>(FindWindow(ID_STOREBEDEDAG))->GetSelection();
    return f;
}

// The flag spans all the assignments, so events raised by any of them are ignored by OnEdited and
// WarnOnce.
void CStatistikDlg::Show(const CStatistikSideFelter& f)
{
    m_showing = true;
    static_cast<wxTextCtrl*>(FindWindow(ID_ARBEJDSSTED))->ChangeValue(U(f.arbejdssted));
    static_cast<wxChoice*>(FindWindow(ID_VILKAAR))->SetSelection(f.vilkaar);
    static_cast<wxTextCtrl*>(FindWindow(ID_DISCO))->ChangeValue(U(f.disco));
    static_cast<wxTextCtrl*>(FindWindow(ID_DISCO08))->ChangeValue(U(f.disco08));
    static_cast<wxChoice*>(FindWindow(ID_JOBSTATUS))->SetSelection(f.jobstatus);
    static_cast<wxTextCtrl*>(FindWindow(ID_NORMALUGE))->ChangeValue(U(f.normaluge));
    static_cast<wxTextCtrl*>(FindWindow(ID_FERIEDAGE))->ChangeValue(U(f.feriedageaar));
    auto* saerligf = static_cast<wxComboBox*>(FindWindow(ID_SAERLIGF));
    if (f.saerligf >= 0)
        saerligf->SetSelection(f.saerligf);
    else
        saerligf->ChangeValue(U(f.saerligfTekst));
    static_cast<wxChoice*>(FindWindow(ID_STOREBEDEDAG))->SetSelection(f.stbededag);
    m_showing = false;
}

// Filling the page lies between SetLoaded(false) and EndLoad. Load comes before the questions
// about modes, as labels, lengths and visibility below follow from its result.
void CStatistikDlg::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                             const DataArkRedigering&)
{
    m_tilstand.SetLoaded(false);
    m_record = record;
    // An end date of 0.0 means there is no period. The fields are then filled from an empty period
    // count and disabled.
    const bool hasPeriod = record.slutdato.GetOleDate() != 0.0;
    // The number of the employee's periods decides whether the first-period warning is due.
    const int periods = hasPeriod ? m_side.CountPeriods(record) : 0;
    CStatistikSideFelter felter;
    m_side.Load(record, hasPeriod, periods, felter);
    Show(felter);
    FindWindow(ID_INFO)->SetLabel(U(m_side.Info()));
    FindWindow(ID_ARBEJDSSTED_TEKST)
        ->SetLabel(U(m_side.ArbejdsstedMode() ? "Danmarks Statistiks arbejdsstedskode"
                                             : "P-nummer (produktionsenhedsnummer)"));
    auto* sted = static_cast<CTekstFelt*>(FindWindow(ID_ARBEJDSSTED));
    sted->SetArt(m_side.ArbejdsstedArt());
    // The same field serves two kinds of number, 5 characters for a workplace code and 10 for a
    // P-number. Its label and its check are switched along with the length.
    sted->SetMaxLength(m_side.ArbejdsstedMode() ? 5 : 10);
    for (int id : {ID_ARBEJDSSTED, ID_VILKAAR, ID_DISCO08, ID_DISCO08_KNAP, ID_JOBSTATUS,
                   ID_NORMALUGE, ID_FERIEDAGE, ID_SAERLIGF})
        FindWindow(id)->Enable(hasPeriod);
    FindWindow(ID_DISCO)->Enable(hasPeriod && m_side.GammelDiscoMode());
    FindWindow(ID_DISCO_KNAP)->Enable(hasPeriod && m_side.GammelDiscoMode());
    FindWindow(ID_STOREBEDEDAG)->Enable(hasPeriod && m_side.StoreBededagMode());
    // Visible and editable are decided separately: the old DISCO field can be shown for a period
    // and still be disabled by GammelDiscoMode.
    const bool gammel = hasPeriod && m_side.ShowGammelDisco();
    for (int id : {ID_DISCO_TEKST, ID_DISCO, ID_DISCO_KNAP})
        FindWindow(id)->Show(gammel);
    FindWindow(ID_DISCO08_TEKST)
        ->SetLabel(U(gammel ? "Arbejdsfunktion (DISCO-kode). Fra 2010"
                            : "Arbejdsfunktion (DISCO-kode)"));
    for (int id : {ID_STOREBEDEDAG_TEKST, ID_STOREBEDEDAG})
        FindWindow(id)->Show(m_side.StoreBededagMode());
    // An empty P-number in the newest period is filled from the income page. ChangeValue raises no
    // event, so this does not call OnEdited, but Felter reads the number like any typed one.
    if (hasPeriod && !m_side.ArbejdsstedMode() && record.nyeste && Host() != nullptr
        && Text(FindWindow(ID_ARBEJDSSTED)).IsEmpty())
        static_cast<wxTextCtrl*>(FindWindow(ID_ARBEJDSSTED))
            ->ChangeValue(U(Host()->GetEIndkomstPNummer()));
    // Rows have been shown or hidden above, so the sizer must place the rest anew.
    Layout();
    m_tilstand.EndLoad();
}

void CStatistikDlg::OnEdited()
{
    if (!m_showing)
        m_tilstand.MarkUnsaved();
}

// Compares the controls with the record at each call instead of trusting a flag, so a value typed
// and then typed back can count as unchanged.
bool CStatistikDlg::HasOwnChanges()
{
    return !m_showing && m_side.HarAendringer(m_record, Felter());
}

std::string CStatistikDlg::OwnChangesMissing()
{
    return m_showing ? std::string() : m_side.Mangler(m_record, Felter());
}

bool CStatistikDlg::DoWriteOwn()
{
    // While the page is being filled the controls hold a mixture of old and new, so nothing is
    // written and the call counts as successful.
    if (m_showing)
        return true;
    CStatistikSideFelter felter = Felter();
    if (m_side.Skriv(m_record, felter))
        return true;
    // Refused: the fields the user left show the row as it stands, the typing stays.
    Show(felter);
    return false;
}

void CStatistikDlg::OwnStored()
{
    // The page shows the row in force as stored, as read under the page's new look.
    CStatistikSideFelter felter = Felter();
    m_side.Gemt(m_record, felter);
    Show(felter);
}

// Loads the page again from the record it already holds. The two other arguments can be empty,
// since LoadPage does not use them.
void CStatistikDlg::DiscardOwnChanges()
{
    if (m_side.IsLoaded())
        LoadPage(m_record, CMedarbejdereExtraData(), {});
}

bool CStatistikDlg::SaveToRecord()
{
    if (m_showing)
        return true;
    CStatistikSideFelter felter = Felter();
    const bool gemt = m_side.Save(m_record, felter);
    // The fields are shown again whether or not the save succeeded, unlike in DoWriteOwn, which
    // does so after a refusal.
    Show(felter);
    return gemt;
}

// Takes a P-number from outside the page. ChangeValue sends no event, so the change has to be
// marked by hand.
void CStatistikDlg::SetPNummer(const std::string& pnummer)
{
    static_cast<wxTextCtrl*>(FindWindow(ID_ARBEJDSSTED))->ChangeValue(U(pnummer));
    OnEdited();
}

// m_showing is tested first, so filling the page does not ask for the warning and cannot use it up
// before the user has edited anything.
void CStatistikDlg::WarnOnce()
{
    if (m_showing || !m_side.TakeWarning())
        return;
    platform::ui::Message(
        "Statistik-felterne skal udfyldes fra den dato, medarbejderen blev ansat eller opnåede "
        "de vilkår, der ønskes angivet.\nEllers bliver statistikken mangelfuld.\nVælg derfor "
        "medarbejderens første periode. Det gøres ved at vælge den nederste dato i "
        "rullegardins-feltet 'Periodens slutdato' i nederste venstre hjørne.\nDerved "
        "fremkommer den første periode, hvor statistik-oplysningerne kan indtastes.",
        platform::ui::Buttons::Ok, platform::ui::Icon::Warning, "Advarsel");
}

void CStatistikDlg::OnDisco(bool disco08)
{
    auto* edit = static_cast<wxTextCtrl*>(FindWindow(disco08 ? ID_DISCO08 : ID_DISCO));
    const std::string current = platform::text::Trim(edit->GetValue().utf8_string());
    // The code is what stands before the two blanks of its text.
    const std::string code = current.substr(0, current.find("  "));
    CDiscoDlg dlg(m_tilstand.Kontekst().database, disco08 ? 1 : 0, code);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // DiscoTekst is told whether the old code is meant, the reverse of disco08, so the flag is
    // negated here. Cancelling the dialog leaves the field as it was.
    edit->ChangeValue(U(m_side.DiscoTekst(!disco08, dlg.GetCode())));
    OnEdited();
}

// Proposes a new code from the old one when the user leaves the old field. It acts only while the
// new field is blank, so a code already chosen there is not overwritten.
void CStatistikDlg::OnKillFocusDisco()
{
    const std::string gammel = platform::text::Trim(Text(FindWindow(ID_DISCO)).utf8_string());
    auto* disco08 = static_cast<wxTextCtrl*>(FindWindow(ID_DISCO08));
    if (gammel.empty() || !platform::text::Trim(disco08->GetValue().utf8_string()).empty())
        return;
    const std::string forslag = m_side.ForeslaaDisco08(gammel);
    // An empty proposal can also mean that this code has no counterpart. The message is therefore
    // kept for the case where m_side reports that no conversion key exists.
    if (!forslag.empty())
    {
        disco08->ChangeValue(U(forslag));
        OnEdited();
    }
    else if (m_side.HarIngenKonvertering())
        platform::ui::Message("Der er ikke installeret en konverteringsnøgle fra DISCO-koder til "
                              "DISCO-08-koder. Vælg DISCO-08-koden med knappen \"...\".");
}
