/*
 * Shows and edits the master data of one company. The dialog only owns the controls; loading,
 * checking and storing belong to m_core, and a FirmaFelter carries all field values between them.
 * On opening, TransferDataToWindow loads the core and VisFelter fills the controls. On OK,
 * GetFelter collects them again and m_core.Ok decides whether the dialog may close. News of
 * changes goes from the core through CAppNotifikation to the switchboard and its open views.
 */
#include "companies/ui/CFirmaOplysningerDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/CDialogRegistry.h"
#include "data/ui/CView.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/FirmaRegler.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// Stored texts are UTF-8; S below is the way back. Using the pair throughout keeps Danish letters
// intact from the core to the screen and back.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string S(const wxString& s)
{
    return s.utf8_string();
}

// Lets only digits and editing keys through.
void DigitsOnly(wxKeyEvent& event)
{
    // Skip passes the key on to the field, and a key that is not skipped is swallowed. '7' (55)
    // passes as a digit, Backspace (8) and Tab (9) as codes below space, and the arrow keys as
    // codes above WXK_START. 'a' (97) matches none of these and is dropped. Shift does not count
    // in HasModifiers, so 'A' is dropped too.
    const int key = event.GetKeyCode();
    if ((key >= '0' && key <= '9') || key < WXK_SPACE || key == WXK_DELETE || key > WXK_START
        || event.HasModifiers())
    {
        event.Skip();
    }
}

/// Passes the dialog's news on to the switchboard.
class CAppNotifikation : public IFirmaNotifikation
{
public:
    // Keeps only a reference, so the switchboard must outlive this object.
    explicit CAppNotifikation(ISwitchboard& switchboard) : m_switchboard(switchboard) {}

    void SaveSettings() override { m_switchboard.SaveSettings(); }
    void OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr) override
    {
        m_switchboard.OnCompanySeNrChanged(oldSeNr, newSeNr);
    }
    // Reported as a change from the number to itself, so the switchboard has one entry point both
    // for a new number and for other changed data.
    void OnCompanyChanged(const std::string& seNr) override
    {
        m_switchboard.OnCompanySeNrChanged(seNr, seNr);
    }
    // Asks each open view of this company to store its edits and stops at the first that refuses.
    // Views asked before it have then already stored theirs; false does not undo that.
    bool StoreOpenEdits(const std::string& seNr) override
    {
        for (CView* view : m_switchboard.GetViews())
            if (view->GetSeNr() == seNr && !view->StoreBeforeRun())
                return false;
        return true;
    }
    // Views of other companies are left alone, so their rows are not reloaded needlessly.
    void OnEmployeesChanged(const std::string& seNr) override
    {
        for (CView* view : m_switchboard.GetViews())
            if (view->GetSeNr() == seNr)
                view->ReloadRows();
    }

private:
    ISwitchboard& m_switchboard;
};

// The notifier is declared before the dialog and is therefore destroyed after it, which the
// pointer handed to the dialog requires. The modal result is passed back only if the caller
// supplied a place for it.
const bool kRegistered = RegisterDialog(
    121, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    CAppNotifikation notifikation(kontekst.switchboard);
    CFirmaOplysningerDlg dlg(kontekst.db, &kontekst.settings, call.seNr, call.navn,
                             &notifikation);
    const int resultat = dlg.ShowModal();
    if (call.resultat != nullptr)
        *call.resultat = resultat;
});

} // namespace

CFirmaOplysningerDlg::CFirmaOplysningerDlg(CLoenDatabase* db, CSettings* settings,
                                           const std::string& seNr, const std::string& navn,
                                           IFirmaNotifikation* app, wxWindow* parent)
    : CStdDialog(parent, "Firma oplysninger"), m_core(db, settings, app, seNr, navn)
{
    (void)kRegistered;
    // Only the empty controls are made here. The data comes later, when wxWidgets calls
    // TransferDataToWindow as the dialog is shown.
    CreateControls();
}

// The order of creation matters: it sets the tab order, and the shortcut letter of a label moves
// the focus to the control created after it. A new field must therefore be created right after its
// label.
void CFirmaOplysningerDlg::CreateControls()
{
    const auto label = [this](wxSizer* sizer, const char* text) {
        sizer->Add(new wxStaticText(this, wxID_ANY, W(text)),
                   wxSizerFlags().CenterVertical());
    };
    // Each field takes no more than its column stores.
    // The numbers are shown in groups ("12 34 56 78") and checked on OK.
    const auto edit =
        [this](int id, const CFeltArt& art, const char* kolonne = nullptr, long fradrag = 0)
    {
        auto* text = new CTekstFelt(this, id, art);
        // Without a column name no limit is set here. The deduction is for a column shared by
        // several fields, each of which may fill only its part.
        if (kolonne)
            text->SetMaxLength(CVirksomhedsdataTabel::GetTekstLaengde(kolonne) - fradrag);
        return text;
    };

    auto* grid = new wxFlexGridSizer(2, wxSize(FromDIP(8), FromDIP(4)));
    grid->AddGrowableCol(1);

    label(grid, "&SE-nr");
    m_seNr = edit(ID_SE_NR, CFeltArt::SeCvr());
    grid->Add(m_seNr, wxSizerFlags().Expand());

    label(grid, "&CVR-nr");
    auto* cvrRow = new wxBoxSizer(wxHORIZONTAL);
    m_cvrNr = edit(ID_CVR_NR, CFeltArt::SeCvr("CVR"));
    m_cvrSomSe = new wxCheckBox(this, ID_CVR_SOM_SE, W("det samme som SE-nr"));
    cvrRow->Add(m_cvrNr, wxSizerFlags(1).CenterVertical());
    cvrRow->Add(m_cvrSomSe, wxSizerFlags().CenterVertical().Border(wxLEFT));
    grid->Add(cvrRow, wxSizerFlags().Expand());

    label(grid, "&Navn");
    m_navn = edit(ID_NAVN, CFeltArt::Tekst(), "navn");
    grid->Add(m_navn, wxSizerFlags().Expand());
    label(grid, "A&dresse1");
    m_adresse1 = edit(ID_ADRESSE1, CFeltArt::Tekst(), "adresse1");
    grid->Add(m_adresse1, wxSizerFlags().Expand());
    label(grid, "Ad&resse2");
    m_adresse2 = edit(ID_ADRESSE2, CFeltArt::Tekst(), "adresse2");
    grid->Add(m_adresse2, wxSizerFlags().Expand());

    label(grid, "&Postnr");
    auto* postRow = new wxBoxSizer(wxHORIZONTAL);
    // Post code and town share the column postnr_by, so each gives up room for the other. If the
    // column held 50 characters, the post code would get 50 - 46 = 4 and the town 50 - 5 = 45,
    // leaving one over. Both deductions must follow the column's length: a limit of 0 means no
    // limit to wxWidgets.
    m_postnr = edit(ID_POSTNR, CFeltArt::Tekst(), "postnr_by", 46);
    m_by = edit(ID_BY, CFeltArt::Tekst(), "postnr_by", 5);
    postRow->Add(m_postnr, wxSizerFlags().CenterVertical());
    postRow->Add(new wxStaticText(this, wxID_ANY, W("&By")),
                 wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT));
    postRow->Add(m_by, wxSizerFlags(1).CenterVertical());
    grid->Add(postRow, wxSizerFlags().Expand());

    label(grid, "&Telefon");
    m_telefon = edit(ID_TELEFON, CFeltArt::Tekst());
    grid->Add(m_telefon, wxSizerFlags().Expand());
    label(grid, "Danmarks Statistiks arbejdsstedskode");
    m_dsKode = edit(ID_DS_KODE, CFeltArt::Cifre(5), "ds_kode");
    grid->Add(m_dsKode, wxSizerFlags().Expand());
    label(grid, "Dansk Arbejdsgiverforenings foreningskode");
    m_daKode = edit(ID_DA_KODE, CFeltArt::Cifre(5), "da_kode");
    grid->Add(m_daKode, wxSizerFlags().Expand());

    label(grid, "DA medlemsorganisationskode (MO-kode)");
    wxArrayString moKoder;
    for (const char* entry : firmaregler::kMoKoder)
    {
        moKoder.Add(W(entry));
    }
    // Without the read-only style the user can also type a code that is not in the list. The
    // entries keep the order of kMoKoder, because VisFelter uses the index from FindMoEntry as a
    // position in this box.
    m_moKode = new wxComboBox(this, ID_MO_KODE, wxString(), wxDefaultPosition, wxDefaultSize,
                              moKoder, wxCB_DROPDOWN);
    grid->Add(m_moKode, wxSizerFlags().Expand());

    label(grid, "Feriepenge-ordning");
    // Left empty here, since the choices come from m_core and VisFelter fills them in after
    // loading.
    m_ordning = new wxChoice(this, ID_ORDNING);
    grid->Add(m_ordning, wxSizerFlags().Expand());

    m_pensionAfFerie = new wxCheckBox(this, ID_PENSION_AF_FERIE, W("Beregn pension af feriepenge"));
    m_visAltidTimer = new wxCheckBox(
        this, ID_VIS_ALTID_TIMER,
        W("Vis altid opsummerede timer på lønafregningen. Også for funktionærer"));

    auto* nets = new wxStaticBoxSizer(
        wxVERTICAL, this,
        W("Nets (**UDFASET**, brug istedet netbank (menupunktet Afregn med banken))"));
    // Controls inside a frame have the static box as their parent, not the dialog, as wxWidgets
    // recommends for a wxStaticBoxSizer. The bank fields below do the same through box.
    m_pbs = new wxCheckBox(nets->GetStaticBox(), ID_PBS, W("Løn overføres via Nets"));
    m_pbsdata = new wxCheckBox(nets->GetStaticBox(), ID_PBSDATA,
                               W("Virksomheden er Nets dataleverandør"));
    nets->Add(m_pbs, wxSizerFlags().Border(wxALL, FromDIP(2)));
    nets->Add(m_pbsdata, wxSizerFlags().Border(wxALL, FromDIP(2)));

    auto* bankBox = new wxStaticBoxSizer(
        wxVERTICAL, this,
        W("Pengeinstitut (skal kun udfyldes hvis der sendes brev ang. lønoverførsel):"));
    wxWindow* box = bankBox->GetStaticBox();
    auto* bankGrid = new wxFlexGridSizer(2, wxSize(FromDIP(8), FromDIP(4)));
    bankGrid->AddGrowableCol(1);
    const auto bankLabel = [box, bankGrid](const char* text) {
        bankGrid->Add(new wxStaticText(box, wxID_ANY, W(text)), wxSizerFlags().CenterVertical());
    };
    bankLabel("Na&vn");
    m_bank = new CTekstFelt(box, ID_BANK, CFeltArt::Tekst());
    bankGrid->Add(m_bank, wxSizerFlags().Expand());
    bankLabel("Adr&esse");
    m_bankVej = new CTekstFelt(box, ID_BANK_VEJ, CFeltArt::Tekst());
    bankGrid->Add(m_bankVej, wxSizerFlags().Expand());
    bankLabel("Postnr");
    auto* bankPostRow = new wxBoxSizer(wxHORIZONTAL);
    m_bankPostnr = new CTekstFelt(box, ID_BANK_POSTNR, CFeltArt::Tekst());
    m_bankBy = new CTekstFelt(box, ID_BANK_BY, CFeltArt::Tekst());
    bankPostRow->Add(m_bankPostnr, wxSizerFlags().CenterVertical());
    bankPostRow->Add(new wxStaticText(box, wxID_ANY, W("B&y")),
                     wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT));
    bankPostRow->Add(m_bankBy, wxSizerFlags(1).CenterVertical());
    bankGrid->Add(bankPostRow, wxSizerFlags().Expand());
    bankLabel("Re&g.nr.");
    m_regnr = new CTekstFelt(box, ID_REGNR, CFeltArt::Cifre(4));
    bankGrid->Add(m_regnr, wxSizerFlags().Expand());
    bankLabel("Konton&ummer");
    m_konto = new CTekstFelt(box, ID_KONTO, CFeltArt::Cifre(10));
    bankGrid->Add(m_konto, wxSizerFlags().Expand());
    bankBox->Add(bankGrid, wxSizerFlags().Expand().Border(wxALL, FromDIP(4)));

    wxBoxSizer* body = Body();
    body->Add(grid, wxSizerFlags().Expand());
    body->Add(m_pensionAfFerie, wxSizerFlags().Border(wxTOP, FromDIP(10)));
    body->Add(m_visAltidTimer, wxSizerFlags().Border(wxTOP, FromDIP(10)));
    body->Add(nets, wxSizerFlags().Expand().Border(wxTOP, FromDIP(10)));
    body->Add(bankBox, wxSizerFlags().Expand().Border(wxTOP, FromDIP(10)));
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    // Both post codes share one handler, which tells them apart by the id of the event.
    m_postnr->Bind(wxEVT_TEXT, &CFirmaOplysningerDlg::OnPostnrChanged, this);
    m_bankPostnr->Bind(wxEVT_TEXT, &CFirmaOplysningerDlg::OnPostnrChanged, this);
    m_cvrSomSe->Bind(wxEVT_CHECKBOX, &CFirmaOplysningerDlg::OnCvrSomSe, this);
    // Focus and key events do not travel up to the dialog as button clicks do, so these handlers
    // must be bound on the fields themselves.
    m_seNr->Bind(wxEVT_KILL_FOCUS, &CFirmaOplysningerDlg::OnSeNrKillFocus, this);
    m_regnr->Bind(wxEVT_CHAR, &DigitsOnly);
    m_konto->Bind(wxEVT_CHAR, &DigitsOnly);
    // This must come after FinishLayout, because the OK button has to exist: the result of
    // FindWindow is used unchecked. OnOk does not skip the event, so the standard OK handling of
    // wxDialog does not run as well and cannot close the dialog past a refusal.
    FindWindow(wxID_OK)->Bind(wxEVT_BUTTON, &CFirmaOplysningerDlg::OnOk, this);
}

bool CFirmaOplysningerDlg::TransferDataToWindow()
{
    if (!m_core.Load())
    {
        return true;
    }
    // The fields are filled before the warning about stored numbers, so the user can see the
    // numbers it concerns.
    VisFelter(m_core.GetFelter());
    m_seNr->SetFocus();
    m_seNr->SelectAll();
    m_core.AdvarOmGemteNumre();
    return true;
}

// Also runs a second time when OnOk finds that the data was changed elsewhere, so it must replace
// whatever the controls hold. It is the counterpart of GetFelter: a new field has to be added in
// both.
void CFirmaOplysningerDlg::VisFelter(const FirmaFelter& f)
{
    // ChangeValue: filling the controls is no edit, so no post-code lookup runs.
    m_seNr->ChangeValue(W(f.seNr));
    m_cvrNr->ChangeValue(W(f.cvrNr));
    m_cvrSomSe->SetValue(f.cvrSomSe);
    // While the CVR number follows the SE number the field is locked, so the two cannot be typed
    // apart.
    m_cvrNr->Enable(!f.cvrSomSe);
    m_navn->ChangeValue(W(f.navn));
    m_adresse1->ChangeValue(W(f.adresse1));
    m_adresse2->ChangeValue(W(f.adresse2));
    m_postnr->ChangeValue(W(f.postnr));
    m_by->ChangeValue(W(f.by));
    m_telefon->ChangeValue(W(f.telefon));
    m_bank->ChangeValue(W(f.bank));
    m_bankVej->ChangeValue(W(f.bankVej));
    m_bankPostnr->ChangeValue(W(f.bankPostnr));
    m_bankBy->ChangeValue(W(f.bankBy));
    m_regnr->ChangeValue(W(f.regnr));
    m_konto->ChangeValue(W(f.konto));
    m_pbs->SetValue(f.pbs);
    m_pbsdata->SetValue(f.pbsdata);
    m_dsKode->ChangeValue(W(f.dsKode));
    m_daKode->ChangeValue(W(f.daKode));

    // A code found in the list is shown as that entry with its full text. Any other text is shown
    // just as it was stored, so an unlisted code is not lost when the dialog is saved.
    const int mo = firmaregler::FindMoEntry(firmaregler::MoKodeFromText(f.moTekst));
    if (mo >= 0)
    {
        m_moKode->SetSelection(mo);
    }
    else
    {
        m_moKode->ChangeValue(W(f.moTekst));
    }

    // Emptied first, or a second call would list every scheme twice. The selection is set
    // afterwards because it is a position in the new entries.
    m_ordning->Clear();
    for (const auto& entry : m_core.GetOrdninger())
    {
        m_ordning->Append(W(entry));
    }
    m_ordning->SetSelection(f.ordning);

    m_pensionAfFerie->SetValue(f.pensionAfFerie);
    m_visAltidTimer->SetValue(f.visAltidTimer);
}

bool CFirmaOplysningerDlg::TransferDataFromWindow()
{
    // OK moves the data itself, since it may refuse and keep the dialog open.
    return true;
}

// Gathers the controls as they stand, without checking or trimming. The CVR field is read even
// when it is locked. A control forgotten here would reach m_core.Ok with the default value of
// FirmaFelter instead of what the user sees.
FirmaFelter CFirmaOplysningerDlg::GetFelter() const
{
    FirmaFelter f;
    f.seNr = S(m_seNr->GetValue());
    f.cvrNr = S(m_cvrNr->GetValue());
    f.cvrSomSe = m_cvrSomSe->GetValue();
    f.navn = S(m_navn->GetValue());
    f.adresse1 = S(m_adresse1->GetValue());
    f.adresse2 = S(m_adresse2->GetValue());
    f.postnr = S(m_postnr->GetValue());
    f.by = S(m_by->GetValue());
    f.telefon = S(m_telefon->GetValue());
    f.dsKode = S(m_dsKode->GetValue());
    f.daKode = S(m_daKode->GetValue());
    f.moTekst = S(m_moKode->GetValue());
    // This is the position in the list, not its text, and wxNOT_FOUND (-1) when nothing is chosen.
    f.ordning = m_ordning->GetSelection();
    f.pensionAfFerie = m_pensionAfFerie->GetValue();
    f.visAltidTimer = m_visAltidTimer->GetValue();
    f.pbs = m_pbs->GetValue();
    f.pbsdata = m_pbsdata->GetValue();
    f.bank = S(m_bank->GetValue());
    f.bankVej = S(m_bankVej->GetValue());
    f.bankPostnr = S(m_bankPostnr->GetValue());
    f.bankBy = S(m_bankBy->GetValue());
    f.regnr = S(m_regnr->GetValue());
    f.konto = S(m_konto->GetValue());
    return f;
}

void CFirmaOplysningerDlg::OnOk(wxCommandEvent&)
{
    // The dialog has its own button row: its fields are checked here, as CStdDialog's are.
    if (!feltkontrol::KontrollerFelter(this))
        return;
    // There are three ways on. If Ok accepts, the dialog closes. If it refuses because the data
    // was changed elsewhere, the fields are redrawn and the user can press OK again. After any
    // other refusal the dialog stays open with everything as typed.
    if (m_core.Ok(GetFelter()))
    {
        EndModal(wxID_OK);
    }
    else if (m_core.AendretAndetSted())
    {
        // The user's typing stays; the other fields show what is stored now.
        VisFelter(m_core.BevaredeFelter());
    }
}

// Runs at every change of a post code and fills in the town beside it. When LookupBy has no
// answer, the town keeps its text, so a town typed by hand survives a post code that is not found.
void CFirmaOplysningerDlg::OnPostnrChanged(wxCommandEvent& event)
{
    const bool bank = event.GetId() == ID_BANK_POSTNR;
    const wxTextCtrl* postnr = bank ? m_bankPostnr : m_postnr;
    if (const auto by = m_core.LookupBy(S(postnr->GetValue())))
    {
        (bank ? m_bankBy : m_by)->ChangeValue(W(*by));
    }
}

// Ticking locks the CVR field and copies the SE number at once. Unticking opens the field, and as
// CopySeToCvr then does nothing, the last number stays as a starting point.
void CFirmaOplysningerDlg::OnCvrSomSe(wxCommandEvent&)
{
    m_cvrNr->Enable(!m_cvrSomSe->GetValue());
    CopySeToCvr();
}

// The copy waits until the user leaves the SE field, so it takes the finished number and not each
// digit. Skip is needed because the text control must handle the loss of focus itself too.
void CFirmaOplysningerDlg::OnSeNrKillFocus(wxFocusEvent& event)
{
    CopySeToCvr();
    event.Skip();
}

// Does nothing unless the box is ticked, so callers need not check it and a separate CVR number is
// not overwritten.
void CFirmaOplysningerDlg::CopySeToCvr()
{
    if (m_cvrSomSe->GetValue())
    {
        m_cvrNr->ChangeValue(m_seNr->GetValue());
    }
}
